// The story intros of the school and tank weeks, the pixel dialogue of the
// school songs, and videos started by the play state.
#include "DialogueFixture.h"

#include "CutsceneHandler.h"

#include "flixel/animation/FlxAnimationController.h"
#include "video/VideoPlayer.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace {

class IntroTest : public DialogueTest {
protected:
    Ref<PlayState> story(const std::string& song) {
        PlayState::isStoryMode = true;
        PlayState::seenCutscene = false;
        return start(chart(song));
    }
    // The full-screen cover of an intro (2W x 2H at -100, -100) among the members.
    static Ref<FlxSprite> coverOf(const Ref<PlayState>& p, uint32_t argb) {
        for (const auto& m : p->members->items) {
            auto* s = dynamic_cast<FlxSprite*>(m.get());
            if (s && s->x == -100 && s->y == -100 && s->width == 2560 && s->graphic && s->graphic->bitmap &&
                s->graphic->bitmap->getPixel32(0, 0) == argb)
                return Ref<FlxSprite>(s);
        }
        return nullptr;
    }
    static bool has(const Ref<PlayState>& p, const Ref<FlxBasic>& b) { return b && p->members->indexOf(b) >= 0; }
};

TEST_F(IntroTest, SenpaiFadesFromBlackThenPlaysItsPixelDialogueThenTheCountdown) {
    Ref<PlayState> p = story("senpai");
    EXPECT_TRUE(p->flow.inCutscene);
    EXPECT_TRUE(PlayState::seenCutscene);
    EXPECT_FALSE(p->countdown.startedCountdown);
    Ref<FlxSprite> black = coverOf(p, 0xFF000000u);
    ASSERT_TRUE(black);
    // The cover loses 0.15 every 0.3 s and is gone on the seventh step (2.1 s).
    int frames = stepUntil([&] { return memberOf<DialogueBox>(p) != nullptr; }, 300);
    EXPECT_GE(frames, 124);
    EXPECT_LE(frames, 128);
    EXPECT_FALSE(has(p, black));
    Ref<DialogueBox> box = memberOf<DialogueBox>(p);
    EXPECT_EQ(box->cameras->at(0), p->cams.camHUD);
    EXPECT_EQ(box->dialogueList, p->talk.dialogue);  // the line file's lines
    ASSERT_EQ(box->dialogueList->length(), 4);

    // ENTER during the opening does nothing.
    EXPECT_FALSE(box->dialogueOpened);
    accept();
    EXPECT_FALSE(box->dialogueStarted);
    stepUntil([&] { return box->dialogueStarted; }, 120);
    // Line 1 ("dad"): the left portrait enters; the text types with a shadow.
    EXPECT_EQ(box->curCharacter, "dad");
    EXPECT_EQ(box->dialogueList->at(0), "Oh, a visitor at the school gate?");
    EXPECT_TRUE(box->portraitLeft->visible);
    EXPECT_FALSE(box->portraitRight->visible);
    EXPECT_EQ(box->portraitLeft->curAnimName(), "enter");
    EXPECT_EQ(p->talk.dialogueCount, 1);  // the pixel box reports every line, the first too
    step(5);
    EXPECT_FALSE(box->swagDialogue->text.empty());
    EXPECT_EQ(box->dropText->text, box->swagDialogue->text);
    EXPECT_EQ(box->swagDialogue->color.value, 0xFF3F2021u);
    EXPECT_EQ(box->dropText->color.value, 0xFFD89494u);
    EXPECT_FALSE(box->handSelect->visible);

    // ENTER while typing shows the whole line; the hand shows once it is complete.
    accept();
    step();
    EXPECT_EQ(box->swagDialogue->text, "Oh, a visitor at the school gate?");
    EXPECT_TRUE(box->dialogueEnded);
    EXPECT_TRUE(box->handSelect->visible);
    stepUntil([&] { return box->portraitLeft->animation->get_finished(); }, 120);

    // Line 2, the same speaker: the portrait does not enter again.
    accept();
    EXPECT_EQ(box->dialogueList->length(), 3);
    EXPECT_TRUE(box->portraitLeft->animation->get_finished());
    stepUntil([&] { return box->dialogueEnded; });
    // Line 3 ("bf"): the speakers swap.
    accept();
    EXPECT_EQ(box->curCharacter, "bf");
    EXPECT_FALSE(box->portraitLeft->visible);
    EXPECT_TRUE(box->portraitRight->visible);
    EXPECT_EQ(box->portraitRight->curAnimName(), "enter");
    stepUntil([&] { return box->dialogueEnded; });
    accept();  // line 4
    stepUntil([&] { return box->dialogueEnded; });
    EXPECT_EQ(p->talk.dialogueCount, 4);

    // The last ENTER fades everything over a second; 1.5 s after it the countdown starts.
    accept();
    EXPECT_TRUE(box->isEnding);
    accept();  // ignored
    frames = stepUntil([&] { return p->countdown.startedCountdown; }, 300);
    EXPECT_GE(frames, 84);  // 90 frames after the first press, four gone
    EXPECT_LE(frames, 88);
    EXPECT_FALSE(box->alive);
    EXPECT_NEAR(box->box->alpha, 0, 1e-9);
    EXPECT_FALSE(p->flow.inCutscene);
}

TEST_F(IntroTest, RosesShowsNoCoverAndKeepsTheLeftPortraitHidden) {
    Ref<PlayState> p = story("roses");
    EXPECT_FALSE(coverOf(p, 0xFF000000u));
    int frames = stepUntil([&] { return memberOf<DialogueBox>(p) != nullptr; }, 300);
    EXPECT_GE(frames, 124);  // the same 2.1 s
    EXPECT_LE(frames, 128);
    Ref<DialogueBox> box = memberOf<DialogueBox>(p);
    stepUntil([&] { return box->dialogueStarted; }, 120);
    EXPECT_EQ(box->curCharacter, "dad");
    step();
    EXPECT_FALSE(box->portraitLeft->visible);
    EXPECT_EQ(box->portraitLeft->curAnimName(), "enter");
    for (int line = 0; line < 2; ++line) {
        box->swagDialogue->skip();
        stepUntil([&] { return box->dialogueEnded; });
        accept();
    }
    EXPECT_EQ(box->curCharacter, "bf");  // ":bf:" is the third line
    EXPECT_TRUE(box->portraitRight->visible);
    EXPECT_FALSE(box->portraitLeft->visible);
}

TEST_F(IntroTest, ThornsShowsTheSpiritOnRedWithTheHudHiddenBeforeItsDialogue) {
    Ref<PlayState> p = story("thorns");
    Ref<FlxSprite> red = coverOf(p, 0xFFFF1B31u);
    ASSERT_TRUE(red);
    EXPECT_FALSE(p->cams.camHUD->visible);
    EXPECT_FALSE(coverOf(p, 0xFF000000u));
    auto spiritShown = [&] {
        for (const auto& m : p->members->items)
            if (auto* s = dynamic_cast<FlxSprite*>(m.get()))
                if (s->animation && s->animation->exists("idle") && s->scrollFactor->x == 0 && s != red.get() &&
                    s->animation->getByName("idle")->get_numFrames() > 0 && !dynamic_cast<DialogueBox*>(s))
                    return Ref<FlxSprite>(s);
        return Ref<FlxSprite>();
    };
    int frames = stepUntil([&] { return spiritShown() != nullptr; }, 300);
    EXPECT_GE(frames, 124);
    EXPECT_LE(frames, 128);
    Ref<FlxSprite> spirit = spiritShown();
    EXPECT_NEAR(spirit->alpha, 0, 1e-9);
    // 2.1 s of fading in, then the scream.
    frames = stepUntil([&] { return spirit->curAnimName() == "idle"; }, 300);
    EXPECT_GE(frames, 124);
    EXPECT_LE(frames, 128);
    EXPECT_EQ(spirit->alpha, 1);
    // 3.2 s later the screen fades to white (the scream lasts 5.8 s).
    frames = stepUntil([&] { return FlxG::camera->fadeActive(); }, 400);
    EXPECT_GE(frames, 190);
    EXPECT_LE(frames, 194);
    EXPECT_FALSE(memberOf<DialogueBox>(p));
    // When the scream ends: the red and the spirit go, the camera snaps back
    // from white, and the box shows with the HUD.
    frames = stepUntil([&] { return memberOf<DialogueBox>(p) != nullptr; }, 400);
    EXPECT_GE(frames, 150);
    EXPECT_LE(frames, 160);
    EXPECT_FALSE(has(p, red));
    EXPECT_FALSE(has(p, spirit));
    EXPECT_TRUE(p->cams.camHUD->visible);
    Ref<DialogueBox> box = memberOf<DialogueBox>(p);
    stepUntil([&] { return box->dialogueStarted; }, 120);
    step();
    EXPECT_EQ(box->swagDialogue->color.value, 0xFFFFFFFFu);  // white text, black shadow
    EXPECT_EQ(box->dropText->color.value, 0xFF000000u);
    EXPECT_FALSE(box->portraitLeft->visible);
}

TEST_F(IntroTest, SchoolIntrosGoOnWhenAModsBoxArtOrScreamCannotPlay) {
    // A box atlas without its opening frames: the box counts as open at once.
    write("mods/images/weeb/pixelUI/dialogueBox-pixel.xml",
          R"(<?xml version="1.0" encoding="utf-8"?><TextureAtlas imagePath="dialogueBox-pixel.png">)"
          R"(<SubTexture name="blank0000" x="0" y="0" width="8" height="8"/></TextureAtlas>)");
    Ref<PlayState> p = story("senpai");
    stepUntil([&] { return memberOf<DialogueBox>(p) != nullptr; }, 300);
    Ref<DialogueBox> box = memberOf<DialogueBox>(p);
    ASSERT_TRUE(box);
    EXPECT_GE(stepUntil([&] { return box->dialogueStarted; }, 10), 0);
    EXPECT_EQ(box->dialogueList->at(0), "Oh, a visitor at the school gate?");
    while (box->dialogueList->length() > 1) {
        box->swagDialogue->skip();
        ASSERT_GE(stepUntil([&] { return box->dialogueEnded; }, 60), 0);
        accept();
    }
    box->swagDialogue->skip();
    stepUntil([&] { return box->dialogueEnded; }, 60);
    accept();
    EXPECT_GE(stepUntil([&] { return p->countdown.startedCountdown; }, 300), 0);

    // A scream that cannot play: the spirit fades in, then the box shows at
    // once, and the screen is not left to fade to white later.
    write("mods/sounds/Senpai_Dies.ogg", "not a sound");
    p = story("thorns");
    int frames = stepUntil([&] { return memberOf<DialogueBox>(p) != nullptr; }, 600);
    EXPECT_GE(frames, 248);  // 2.1 s of cover, 2.1 s of spirit
    EXPECT_LE(frames, 258);
    EXPECT_TRUE(p->cams.camHUD->visible);
    EXPECT_FALSE(coverOf(p, 0xFFFF1B31u));
    step(60 * 6);
    EXPECT_FALSE(FlxG::camera->fadeActive());
    EXPECT_TRUE(memberOf<DialogueBox>(p)->dialogueStarted);
}

TEST_F(IntroTest, WithoutABoxTheSchoolIntroStartsTheCountdownAfterTheFade) {
    holdFirstCountdown();
    for (const char* song : {"senpai", "thorns"}) {
        SCOPED_TRACE(song);
        Ref<PlayState> p = start(chart(song));
        ASSERT_FALSE(p->countdown.startedCountdown);
        p->schoolIntro(nullptr);
        int frames = stepUntil([&] { return p->countdown.startedCountdown; }, 300);
        EXPECT_GE(frames, 124);
        EXPECT_LE(frames, 128);
        EXPECT_FALSE(memberOf<DialogueBox>(p));
    }
}

TEST_F(IntroTest, PixelLinesSplitAtTheirFirstTwoColons) {
    game();
    PlayState::SONG = chart("senpai");
    struct Row {
        const char* line;
        const char* speaker;
        const char* text;
    };
    const Row rows[] = {
        {":dad:Hello: world", "dad", "Hello: world"},
        {":bf:   hi  ", "bf", "hi"},
        {":gf:", "gf", ""},
        {"  no speaker here  ", "", "no speaker here"},  // a line without ":" keeps its text
        {"", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        auto box = make<DialogueBox>(false, newArray<std::string>({r.line}));
        box->cleanDialog();
        EXPECT_EQ(box->curCharacter, r.speaker);
        EXPECT_EQ(box->dialogueList->at(0), r.text);
    }
    // An empty line list finishes at once.
    int finished = 0;
    auto empty = make<DialogueBox>(false, newArray<std::string>());
    empty->finishThing = [&finished] { ++finished; };
    empty->update(1.0 / 60);
    empty->update(1.0 / 60);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(empty->alive);
    // The backdrop fades in 5 steps of 0.83 s to 0.7 at most.
    auto box = make<DialogueBox>(false, newArray<std::string>({":dad:x"}));
    for (int i = 0; i < 60 * 6; ++i) step();
    EXPECT_NEAR(box->bgFade->alpha, 0.7, 1e-9);
}

TEST_F(IntroTest, UghPansToThePlayerAndBackThenCountsDownAtTwelveSeconds) {
    Ref<PlayState> p = story("ugh");
    Ref<CutsceneHandler> h = memberOf<CutsceneHandler>(p);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->endTime, 12);
    EXPECT_EQ(h->music.asString(), "DISTORTO");
    EXPECT_NEAR(p->singers.dadGroup->alpha, 0.00001, 1e-12);
    EXPECT_FALSE(p->cams.camHUD->visible);
    EXPECT_FALSE(p->flow.inCutscene);  // the cutscene does not set it
    ASSERT_GE(h->objects->length(), 6);
    Ref<FlxSprite> talker = h->objects->at(0);
    EXPECT_LT(p->members->indexOf(talker), p->members->indexOf(p->singers.dadGroup));  // behind the opponent
    EXPECT_EQ(talker->curAnimName(), "wellWell");
    double x0 = p->singers.dad->x + 280, y0 = p->singers.dad->y + 170;
    EXPECT_EQ(p->cams.camFollow->x, x0);
    EXPECT_EQ(p->cams.camFollow->y, y0);
    EXPECT_NEAR(FlxG::camera->zoom, p->cams.defaultCamZoom * 1.2, 1e-9);

    step(60 * 3 + 1);  // 3 s on the runner's clock (it started with the second update)
    EXPECT_DOUBLE_EQ(p->cams.camFollow->x, x0 + 750);
    EXPECT_DOUBLE_EQ(p->cams.camFollow->y, y0 + 100);
    step(90);  // 4.5 s
    EXPECT_EQ(p->singers.boyfriend->curAnimName(), "singUP");
    EXPECT_TRUE(p->singers.boyfriend->specialAnim);
    step(90);  // 6 s
    EXPECT_DOUBLE_EQ(p->cams.camFollow->x, x0);
    EXPECT_EQ(talker->curAnimName(), "killYou");
    step(60 * 6 - 5);
    EXPECT_FALSE(p->countdown.startedCountdown);
    int frames = stepUntil([&] { return p->countdown.startedCountdown; }, 30);
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 8);
    EXPECT_EQ(p->singers.dadGroup->alpha, 1);
    EXPECT_TRUE(p->cams.camHUD->visible);
    EXPECT_TRUE(talker->destroyed);
    EXPECT_EQ(p->members->indexOf(h), -1);
}

TEST_F(IntroTest, GunsLoopsTheGirlfriendsSadPoseUntilTheCountdown) {
    Ref<PlayState> p = story("guns");
    Ref<CutsceneHandler> h = memberOf<CutsceneHandler>(p);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->endTime, 11.5);
    step(60 * 4 + 5);  // past 4 s
    EXPECT_EQ(p->singers.gf->curAnimName(), "sad");
    // The pose repeats: each time it finishes it starts again.
    for (int i = 0; i < 60 * 8; ++i) {
        step();
        if (p->countdown.startedCountdown) break;
        ASSERT_EQ(p->singers.gf->curAnimName(), "sad") << i;
    }
    ASSERT_TRUE(p->countdown.startedCountdown);
    EXPECT_FALSE(p->singers.gf->animation->finishCallback);
    step(60);
    EXPECT_NE(p->singers.gf->curAnimName(), "sad");  // dancing again
}

TEST_F(IntroTest, StressMovesTheForegroundAndZoomsBackTwice) {
    for (bool low : {false, true}) {
        SCOPED_TRACE(low);
        ClientPrefs::lowQuality = low;
        Ref<PlayState> p = story("stress");
        Ref<CutsceneHandler> h = memberOf<CutsceneHandler>(p);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->endTime, 35.5);
        ASSERT_EQ(h->objects->length(), 6);
        Ref<FlxSprite> gfDance = h->objects->at(2), gfTurning = h->objects->at(3);
        EXPECT_EQ(has(p, gfDance), !low);
        EXPECT_TRUE(has(p, gfTurning));
        EXPECT_NEAR(gfTurning->alpha, low ? 1 : 0.00001, 1e-12);
        std::vector<double> ys;
        if (!low && p->stageParts().foregroundSprites)
            for (const auto& m : p->stageParts().foregroundSprites->members->items)
                ys.push_back(static_cast<FlxSprite*>(m.get())->y);
        auto foregroundMoved = [&](double by) {
            for (size_t i = 0; i < ys.size(); ++i)
                if (static_cast<FlxSprite*>(p->stageParts().foregroundSprites->members->at(i).get())->y != ys[i] + by)
                    return false;
            return true;
        };
        step(60 * 17 + 40);  // past 17.5 s
        EXPECT_NEAR(FlxG::camera->zoom, 0.8, 1e-9);
        EXPECT_EQ(p->cams.camFollow->x, 630);
        EXPECT_TRUE(foregroundMoved(0));
        step(60 * 15);  // past 32.2 s
        EXPECT_NEAR(FlxG::camera->zoom, 0.8, 1e-9);
        EXPECT_TRUE(foregroundMoved(-100));
        EXPECT_FALSE(p->countdown.startedCountdown);
        stepUntil([&] { return p->countdown.startedCountdown; }, 60 * 5);
        EXPECT_TRUE(p->countdown.startedCountdown);
        EXPECT_TRUE(gfTurning->destroyed);
        EXPECT_FALSE(p->singers.boyfriend->animation->finishCallback);
    }
}

// Videos started by the play state play in real time.
class PlayVideoTest : public DialogueTest {
protected:
    static bool stepRealTime(const std::function<bool()>& done, double limit = 30) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

TEST_F(PlayVideoTest, AVideoHoldsTheSongUntilItEndsOrEnterSkipsIt) {
    holdFirstCountdown();
    Ref<PlayState> p = game();
    p->startVideo("ugh");
    EXPECT_TRUE(p->flow.inCutscene);
    Ref<video::VideoPlayer> v = memberOf<video::VideoPlayer>(p);
    ASSERT_TRUE(v);
    ASSERT_TRUE(stepRealTime([&] { return v->framesShown >= 5; }));
    EXPECT_FALSE(p->countdown.startedCountdown);
    InputInjector::keyDown(FlxKey::ENTER);
    step();
    InputInjector::keyUp(FlxKey::ENTER);
    EXPECT_TRUE(p->countdown.startedCountdown);
    EXPECT_FALSE(memberOf<video::VideoPlayer>(p));
    EXPECT_TRUE(v->isFinished());
    step(2);
    EXPECT_FALSE(p->flow.paused);  // the skip is not a pause press
    EXPECT_FALSE(p->subState);

    // Played to its end, it starts the countdown once.
    p = start(chart("tutorial"));
    p->startVideo("guns");
    v = memberOf<video::VideoPlayer>(p);
    ASSERT_TRUE(v);
    ASSERT_TRUE(stepRealTime([&] { return p->countdown.startedCountdown; }));
    EXPECT_GT(v->framesShown, 24);
    EXPECT_FALSE(p->flow.inCutscene);
}

TEST_F(PlayVideoTest, MissingOrDamagedVideosGoOnToTheSong) {
    holdFirstCountdown();
    Ref<PlayState> p = game();
    traces.clear();
    p->startVideo("no-such-video");
    EXPECT_TRUE(p->countdown.startedCountdown);
    EXPECT_TRUE(traces.empty());  // missing: no message

    std::ifstream in("assets/videos/stress.mp4", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::mt19937 rng(11);
    for (size_t i = 300; i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng());
    write("mods/videos/broken.mp4", std::string(bytes.begin(), bytes.end()));
    p = start(chart("tutorial"));
    p->startVideo("broken");
    ASSERT_TRUE(memberOf<video::VideoPlayer>(p));
    ASSERT_TRUE(stepRealTime([&] { return p->countdown.startedCountdown; }));
    EXPECT_EQ(tracesWith("mods/videos/broken.mp4: the video could not be decoded"), 1);

    // At the end of a song, a missing video resumes the end.
    p = start(chart("tutorial"));
    p->flow.endingSong = true;
    p->flow.transitioning = true;
    p->startVideo("no-such-video");
    EXPECT_FALSE(p->countdown.startedCountdown);
}

}  // namespace
