// Dialogue, videos and the story intros of the school and tank weeks.
#include "PlayState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "CutsceneHandler.h"
#include "Paths.h"
#include "PlayStateHelpers.h"
#include "animateatlas/AtlasFrameMaker.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/misc/VarTween.h"
#include "openfl/utils/Assets.h"
#include "sys/FileSystem.h"
#include "video/VideoPlayer.h"

#include <memory>

using playstate::record;

namespace {

// The size is twice the game in each direction, so from (-100, -100) a 1280 by 720 game gets a
// 2560 by 1440 cover that still reaches past the edges. The zero scroll factor pins it while the
// camera follows the stage.
Ref<FlxSprite> cover(double x, double y, FlxColor colour) {
    auto s = make<FlxSprite>(x, y);
    s->makeGraphic(FlxG::width * 2, FlxG::height * 2, colour);
    s->scrollFactor->set(0, 0);
    return s;
}

// Delay and durations are in seconds; options not set here keep their defaults.
TweenOptions eased(EaseFunction ease, double startDelay = 0) {
    TweenOptions o;
    o.ease = ease;
    o.startDelay = startDelay;
    return o;
}

// Tweens the camera's zoom by field name, starting from whatever zoom it has then, so callers give
// only the target.
void tweenZoom(double zoom, double duration, const TweenOptions& o) {
    FlxTween::tween(Dynamic(FlxG::camera), record({{"zoom", zoom}}), duration, o);
}


// "thorns": the spirit fades in, screams, the screen goes white, and the box
// comes when the scream is over.
void spiritIntro(PlayState& ps, const Ref<DialogueBox>& box, const Ref<FlxSprite>& spirit, const Ref<FlxSprite>& red) {
    ps.add(spirit);
    spirit->set_alpha(0);
    // The callbacks below hold a counted reference, so the state object can outlive its own
    // destroy. That is why each one asks isDestroyed before touching anything.
    Ref<PlayState> self(&ps);
    make<FlxTimer>()->start(0.3, [self, box, spirit, red](const Ref<FlxTimer>& fadeTimer) {
        if (self->isDestroyed()) return;
        // Alpha goes 0.15, 0.30 and so on to 0.90 after six ticks; the seventh reaches 1 and falls
        // through to the scream, about 2.1 s after the start. Until then reset() runs the same
        // timer for another 0.3 s.
        spirit->set_alpha(spirit->alpha + 0.15);
        if (spirit->alpha < 1) {
            fadeTimer->reset();
            return;
        }
        spirit->animation->play("idle");
        // One exit for two cases: the sound calls it on completion, and the check below calls it
        // when there is no sound to wait for.
        auto screamOver = [self, box, spirit, red] {
            if (self->isDestroyed()) return;
            self->remove(spirit);
            self->remove(red);
            // Fades in from white, which clears the white left by the 1.6 s fade below, and adds
            // the box once that is done. The last argument forces the fade: without it the call
            // would be ignored while the other fade is still running, and the box would never
            // come.
            FlxG::camera->fade(
                FlxColor::WHITE, 0.01, true,
                [self, box] {
                    if (self->isDestroyed()) return;
                    self->add(box);
                    // schoolIntro hid the HUD for this song.
                    self->cams.camHUD->set_visible(true);
                },
                true);
        };
        Ref<FlxSound> scream = FlxG::sound->play(Dynamic(Paths::sound("Senpai_Dies")), 1, false, nullptr, true,
                                                 screamOver);
        // A scream that cannot play would never end: the intro goes on at once.
        if (!scream || !scream->get_playing()) {
            screamOver();
            // Without this return the white fade below would still start 3.2 s later and cover the
            // box.
            return;
        }
        // Fades out to white and stays there: the screen is full white 3.2 + 1.6 = 4.8 s after the
        // scream starts, until screamOver clears it.
        make<FlxTimer>()->start(3.2, [self](const Ref<FlxTimer>&) {
            if (!self->isDestroyed()) FlxG::camera->fade(FlxColor::WHITE, 1.6, false);
        });
    });
}

}  // namespace

// The JSON dialogue of the song (when the packed assets list it), the pixel
// lines (when listed) and the pixel box over them, not shown yet. A dialogue
// file that cannot be read is traced and the song has none.
Ref<DialogueBox> PlayState::readDialogue() {
    // The formatted name serves as both folder and file prefix: "thorns" gives
    // data/thorns/dialogue.json and data/thorns/thornsDialogue.txt.
    std::string songName = Paths::formatToSongPath(SONG.get("song").asString());
    std::string file = Paths::getPath("data/" + songName + "/dialogue.json", openfl::AssetType::TEXT);
    if (!file.empty() && openfl::Assets::exists(file, openfl::AssetType::TEXT)) {
        try {
            talk.dialogueJson = DialogueBoxKinet::parseDialogue(file);
        } catch (const RuntimeError& e) {
            TRACE("Dialogue skipped: ", e.what());
            // A parse that throws never reaches the assignment, so without this line a dialogue
            // read earlier would stay in place.
            talk.dialogueJson = nullptr;
        }
    }
    // Read whether or not the JSON was found; the two sources do not exclude each other. When the
    // text file is not listed, talk.dialogue keeps its value and the box is built from that.
    file = Paths::getPath("data/" + songName + "/" + songName + "Dialogue.txt", openfl::AssetType::TEXT);
    if (!file.empty() && openfl::Assets::exists(file, openfl::AssetType::TEXT))
        talk.dialogue = CoolUtil::coolTextFile(file);

    auto box = make<DialogueBox>(false, talk.dialogue);
    box->scrollFactor->set(0, 0);
    Ref<PlayState> self(this);
    // The end of the box is what starts the song, so whoever receives the box must show it or
    // start the countdown itself.
    box->finishThing = [self] {
        if (!self->isDestroyed()) self->startCountdown();
    };
    box->nextDialogueThing = [self] {
        if (!self->isDestroyed()) self->startNextDialogue();
    };
    box->skipDialogueThing = [self] {
        if (!self->isDestroyed()) self->skipDialogue();
    };
    return box;
}

void PlayState::startDialogue(const Dynamic& dialogueFile, const Dynamic& song) {
    // talk.kinetDialogue doubles as the "dialogue is open" flag: a second call while a box is up
    // does nothing. It is set only after the box was built, so a failed build does not block later
    // calls.
    if (destroyed_ || talk.kinetDialogue) return;
    Dynamic lines = dialogueFile.get("dialogue");
    // A missing, non-array or empty "dialogue" entry counts as a dialogue already finished, so the
    // song still starts or ends.
    if (!lines.isArray() || lines.length() == 0) {
        startAndEnd();
        return;
    }
    flow.inCutscene = true;
    precacheList->set("dialogue", "sound");
    precacheList->set("dialogueClose", "sound");
    Ref<DialogueBoxKinet> box;
    try {
        box = make<DialogueBoxKinet>(dialogueFile, song);
    } catch (const RuntimeError& e) {
        TRACE("Dialogue skipped: ", e.what());
        startAndEnd();
        return;
    }
    box->scrollFactor->set(0, 0);
    Ref<PlayState> self(this);
    // Copied now, so the box leads on to the phase it was opened in, whatever flow.endingSong says
    // when the last line closes.
    bool ending = flow.endingSong;
    box->finishThing = [self, ending] {
        if (self->isDestroyed()) return;
        // Cleared before the song goes on, so that a dialogue opened from endSong or
        // startCountdown is not turned away by the guard at the top.
        self->talk.kinetDialogue = nullptr;
        if (ending) self->endSong();
        else self->startCountdown();
    };
    box->nextDialogueThing = [self] {
        if (!self->isDestroyed()) self->startNextDialogue();
    };
    box->skipDialogueThing = [self] {
        if (!self->isDestroyed()) self->skipDialogue();
    };
    // Drawn by the HUD camera, so zooming or moving the stage camera does not affect the box.
    box->set_cameras(newArray<Ref<FlxCamera>>({cams.camHUD}));
    talk.kinetDialogue = box;
    add(box);
}

void PlayState::startNextDialogue() {
    // Counted before the scripts are told, so the number they receive includes this step.
    // skipDialogue passes the count unchanged.
    ++talk.dialogueCount;
    callOnLuas("onNextDialogue", newDynArray({talk.dialogueCount}));
}

void PlayState::skipDialogue() { callOnLuas("onSkipDialogue", newDynArray({talk.dialogueCount})); }

void PlayState::startVideo(const std::string& name) {
    if (destroyed_) return;
    flow.inCutscene = true;
    std::string path = Paths::video(name);
    // A video that is not there is treated like one that has ended.
    if (!Paths::isContentFile(path)) {
        startAndEnd();
        return;
    }
    auto video = make<video::VideoPlayer>();
    Ref<PlayState> self(this);
    // A counted reference stored in the player's own callback would make the player keep itself
    // alive, hence the raw pointer.
    video::VideoPlayer* player = video.get();  // the callback lives in the player
    video->finishCallback = [self, player] {
        if (self->isDestroyed()) return;
        // Taken out of the state before it is destroyed, so the state does not go on updating or
        // drawing a destroyed object.
        self->remove(Ref<FlxBasic>(player), true);
        player->destroy();
        // After this frame's update, so the ENTER that skipped the video is
        // not also the pause key of a countdown started in the same frame.
        make<FlxTimer>()->start(0, [self](const Ref<FlxTimer>&) {
            if (!self->isDestroyed()) self->startAndEnd();
        });
    };
    add(video);
    // Playback starts last, with the callback set and the player added, so even a video that ends
    // at once finds its way to startAndEnd.
    video->playVideo(path, false);
}

// The common way on for dialogue and videos that are over or could not be shown: they may stand
// before a song or after it, and flow.endingSong tells which.
void PlayState::startAndEnd() {
    if (flow.endingSong) endSong();
    else startCountdown();
}

// Story intro of the school songs: a black cover fades in seven steps of
// 0.3 s, then the pixel box shows ("thorns": first the spirit on red).
void PlayState::schoolIntro(const Ref<DialogueBox>& box) {
    flow.inCutscene = true;
    Ref<FlxSprite> black = cover(-100, -100, FlxColor::BLACK);
    add(black);
    // The red cover and the spirit are built for every song that comes here, but only "thorns"
    // adds them to the state.
    Ref<FlxSprite> red = cover(-100, -100, FlxColor(0xFFFF1B31u));
    auto spirit = make<FlxSprite>();
    spirit->set_frames(Paths::getSparrowAtlas("weeb/senpaiCrazy"));
    spirit->animation->addByPrefix("idle", "Senpai Pre Explosion", 24, false);
    // The order matters: setGraphicSize only changes the scale, updateHitbox makes width and
    // height follow it, and screenCenter needs those new sizes. The shift of 300 to the right
    // comes after centring, which would otherwise overwrite it.
    spirit->setGraphicSize(static_cast<int>(spirit->width * 6));
    spirit->scrollFactor->set(0, 0);
    spirit->updateHitbox();
    spirit->screenCenter();
    spirit->x += 300;

    std::string song = Paths::formatToSongPath(SONG.get("song").asString());
    if (song == "roses" || song == "thorns") {
        // For these two songs the cover goes at once, but the timer below still counts down its
        // alpha, so the box or the spirit waits the same 2.1 s.
        remove(black);
        if (song == "thorns") {
            add(red);
            cams.camHUD->set_visible(false);
        }
    }

    Ref<PlayState> self(this);
    make<FlxTimer>()->start(0.3, [self, black, red, spirit, box, song](const Ref<FlxTimer>& tmr) {
        if (self->isDestroyed()) return;
        // From 1 the alpha falls to 0.85, 0.70 and so on; it is 0.10 after six steps, and the
        // seventh takes it to zero and ends the wait.
        black->set_alpha(black->alpha - 0.15);
        if (black->alpha > 0) {
            tmr->reset(0.3);
            return;
        }
        // No box means no dialogue to wait for. This test comes first, so spiritIntro is never
        // given a null box.
        if (!box) self->startCountdown();
        else if (song == "thorns") spiritIntro(*self, box, spirit, red);
        else self->add(box);
        self->remove(black);
    });
}


// Story intro of the tank songs: a cutscene on the stage, timed by a
// CutsceneHandler; the countdown starts when it ends.
void PlayState::tankIntro() {
    auto handler = make<CutsceneHandler>();
    std::string songName = Paths::formatToSongPath(SONG.get("song").asString());
    // Almost zero instead of zero: Flixel skips drawing a sprite whose alpha is exactly 0, while
    // this one is still drawn but cannot be seen. The same trick is used for the other hidden
    // sprites below.
    singers.dadGroup->set_alpha(0.00001);
    cams.camHUD->set_visible(false);
    const bool smooth = ClientPrefs::globalAntialiasing;
    // A stage may have no gf; the default position then anchors the cutscene sprites.
    const double gfX = singers.gf ? singers.gf->x : singers.GF_X, gfY = singers.gf ? singers.gf->y : singers.GF_Y;

    // Captures by reference, so it may only be called while tankIntro runs. The timer callbacks
    // run later and therefore capture by value.
    auto sprite = [&](double x, double y) {
        auto s = make<FlxSprite>(x, y);
        s->antialiasing = smooth;
        handler->push(s);
        return s;
    };
    Ref<FlxSprite> tankman = sprite(-20, 320);
    tankman->set_frames(Paths::getSparrowAtlas("cutscenes/" + songName));
    addBehindDad(tankman);
    // This sprite and the four after it are created for each tank song, but only the "stress"
    // branch gives them frames and a place on the stage.
    Ref<FlxSprite> tankman2 = sprite(16, 312);
    tankman2->set_alpha(0.000001);
    Ref<FlxSprite> gfDance = sprite(gfX - 107, gfY + 140);
    Ref<FlxSprite> gfCutscene = sprite(gfX - 104, gfY + 122);
    Ref<FlxSprite> picoCutscene = sprite(gfX - 849, gfY - 264);
    Ref<FlxSprite> boyfriendCutscene = sprite(singers.boyfriend->x + 5, singers.boyfriend->y + 20);

    Ref<PlayState> self(this);
    handler->finishCallback = [self] {
        if (self->isDestroyed()) return;
        // Crochet is the length of a beat in milliseconds. At 120 BPM it is 500, so the music fade
        // and the zoom back both take 500 / 1000 * 4.5 = 2.25 s.
        double timeForStuff = Conductor::crochet / 1000 * 4.5;
        if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) {
            // A fade already running would work on the same volume as the new one.
            cancelMusicFadeTween();
            m->fadeOut(timeForStuff);
        }
        tweenZoom(self->cams.defaultCamZoom, timeForStuff, eased(FlxEase::quadInOut));
        self->moveCamera(true);
        self->startCountdown();
        self->singers.dadGroup->set_alpha(1);
        self->cams.camHUD->set_visible(true);
        // The cutscenes leave callbacks on the real characters, such as the one that replays "sad"
        // whenever it ends. Left in place, they would go on changing animations during the song.
        if (self->singers.boyfriend) self->singers.boyfriend->animation->finishCallback = nullptr;
        if (self->singers.gf) {
            self->singers.gf->animation->finishCallback = nullptr;
            self->singers.gf->dance();
        }
    };
    cams.camFollow->set(singers.dad->x + 280, singers.dad->y + 170);

    // Loads the sound ahead of its cue, so a timer only has to play it. The sound list is what
    // updates it and pauses it with the game.
    auto loadSound = [](const std::string& key) {
        auto s = make<FlxSound>();
        s->loadEmbedded(Dynamic(Paths::sound(key)));
        FlxG::sound->list->add(s);
        return s;
    };

    if (songName == "ugh") {
        handler->endTime = 12;
        handler->music = "DISTORTO";
        for (const char* key : {"wellWellWell", "killYou", "bfBeep"}) precacheList->set(key, "sound");
        Ref<FlxSound> wellWellWell = loadSound("wellWellWell");
        tankman->animation->addByPrefix("wellWell", "TANK TALK 1 P1", 24, false);
        tankman->animation->addByPrefix("killYou", "TANK TALK 1 P2", 24, false);
        tankman->animation->play("wellWell", true);
        // Only a jump in; the handler's finishCallback tweens back to defaultCamZoom.
        FlxG::camera->set_zoom(FlxG::camera->zoom * 1.2);
        handler->timer(0.1, [wellWellWell] { wellWellWell->play(true); });
        handler->timer(3, [self] {
            // The step at 6 s subtracts the same 750 and 100 to bring the camera back, so change
            // both together.
            self->cams.camFollow->x += 750;
            self->cams.camFollow->y += 100;
        });
        handler->timer(4.5, [self] {
            self->singers.boyfriend->playAnim("singUP", true);
            self->singers.boyfriend->specialAnim = true;
            FlxG::sound->play(Dynamic(Paths::sound("bfBeep")));
        });
        handler->timer(6, [self, tankman] {
            self->cams.camFollow->x -= 750;
            self->cams.camFollow->y -= 100;
            tankman->animation->play("killYou", true);
            FlxG::sound->play(Dynamic(Paths::sound("killYou")));
        });
    } else if (songName == "guns") {
        handler->endTime = 11.5;
        handler->music = "DISTORTO";
        tankman->x += 40;
        tankman->y += 10;
        precacheList->set("tankSong2", "sound");
        Ref<FlxSound> tightBars = loadSound("tankSong2");
        tankman->animation->addByPrefix("tightBars", "TANK TALK 2", 24, false);
        tankman->animation->play("tightBars", true);
        // Jumps to the last frame, so he stands still instead of finishing a movement. There may
        // be no current animation yet.
        if (singers.boyfriend->animation->curAnim) singers.boyfriend->animation->curAnim->finish();
        handler->onStart = [self, tightBars] {
            tightBars->play(true);
            // The three tweens are created together and lined up by their delays. With a default
            // zoom of 0.9: up to 1.08 over 4 s, to 1.296 from 4 to 4.5 s, then back to 1.08 by 5.5
            // s.
            double z = self->cams.defaultCamZoom;
            tweenZoom(z * 1.2, 4, eased(FlxEase::quadInOut));
            tweenZoom(z * 1.2 * 1.2, 0.5, eased(FlxEase::quadInOut, 4));
            tweenZoom(z * 1.2, 1, eased(FlxEase::quadInOut, 4.5));
        };
        handler->timer(4, [self] {
            if (!self->singers.gf) return;
            Character* girl = self->singers.gf.get();  // the callback lives in her own animations
            girl->playAnim("sad", true);
            // Replays "sad" each time an animation ends, which loops it until the handler's
            // finishCallback clears this.
            girl->animation->finishCallback = [girl](const std::string&) { girl->playAnim("sad", true); };
        });
    } else if (songName == "stress") {
        handler->endTime = 35.5;
        tankman->x -= 54;
        tankman->y -= 14;
        singers.gfGroup->set_alpha(0.00001);
        singers.boyfriendGroup->set_alpha(0.00001);
        cams.camFollow->set(singers.dad->x + 400, singers.dad->y + 170);
        tweenZoom(0.9 * 1.2, 1, eased(FlxEase::quadInOut));
        // Y grows downwards, so this lowers the foreground by 100 out of the picture's way; the
        // second zoomBack raises it by the same amount.
        if (const auto& front = stageParts().foregroundSprites)
            front->forEach([](const Ref<FlxBasic>& b) {
                if (auto* s = dynamic_cast<FlxSprite*>(b.get())) s->y += 100;
            });
        precacheList->set("stressCutscene", "sound");

        tankman2->set_frames(Paths::getSparrowAtlas("cutscenes/stress2"));
        addBehindDad(tankman2);
        if (!ClientPrefs::lowQuality) {
            gfDance->set_frames(Paths::getSparrowAtlas("characters/gfTankmen"));
            gfDance->animation->addByPrefix("dance", "GF Dancing at Gunpoint", 24, true);
            gfDance->animation->play("dance", true);
            addBehindGF(gfDance);
        }
        gfCutscene->set_frames(Paths::getSparrowAtlas("cutscenes/stressGF"));
        gfCutscene->animation->addByPrefix("dieBitch", "GF STARTS TO TURN PART 1", 24, false);
        gfCutscene->animation->addByPrefix("getRektLmao", "GF STARTS TO TURN PART 2", 24, false);
        gfCutscene->animation->play("dieBitch", true);
        // Held at its start until the cue at 15.2 s plays it again from the beginning.
        gfCutscene->animation->pause();
        addBehindGF(gfCutscene);
        // With low quality there is no dancing sprite, so this paused one stands in for her from
        // the start. Otherwise it stays hidden until 15.2 s, when it replaces gfDance.
        if (!ClientPrefs::lowQuality) gfCutscene->set_alpha(0.00001);

        picoCutscene->set_frames(AtlasFrameMaker::construct("cutscenes/stressPico"));
        picoCutscene->animation->addByPrefix("anim", "Pico Badass", 24, false);
        addBehindGF(picoCutscene);
        picoCutscene->set_alpha(0.00001);

        // A double that stands in the last idle frame while the real boyfriend's group is hidden.
        boyfriendCutscene->set_frames(Paths::getSparrowAtlas("characters/BOYFRIEND"));
        boyfriendCutscene->animation->addByPrefix("idle", "BF idle dance", 24, false);
        boyfriendCutscene->animation->play("idle", true);
        if (boyfriendCutscene->animation->curAnim) boyfriendCutscene->animation->curAnim->finish();
        addBehindBF(boyfriendCutscene);

        Ref<FlxSound> cutsceneSnd = loadSound("stressCutscene");
        tankman->animation->addByPrefix("godEffingDamnIt", "TANK TALK 3", 24, false);
        tankman->animation->play("godEffingDamnIt", true);

        // zoomBack is copied into two timers, and both copies must share one count. With a plain
        // int each copy would count from zero, and the foreground would never be raised.
        auto calledTimes = std::make_shared<int>(0);
        auto zoomBack = [self, calledTimes] {
            self->cams.camFollow->set(630, 425);
            // Moving the followed position along with its target makes the camera cut to the spot
            // instead of gliding there.
            self->cams.camFollowPos->setPosition(630, 425);
            FlxG::camera->set_zoom(0.8);
            self->cams.cameraSpeed = 1;
            ++*calledTimes;
            // The call at 17.5 s makes the count 1 and leaves the foreground down; the one at 32.2
            // s makes it 2 and raises it.
            if (*calledTimes > 1 && self->stageParts().foregroundSprites)
                self->stageParts().foregroundSprites->forEach([](const Ref<FlxBasic>& b) {
                    if (auto* s = dynamic_cast<FlxSprite*>(b.get())) s->y -= 100;
                });
        };
        handler->onStart = [cutsceneSnd] { cutsceneSnd->play(true); };

        handler->timer(15.2, [self, gfDance, gfCutscene, picoCutscene, boyfriendCutscene] {
            FlxTween::tween(Dynamic(self->cams.camFollow), record({{"x", 650}, {"y", 300}}), 1,
                            eased(FlxEase::sineOut));
            tweenZoom(0.9 * 1.2 * 1.2, 2.25, eased(FlxEase::quadInOut));
            gfDance->set_visible(false);
            gfCutscene->set_alpha(1);
            gfCutscene->animation->play("dieBitch", true);
            FlxSprite* turning = gfCutscene.get();  // each callback lives in its own sprite
            FlxSprite* pico = picoCutscene.get();
            FlxSprite* double_ = boyfriendCutscene.get();
            // Runs twice. The end of "dieBitch" starts the second part with its own offset; the
            // end of that part swaps in pico and the real boyfriend and removes the double.
            turning->animation->finishCallback = [self, turning, pico, double_](const std::string& name) {
                if (name == "dieBitch") {
                    turning->animation->play("getRektLmao", true);
                    turning->offset->set(224, 445);
                    return;
                }
                turning->set_visible(false);
                pico->set_alpha(1);
                pico->animation->play("anim", true);
                self->singers.boyfriendGroup->set_alpha(1);
                double_->set_visible(false);
                self->singers.boyfriend->playAnim("bfCatch", true);
                Character* bf = self->singers.boyfriend.get();
                bf->animation->finishCallback = [bf](const std::string& anim) {
                    // Without this test the end of "idle" would start "idle" again.
                    if (anim == "idle") return;
                    bf->playAnim("idle", true);
                    if (bf->animation->curAnim) bf->animation->curAnim->finish();
                };
                pico->animation->finishCallback = [self, pico](const std::string&) {
                    pico->set_visible(false);
                    self->singers.gfGroup->set_alpha(1);
                    pico->animation->finishCallback = nullptr;
                };
                // Clearing the callback can free the closure that is running, so it comes after
                // the last use of its captures. The same holds for pico's callback above.
                turning->animation->finishCallback = nullptr;
            };
        });
        handler->timer(17.5, zoomBack);
        handler->timer(19.5, [tankman, tankman2] {
            // The second atlas carries on the same talk. tankman2 is shown and tankman hidden in
            // one callback, so no frame lacks him or draws him twice.
            tankman2->animation->addByPrefix("lookWhoItIs", "TANK TALK 3", 24, false);
            tankman2->animation->play("lookWhoItIs", true);
            tankman2->set_alpha(1);
            tankman->set_visible(false);
        });
        handler->timer(20,
                       [self] { self->cams.camFollow->set(self->singers.dad->x + 500, self->singers.dad->y + 170); });
        handler->timer(31.2, [self] {
            Character* bf = self->singers.boyfriend.get();
            bf->playAnim("singUPmiss", true);
            // Replaces the callback left from "bfCatch". Here only the end of "singUPmiss" leads
            // to the idle pose; other animations are left alone.
            bf->animation->finishCallback = [bf](const std::string& name) {
                if (name != "singUPmiss") return;
                bf->playAnim("idle", true);
                if (bf->animation->curAnim) bf->animation->curAnim->finish();
            };
            self->cams.camFollow->set(bf->x + 280, bf->y + 200);
            // A fast follow for the cut to the boyfriend; zoomBack sets the speed to 1 again a
            // second later, at 32.2 s.
            self->cams.cameraSpeed = 12;
            tweenZoom(0.9 * 1.2 * 1.2, 0.25, eased(FlxEase::elasticOut));
        });
        handler->timer(32.2, zoomBack);
    }
}

// Boxes, videos and cutscenes of the state hold it through their callbacks.
void PlayState::stopDialogueAndVideo() {
    // members holds these objects while their callbacks hold the state, a circle of counted
    // references that would not come apart by itself. The loop destroys the objects but takes none
    // out of the list it is walking.
    for (const Ref<FlxBasic>& b : members->items) {
        if (auto* box = dynamic_cast<DialogueBoxKinet*>(b.get())) box->destroy();
        if (auto* box = dynamic_cast<DialogueBox*>(b.get())) box->destroy();
        if (auto* player = dynamic_cast<video::VideoPlayer*>(b.get())) player->destroy();
        if (auto* handler = dynamic_cast<CutsceneHandler*>(b.get())) handler->destroy();
    }
    talk.kinetDialogue = nullptr;
}
