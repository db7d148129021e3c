// Camera and beat hooks: the camera target of a section or singer, the
// tutorial zoom, audio resync on steps, the song card, beat zoom bumps, the
// icon bop, the singers' dances and the section's tempo change.
#include "PlayState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Paths.h"
#include "PlayStateHelpers.h"

#include "flixel/FlxG.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxSort.h"

#include <cmath>

using playstate::entry;
using playstate::record;

// Turns the music clock's steps, beats and sections into camera moves, zoom bumps and dances, then
// reports them to the scripts. A section change picks the singer to look at and sets camFollow;
// only the tutorial song also zooms on such a move. The flag isCameraOnForcedPos ties the hooks
// together: sectionHit leaves the camera alone while it is set, and a dance in beatHit can clear
// it. The step and beat hooks keep the last number they handled, so a repeated call does not run
// the effects twice.
static bool beatDance(const Ref<Character>& who, int divisor, int beat);

namespace {

// In "tutorial" the camera zooms over one beat toward the singer's zoom; a
// request while a zoom runs is ignored.
void tutorialZoom(PlayState& ps, double zoom) {
    if (PlayState::SONG.isNull() || Paths::formatToSongPath(PlayState::SONG.get("song").asString()) != "tutorial")
        return;
    // A non-null cameraTwn marks a running zoom. The completion callback clears it, and without
    // that no later zoom could start.
    if (ps.cams.cameraTwn || !FlxG::camera || FlxG::camera->zoom == zoom) return;
    Ref<PlayState> self(&ps);
    TweenOptions o;
    o.ease = FlxEase::elasticInOut;
    o.onComplete = [self](const Ref<FlxTween>&) { self->cams.cameraTwn = nullptr; };
    // Four steps make a beat, and the division turns milliseconds into seconds: at 120 BPM a step
    // is 125 ms, so the zoom lasts 0.5 s.
    ps.cams.cameraTwn = FlxTween::tween(Dynamic(FlxG::camera), record({{"zoom", zoom}}),
                                        Conductor::stepCrochet * 4 / 1000, o);
}

// The song card slides in at step 1 and out at step 32, then goes transparent.
void slideSongCard(PlayState& ps) {
    if (!ps.hud.songInfo || (ps.curStep != 1 && ps.curStep != 32)) return;
    TweenOptions o;
    if (ps.curStep == 1) {
        o.ease = FlxEase::expoOut;
        FlxTween::tween(Dynamic(ps.hud.songInfo), record({{"x", -435}}), 2.6, o);
        return;
    }
    o.ease = FlxEase::expoIn;
    // The callback holds the card itself, so it fades this sprite even if hud.songInfo has changed
    // in the 2.6 seconds between.
    Ref<FlxSprite> card = ps.hud.songInfo;
    o.onComplete = [card](const Ref<FlxTween>&) { card->set_alpha(0); };
    FlxTween::tween(Dynamic(ps.hud.songInfo), record({{"x", -900}}), 2.6, o);
}

// A dance ends the hit nudge's camera hold in that singer's own sections (the
// player's when mustHitSection is set); past the chart's end the hold stays.
void releaseCameraFor(PlayState& ps, bool player) {
    if (!ClientPrefs::cameraMovement || !ps.cams.isCameraOnForcedPos) return;
    Dynamic section = playstate::sectionAtStep(PlayState::SONG, ps.curStep);
    if (section.isNull()) return;
    // The girlfriend counts as the opponent's side: her dance passes false and so releases the
    // hold only where mustHitSection is false.
    if (section.get("mustHitSection").asBool() == player) ps.cams.isCameraOnForcedPos = false;
}

}  // namespace

// Puts the target and the object the camera follows on the same spot, so no distance is left
// between them to travel.
void PlayState::snapCamFollowToPos(double x, double y) {
    if (!cams.camFollow || !cams.camFollowPos) return;
    cams.camFollow->set(x, y);
    cams.camFollowPos->setPosition(x, y);
}

void PlayState::moveCameraSection() {
    if (SONG.isNull()) return;
    Dynamic section = SONG.get("notes").at(curSection);
    if (section.isNull()) return;
    // gfSection wins over mustHitSection. When the girlfriend is hidden there is no gf, and the
    // section falls through to the opponent or the player.
    if (singers.gf && section.get("gfSection").asBool()) {
        if (cams.camFollow) {
            Ref<FlxPoint> mid = singers.gf->getMidpoint();
            cams.camFollow->set(mid->x + entry(singers.gf->cameraPosition, 0) + entry(cams.girlfriendCameraOffset, 0),
                                mid->y + entry(singers.gf->cameraPosition, 1) + entry(cams.girlfriendCameraOffset, 1));
        }
        tweenCamIn();
        callOnLuas("onMoveCamera", newDynArray({Dynamic("gf")}));
        return;
    }
    if (!section.get("mustHitSection").asBool()) {
        moveCamera(true);
        callOnLuas("onMoveCamera", newDynArray({Dynamic("dad")}));
    } else {
        moveCamera(false);
        callOnLuas("onMoveCamera", newDynArray({Dynamic("boyfriend")}));
    }
}

void PlayState::moveCamera(bool isDad) {
    if (!cams.camFollow) return;
    if (isDad) {
        if (!singers.dad) return;
        Ref<FlxPoint> mid = singers.dad->getMidpoint();
        // With a midpoint of (400, 300) and zero offsets the target is (550, 200), to the right of
        // and above the opponent.
        cams.camFollow->set(mid->x + 150 + entry(singers.dad->cameraPosition, 0) + entry(cams.opponentCameraOffset, 0),
                            mid->y - 100 + entry(singers.dad->cameraPosition, 1) + entry(cams.opponentCameraOffset, 1));
        tweenCamIn();
        return;
    }
    if (!singers.boyfriend) return;
    Ref<FlxPoint> mid = singers.boyfriend->getMidpoint();
    // The player's own x offset is subtracted while the stage's is added. Midpoint x 900,
    // cameraPosition 20 and stage offset 5 give 900 - 100 - (20 - 5) = 785.
    cams.camFollow->set(
        mid->x - 100 - (entry(singers.boyfriend->cameraPosition, 0) - entry(cams.boyfriendCameraOffset, 0)),
        mid->y - 100 + entry(singers.boyfriend->cameraPosition, 1) + entry(cams.boyfriendCameraOffset, 1));
    // Undoes the 1.3 zoom that tweenCamIn gives the other singers.
    tutorialZoom(*this, 1);
}

void PlayState::tweenCamIn() { tutorialZoom(*this, 1.3); }


void PlayState::stepHit() {
    MusicBeatState::stepHit();
    if (destroyed_) return;
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    double at = Conductor::songPosition - Conductor::offset;
    // The clock without the user's offset may differ from the music or the needed vocals by 20 ms;
    // a clock at 5000 and music at 5025 resync. A silent song has no playing time to compare with.
    if (m && !flow.startingSong && !flow.endingSong && !silentSong_ &&
        (std::abs(m->get_time() - at) > 20 ||
         (SONG.get("needsVoices").asBool() && vocals && std::abs(vocals->get_time() - at) > 20)))
        resyncVocals();
    // The sync check above runs on every call, but the effects below run once per step.
    if (curStep == lastStepHit) return;

    if (curSong == "Videogames") {
        // Sixteen rises of 0.1 (steps 1024, 1040 and so on to 1264) add 1.6, and the four drops of
        // 0.4 take 1.6 away, so the default zoom ends where it began.
        if (curStep >= 1024 && curStep <= 1264 && curStep % 16 == 0) cams.defaultCamZoom += 0.1;
        if (curStep == 1085 || curStep == 1149 || curStep == 1213 || curStep == 1277) cams.defaultCamZoom -= 0.4;
    }
    slideSongCard(*this);

    lastStepHit = curStep;
    setOnLuas("curStep", curStep);
    callOnLuas("onStepHit", newDynArray());
}


void PlayState::beatHit() {
    if (lastBeatHit >= curBeat) return;
    if (flow.generatedMusic && lanes.notes)
        lanes.notes->sortByY(ClientPrefs::downScroll ? FlxSort::ASCENDING : FlxSort::DESCENDING);

    // The zero test must come before the modulo. camModulo counts steps, not beats: at 16, a beat
    // on step 32 bumps the zoom and one on step 36 does not.
    if (cams.camZooming && FlxG::camera && FlxG::camera->zoom < 1.35 && ClientPrefs::camZooms && cams.camModulo != 0 &&
        curStep % cams.camModulo == 0) {
        FlxG::camera->set_zoom(FlxG::camera->zoom + 0.015);
        if (cams.camHUD) cams.camHUD->set_zoom(cams.camHUD->zoom + 0.03);
    }

    for (HealthIcon* icon : {hud.iconP1.get(), hud.iconP2.get()}) {
        if (!icon) continue;
        icon->scale->set(1.2, 1.2);
        icon->updateHitbox();
    }

    if (singers.gf && beatDance(singers.gf, gfSpeed * singers.gf->danceEveryNumBeats, curBeat))
        releaseCameraFor(*this, false);
    if (singers.boyfriend && beatDance(singers.boyfriend, singers.boyfriend->danceEveryNumBeats, curBeat))
        releaseCameraFor(*this, true);
    if (singers.dad && beatDance(singers.dad, singers.dad->danceEveryNumBeats, curBeat)) releaseCameraFor(*this, false);

    stage().beatHit();
    // The stage's beat may have torn the state down, so nothing of it is touched after that.
    if (destroyed_) return;

    lastBeatHit = curBeat;
    setOnLuas("curBeat", curBeat);
    callOnLuas("onBeatHit", newDynArray());
}

// A singer dances on the beats its divisor names (a divisor below 1 never),
// unless it is singing or stunned; answers whether it danced.
static bool beatDance(const Ref<Character>& who, int divisor, int beat) {
    if (divisor <= 0 || beat % divisor != 0) return false;
    if (!who->animation || !who->animation->curAnim) return false;
    // Matches names that begin with "sing": "singLEFT" blocks the dance, "missing" would not.
    if (who->curAnimName().rfind("sing", 0) == 0 || who->stunned) return false;
    who->dance();
    return true;
}


void PlayState::sectionHit() {
    Dynamic section = SONG.isNull() ? Dynamic() : SONG.get("notes").at(curSection);
    if (!section.isNull()) {
        // The camera moves before the tempo change, so a tutorial zoom started here still lasts
        // one beat of the old tempo.
        if (flow.generatedMusic && !flow.endingSong && !cams.isCameraOnForcedPos) moveCameraSection();
        if (section.get("changeBPM").asBool()) {
            // The tempo must change first, since the three values told to the scripts are read
            // back from Conductor.
            Conductor::changeBPM(section.get("bpm").asFloat());
            setOnLuas("curBpm", Conductor::bpm);
            setOnLuas("crochet", Conductor::crochet);
            setOnLuas("stepCrochet", Conductor::stepCrochet);
        }
        setOnLuas("mustHitSection", section.get("mustHitSection"));
        setOnLuas("altAnim", section.get("altAnim"));
        setOnLuas("gfSection", section.get("gfSection"));
    }
    setOnLuas("curSection", curSection);
    callOnLuas("onSectionHit", newDynArray());
}
