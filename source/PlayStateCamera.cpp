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

void PlayState::snapCamFollowToPos(double x, double y) {
    if (!camFollow || !camFollowPos) return;
    camFollow->set(x, y);
    camFollowPos->setPosition(x, y);
}

void PlayState::moveCameraSection() {
    if (SONG.isNull()) return;
    Dynamic section = SONG.get("notes").at(curSection);
    if (section.isNull()) return;
    if (gf && section.get("gfSection").asBool()) {
        if (camFollow) {
            Ref<FlxPoint> mid = gf->getMidpoint();
            camFollow->set(mid->x + entry(gf->cameraPosition, 0) + entry(girlfriendCameraOffset, 0),
                           mid->y + entry(gf->cameraPosition, 1) + entry(girlfriendCameraOffset, 1));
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
    if (!camFollow) return;
    if (isDad) {
        if (!dad) return;
        Ref<FlxPoint> mid = dad->getMidpoint();
        camFollow->set(mid->x + 150 + entry(dad->cameraPosition, 0) + entry(opponentCameraOffset, 0),
                       mid->y - 100 + entry(dad->cameraPosition, 1) + entry(opponentCameraOffset, 1));
        tweenCamIn();
        return;
    }
    if (!boyfriend) return;
    Ref<FlxPoint> mid = boyfriend->getMidpoint();
    camFollow->set(mid->x - 100 - (entry(boyfriend->cameraPosition, 0) - entry(boyfriendCameraOffset, 0)),
                   mid->y - 100 + entry(boyfriend->cameraPosition, 1) + entry(boyfriendCameraOffset, 1));
    tutorialZoom(1);
}

void PlayState::tweenCamIn() { tutorialZoom(1.3); }

// In "tutorial" the camera zooms over one beat toward the singer's zoom; a
// request while a zoom runs is ignored.
void PlayState::tutorialZoom(double zoom) {
    if (SONG.isNull() || Paths::formatToSongPath(SONG.get("song").asString()) != "tutorial") return;
    if (cameraTwn || !FlxG::camera || FlxG::camera->zoom == zoom) return;
    Ref<PlayState> self(this);
    TweenOptions o;
    o.ease = FlxEase::elasticInOut;
    o.onComplete = [self](const Ref<FlxTween>&) { self->cameraTwn = nullptr; };
    cameraTwn = FlxTween::tween(Dynamic(FlxG::camera), record({{"zoom", zoom}}), Conductor::stepCrochet * 4 / 1000, o);
}

void PlayState::stepHit() {
    MusicBeatState::stepHit();
    if (destroyed_) return;
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    double at = Conductor::songPosition - Conductor::offset;
    if (m && !startingSong && !endingSong && !silentSong_ &&
        (std::abs(m->get_time() - at) > 20 ||
         (SONG.get("needsVoices").asBool() && vocals && std::abs(vocals->get_time() - at) > 20)))
        resyncVocals();
    if (curStep == lastStepHit) return;

    if (curSong == "Videogames") {
        if (curStep >= 1024 && curStep <= 1264 && curStep % 16 == 0) defaultCamZoom += 0.1;
        if (curStep == 1085 || curStep == 1149 || curStep == 1213 || curStep == 1277) defaultCamZoom -= 0.4;
    }
    slideSongCard();

    lastStepHit = curStep;
    setOnLuas("curStep", curStep);
    callOnLuas("onStepHit", newDynArray());
}

// The song card slides in at step 1 and out at step 32, then goes transparent.
void PlayState::slideSongCard() {
    if (!hud.songInfo || (curStep != 1 && curStep != 32)) return;
    TweenOptions o;
    if (curStep == 1) {
        o.ease = FlxEase::expoOut;
        FlxTween::tween(Dynamic(hud.songInfo), record({{"x", -435}}), 2.6, o);
        return;
    }
    o.ease = FlxEase::expoIn;
    Ref<FlxSprite> card = hud.songInfo;
    o.onComplete = [card](const Ref<FlxTween>&) { card->set_alpha(0); };
    FlxTween::tween(Dynamic(hud.songInfo), record({{"x", -900}}), 2.6, o);
}

void PlayState::beatHit() {
    if (lastBeatHit >= curBeat) return;
    if (generatedMusic && notes)
        notes->sort(FlxSort::byY, ClientPrefs::downScroll ? FlxSort::ASCENDING : FlxSort::DESCENDING);

    if (camZooming && FlxG::camera && FlxG::camera->zoom < 1.35 && ClientPrefs::camZooms && camModulo != 0 &&
        curStep % camModulo == 0) {
        FlxG::camera->set_zoom(FlxG::camera->zoom + 0.015);
        if (camHUD) camHUD->set_zoom(camHUD->zoom + 0.03);
    }

    for (HealthIcon* icon : {hud.iconP1.get(), hud.iconP2.get()}) {
        if (!icon) continue;
        icon->scale->set(1.2, 1.2);
        icon->updateHitbox();
    }

    if (gf && beatDance(gf, gfSpeed * gf->danceEveryNumBeats)) releaseCameraFor(false);
    if (boyfriend && beatDance(boyfriend, boyfriend->danceEveryNumBeats)) releaseCameraFor(true);
    if (dad && beatDance(dad, dad->danceEveryNumBeats)) releaseCameraFor(false);

    stage().beatHit();
    if (destroyed_) return;

    lastBeatHit = curBeat;
    setOnLuas("curBeat", curBeat);
    callOnLuas("onBeatHit", newDynArray());
}

// A singer dances on the beats its divisor names (a divisor below 1 never),
// unless it is singing or stunned; answers whether it danced.
bool PlayState::beatDance(const Ref<Character>& who, int divisor) {
    if (divisor <= 0 || curBeat % divisor != 0) return false;
    if (!who->animation || !who->animation->curAnim) return false;
    if (who->curAnimName().rfind("sing", 0) == 0 || who->stunned) return false;
    who->dance();
    return true;
}

// A dance ends the hit nudge's camera hold in that singer's own sections (the
// player's when mustHitSection is set); past the chart's end the hold stays.
void PlayState::releaseCameraFor(bool player) {
    if (!ClientPrefs::cameraMovement || !isCameraOnForcedPos) return;
    Dynamic section = sectionAtStep();
    if (section.isNull()) return;
    if (section.get("mustHitSection").asBool() == player) isCameraOnForcedPos = false;
}

void PlayState::sectionHit() {
    Dynamic section = SONG.isNull() ? Dynamic() : SONG.get("notes").at(curSection);
    if (!section.isNull()) {
        if (generatedMusic && !endingSong && !isCameraOnForcedPos) moveCameraSection();
        if (section.get("changeBPM").asBool()) {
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
