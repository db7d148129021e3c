// The countdown, the receptors it brings in, and the song's start.
#include "PlayState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Discord.h"
#include "JivvinLua.h"
#include "Paths.h"
#include "PlayStateHelpers.h"

#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"

#include <cmath>
#include <memory>

namespace {

// Takes the built play screen through the countdown and into the running song. startCountdown asks
// the scripts, places the receptors, then either starts a five-tick timer or jumps straight to a
// song time. Each tick makes the singers dance and shows a picture or plays a sound; startSong
// later starts the music and works out the song's length. The timer and tween callbacks hold a
// reference to the state, so they test isDestroyed before touching it.
const char* const kCountdownPictures[] = {"ready", "set", "go"};
const char* const kPixelCountdownPictures[] = {"pixelUI/ready-pixel", "pixelUI/set-pixel", "pixelUI/date-pixel"};
// Indexed by the tick itself, while the pictures start at tick 1: tick 0 plays intro3 with no
// picture, and tick 2 plays intro1 and shows "set".
const char* const kCountdownSounds[] = {"intro3", "intro2", "intro1", "introGo"};


// Both sides' receptors, their places told to the scripts.
void placeReceptors(PlayState& ps) {
    // The receptors must be made first, since the loops below read their places from the two
    // groups.
    ps.generateStaticArrows(0);
    ps.generateStaticArrows(1);
    for (int i = 0; i < ps.lanes.playerStrums->get_length(); ++i) {
        ps.setOnLuas("defaultPlayerStrumX" + std::to_string(i), ps.lanes.playerStrums->memberAt(i)->x);
        ps.setOnLuas("defaultPlayerStrumY" + std::to_string(i), ps.lanes.playerStrums->memberAt(i)->y);
    }
    for (int i = 0; i < ps.lanes.opponentStrums->get_length(); ++i) {
        ps.setOnLuas("defaultOpponentStrumX" + std::to_string(i), ps.lanes.opponentStrums->memberAt(i)->x);
        ps.setOnLuas("defaultOpponentStrumY" + std::to_string(i), ps.lanes.opponentStrums->memberAt(i)->y);
    }
}

// "ready", "set" or "go" (ticks 1 to 3), fading out over one beat.
void showCountdownPicture(PlayState& ps, int tick) {
    bool antialias = ClientPrefs::globalAntialiasing && !PlayState::isPixelStage;
    auto pic = make<FlxSprite>();
    pic->loadGraphic(
        Dynamic(Paths::image((PlayState::isPixelStage ? kPixelCountdownPictures : kCountdownPictures)[tick - 1])));
    pic->set_cameras(newArray<Ref<FlxCamera>>({ps.cams.camHUD}));
    pic->scrollFactor->set(0, 0);
    if (tick == 1) pic->updateHitbox();
    if (PlayState::isPixelStage) pic->setGraphicSize(static_cast<int>(pic->width * PlayState::daPixelZoom));
    // "go" takes its hitbox after the pixel scaling, so the centring below works with the enlarged
    // size.
    if (tick == 3) pic->updateHitbox();
    pic->screenCenter();
    pic->set_antialiasing(antialias);
    // Inserted at the index of the notes group, so the picture is drawn beneath the notes.
    ps.insert(ps.members->indexOf(ps.lanes.notes), pic);
    (tick == 1 ? ps.countdown.countdownReady : tick == 2 ? ps.countdown.countdownSet : ps.countdown.countdownGo) = pic;
    TweenOptions opts;
    opts.ease = EaseFunction(FlxEase::cubeInOut);
    Ref<PlayState> self(&ps);
    opts.onComplete = [self, pic, tick](Ref<FlxTween>) {
        if (self->isDestroyed()) return;
        self->remove(pic);
        pic->destroy();
        Ref<FlxSprite>& slot = tick == 1   ? self->countdown.countdownReady
                               : tick == 2 ? self->countdown.countdownSet
                                           : self->countdown.countdownGo;
        // Clears the slot only if it still holds this picture; a newer one put there meanwhile
        // stays.
        if (slot == pic) slot = nullptr;
    };
    FlxTween::tween(Dynamic(pic), playstate::record({{"alpha", 0}}), Conductor::crochet / 1000, opts);
}

// A divisor of 0 (a script may set danceEveryNumBeats to 0) means no dance.
void singerDance(const Ref<Character>& who, int loopsLeft, int divisor) {
    // The divisor test has to stand before the modulo. With a divisor of 2 the singer dances when
    // loopsLeft is 4, 2 or 0.
    if (!who || divisor <= 0 || loopsLeft % divisor != 0) return;
    if (!who->animation || !who->animation->curAnim) return;
    if (who->curAnimName().rfind("sing", 0) == 0 || who->stunned) return;
    who->dance();
}

}  // namespace

void PlayState::startCountdown() {
    if (destroyed_) return;
    // A repeated call only tells the scripts again; their answer is ignored and no second timer
    // starts.
    if (countdown.startedCountdown) {
        callOnLuas("onStartCountdown", newDynArray());
        return;
    }
    flow.inCutscene = false;
    Dynamic ret = callOnLuas("onStartCountdown", newDynArray(), false);
    // Stopping here leaves startedCountdown unset, so a later call can still begin the countdown.
    if (ret == JivvinLua::Function_Stop) return;

    // Must be set before placeReceptors, because generateStaticArrows reads it to choose between
    // fading the receptors in and showing them at once.
    if (countdown.skipCountdown || startOnTime > 0) countdown.skipArrowStartTween = true;
    placeReceptors(*this);

    countdown.startedCountdown = true;
    // Five beats before the song's zero: at 120 BPM a beat is 500 ms, so the clock starts at
    // -2500.
    Conductor::songPosition = -Conductor::crochet * 5;
    setOnLuas("startedCountdown", true);
    callOnLuas("onCountdownStarted", newDynArray());

    if (startOnTime < 0) startOnTime = 0;
    if (startOnTime > 0) {
        // A start in mid-song drops the earlier notes and sets the clock 350 ms ahead of the mark:
        // 10000 starts at 9650. No timer runs on this path.
        clearNotesBefore(startOnTime);
        setSongTime(startOnTime - 350);
        return;
    }
    if (countdown.skipCountdown) {
        setSongTime(0);
        return;
    }
    startCountdownTimer();
}


// Five ticks one beat apart.
void PlayState::startCountdownTimer() {
    // The count is shared with the callback, which outlives this call.
    auto counter = std::make_shared<int>(0);
    countdown.startTimer = make<FlxTimer>();
    Ref<PlayState> self(this);
    countdown.startTimer->start(
        Conductor::crochet / 1000,
        [self, counter](Ref<FlxTimer> tmr) {
            if (self->isDestroyed()) return;
            self->countdownTick(tmr->loopsLeft(), (*counter)++);
        },
        5);
}


void PlayState::countdownTick(int loopsLeft, int tick) {
    if (singers.gf)
        singerDance(singers.gf, loopsLeft,
                    static_cast<int>(std::floor(gfSpeed * singers.gf->danceEveryNumBeats + 0.5)));
    if (singers.boyfriend) singerDance(singers.boyfriend, loopsLeft, singers.boyfriend->danceEveryNumBeats);
    if (singers.dad) singerDance(singers.dad, loopsLeft, singers.dad->danceEveryNumBeats);
    stage().countdownTick();

    // The fifth tick, number 4, has neither picture nor sound; the singers, the stage and the
    // scripts still get it.
    if (tick >= 1 && tick <= 3) showCountdownPicture(*this, tick);
    if (tick >= 0 && tick <= 3)
        FlxG::sound->play(Dynamic(Paths::sound(kCountdownSounds[tick] + countdown.introSoundsSuffix)), 0.6);

    if (lanes.notes) {
        lanes.notes->forEachAliveT([](const Ref<Note>& n) {
            // With opponentStrums off the opponent's notes are left as they are. In middle scroll
            // they are dimmed to 35 percent, so a multAlpha of 0.6 ends at 0.21.
            if (ClientPrefs::opponentStrums || n->mustPress) {
                n->copyAlpha = false;
                n->set_alpha(n->multAlpha);
                if (ClientPrefs::middleScroll && !n->mustPress) n->set_alpha(n->alpha * 0.35);
            }
        });
    }
    callOnLuas("onCountdownTick", newDynArray({Dynamic(tick)}));
}


void PlayState::generateStaticArrows(int player) {
    for (int i = 0; i < playstate::kLanes; ++i) {
        double targetAlpha = NoteField::receptorAlpha(player);
        auto strum = make<StrumNote>(ClientPrefs::middleScroll ? STRUM_X_MIDDLESCROLL : STRUM_X, lanes.strumLine->y, i,
                                     player);
        strum->downScroll = ClientPrefs::downScroll;
        if (!isStoryMode && !countdown.skipArrowStartTween) {
            strum->set_alpha(0);
            TweenOptions opts;
            opts.ease = EaseFunction(FlxEase::circOut);
            // The receptors appear one after another: lane 0 starts after 0.5 s, lane 3 after 1.1
            // s.
            opts.startDelay = 0.5 + 0.2 * i;
            auto to = newAnon();
            to->set("alpha", targetAlpha);
            FlxTween::tween(Dynamic(strum), Dynamic(to), 1, opts);
        } else {
            strum->set_alpha(targetAlpha);
        }
        noteField_.addReceptor(strum, player, i, *lanes.strumLineNotes);
    }
}

void PlayState::cacheCountdown() {
    for (const char* key : isPixelStage ? kPixelCountdownPictures : kCountdownPictures) Paths::image(key);
    // Uses the suffix as it stands, so introSoundsSuffix has to be set before this call to load
    // the sounds the countdown will play.
    for (const char* key : kCountdownSounds) Paths::sound(key + countdown.introSoundsSuffix);
}

void PlayState::startSong() {
    if (destroyed_) return;
    flow.startingSong = false;
    progress.previousFrameTime = FlxG::game ? FlxG::game->ticks : 0;
    progress.lastReportedPlayheadPosition = 0;

    FlxG::sound->playMusic(Dynamic(Paths::inst(SONG.get("song").asString())), 1, false);
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    Ref<PlayState> self(this);
    m->onComplete = [self]() {
        if (!self->isDestroyed()) self->finishSong();
    };
    vocals->play();
    if (startOnTime > 0) setSongTime(startOnTime - 500);
    // Cleared only after the jump above has used it, so the offset applies to one start.
    startOnTime = 0;
    // The song can start while the game is paused; both sounds are then held at once.
    if (flow.paused) {
        m->pause();
        vocals->pause();
    }
    silentSong_ = !m || m->get_length() <= 0;
    silentSongFinished_ = false;
    // An instrumental without length gives no song length, so the end of the chart's notes stands
    // in for it. The presence and the scripts below read this value.
    progress.songLength = silentSong_ ? noteField_.chartEnd() : m->get_length();
    if (silentSong_) {
        std::string key = "songs/" + Paths::formatToSongPath(SONG.get("song").asString()) + "/Inst." + Paths::SOUND_EXT;
        std::string file = Paths::modFolders(key);
        if (!Paths::onDisk(file)) file = Paths::getPath(key, Paths::AssetType::SOUND);
        TRACE("No playable instrumental (", file, "); the song plays silently on the frame clock");
    }
    TweenOptions opts;
    opts.ease = EaseFunction(FlxEase::circOut);
    auto to = newAnon();
    to->set("alpha", 1);
    FlxTween::tween(Dynamic(hud.timeBar), Dynamic(to), 0.5, opts);
    FlxTween::tween(Dynamic(hud.timeTxt), Dynamic(to), 0.5, opts);
    stage().songStart();

    DiscordClient::changePresence(presence.detailsText, presenceState(),
                                  hud.iconP2 ? hud.iconP2->getCharacter() : std::string(), true, progress.songLength);
    setOnLuas("songLength", progress.songLength);
    callOnLuas("onSongStart", newDynArray());
}
