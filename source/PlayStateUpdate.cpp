// The frame update: camera follow, the song clock and time bar, the icons,
// the zoom, reset and death, notes coming into play, and every living
// note's placement, hits and misses.
#include "PlayState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Controls.h"
#include "FreeplayState.h"
#include "JivvinLua.h"
#include "PlayStateHelpers.h"
#include "play/ScriptHub.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/math/FlxRect.h"
#include "flixel/util/FlxStringUtil.h"

#include "StringTools.h"

#include <algorithm>
#include <cmath>
#include <vector>


void PlayState::update(double elapsed) {
    if (destroyed_) return;
    if (FlxG::keys && FlxG::keys->anyJustPressed(newArray<int>({FlxKey::NINE})) && hud.iconP1)
        hud.iconP1->swapOldIcon();
    callOnLuas("onUpdate", newDynArray({Dynamic(elapsed)}));
    stage().update(elapsed);

    if (!flow.inCutscene) followCamera(elapsed);

    MusicBeatState::update(elapsed);
    if (destroyed_) return;
    setOnLuas("curDecStep", curDecStep);
    setOnLuas("curDecBeat", curDecBeat);

    if (hud.botplayTxt && hud.botplayTxt->visible) {
        hud.botplaySine += 180 * elapsed;
        hud.botplayTxt->set_alpha(1 - std::sin(M_PI * hud.botplaySine / 180));
    }

    Ref<Controls> controls = get_controls();
    if (controls && controls->get_PAUSE() && countdown.startedCountdown && flow.canPause) {
        Dynamic ret = callOnLuas("onPause", newDynArray(), false);
        if (!(ret == JivvinLua::Function_Stop)) openPauseMenu();
    }

    if (FlxG::keys && keys.debugKeysChart && FlxG::keys->anyJustPressed(keys.debugKeysChart) && !flow.endingSong &&
        !flow.inCutscene) {
        openChartEditor();
        if (destroyed_) return;
    }

    updateHealthIcons(elapsed);
    if (FlxG::keys && keys.debugKeysCharacter && FlxG::keys->anyJustPressed(keys.debugKeysCharacter) &&
        !flow.endingSong && !flow.inCutscene) {
        openCharacterEditor();
        if (destroyed_) return;
    }
    advanceSongClock();

    if (cams.camZooming) {
        double z = std::clamp(1 - elapsed * 3.125 * cams.camZoomingDecay, 0.0, 1.0);
        FlxG::camera->set_zoom(cams.defaultCamZoom + z * (FlxG::camera->zoom - cams.defaultCamZoom));
        cams.camHUD->set_zoom(1 + z * (cams.camHUD->zoom - 1));
    }

    if (!ClientPrefs::noReset && controls && controls->get_RESET() && flow.canReset && countdown.startedCountdown &&
        !flow.inCutscene && !flow.endingSong) {
        health = 0;
        TRACE("RESET = True");
    }
    doDeathCheck();

    spawnNotes();
    lastNoteStepCount = 0;
    if (flow.generatedMusic) {
        if (!flow.inCutscene) playerInput();
        if (destroyed_) return;
        // Each living note once, whatever notes leave the group meanwhile.
        double bpm = SONG.get("bpm").asFloat();
        double beatMs = bpm > 0 ? 60 / bpm * 1000 : 0;
        lastNoteStepCount = noteField_.walk([this, beatMs, bpm](Note& n) {
            noteStep(n, beatMs, bpm);
            return !destroyed_;
        });
        if (destroyed_) return;
    }
    checkEventNote();
    if (cams.camFollowPos) {
        setOnLuas("cameraX", cams.camFollowPos->x);
        setOnLuas("cameraY", cams.camFollowPos->y);
    }
    setOnLuas("botPlay", changers.cpuControlled);
    callOnLuas("onUpdatePost", newDynArray({Dynamic(elapsed)}));
}

// The camera eases toward its target; the player's idle time counts while the song plays.
void PlayState::followCamera(double elapsed) {
    if (!cams.camFollowPos || !cams.camFollow) return;
    double lerp = std::clamp(elapsed * 2.4 * cams.cameraSpeed, 0.0, 1.0);
    cams.camFollowPos->setPosition(cams.camFollowPos->x + lerp * (cams.camFollow->x - cams.camFollowPos->x),
                                   cams.camFollowPos->y + lerp * (cams.camFollow->y - cams.camFollowPos->y));
    bool idle = singers.boyfriend && singers.boyfriend->animation && singers.boyfriend->animation->curAnim &&
                singers.boyfriend->curAnimName().rfind("idle", 0) == 0;
    if (!flow.startingSong && !flow.endingSong && idle) {
        singers.boyfriendIdleTime += elapsed;
        if (singers.boyfriendIdleTime >= 0.15) singers.boyfriendIdled = true;
    } else {
        singers.boyfriendIdleTime = 0;
    }
}

// The icons shrink back to size and ride the health bar; health stops at 2
// before the icons pick their losing or winning frame.
void PlayState::updateHealthIcons(double elapsed) {
    double k = std::clamp(1 - elapsed * 9, 0.0, 1.0);
    for (HealthIcon* icon : {hud.iconP1.get(), hud.iconP2.get()}) {
        if (!icon) continue;
        double s = 1 + k * (icon->scale->x - 1);
        icon->scale->set(s, s);
        icon->updateHitbox();
    }
    if (hud.healthBar && hud.iconP1 && hud.iconP2) {
        double percent = hud.healthBar->get_percent();
        double p = (100 - percent) * 0.01;
        hud.iconP1->x = hud.healthBar->x + hud.healthBar->width * p + (150 * hud.iconP1->scale->x - 150) / 2 - 26;
        hud.iconP2->x = hud.healthBar->x + hud.healthBar->width * p - (150 * hud.iconP2->scale->x) / 2 - 52;
    }
    if (health > 2) health = 2;
    if (hud.healthBar && hud.iconP1 && hud.iconP2 && hud.iconP1->animation && hud.iconP2->animation) {
        double percent = hud.healthBar->get_percent();
        if (hud.iconP1->animation->curAnim) hud.iconP1->animation->curAnim->set_curFrame(percent < 20 ? 1 : 0);
        if (hud.iconP2->animation->curAnim) hud.iconP2->animation->curAnim->set_curFrame(percent > 80 ? 1 : 0);
    }
}

// The song position climbs by the frame time (the countdown starts the song
// at 0); the smoothed song time, the time bar and its text follow.
void PlayState::advanceSongClock() {
    if (flow.startingSong) {
        if (countdown.startedCountdown) {
            Conductor::songPosition += FlxG::elapsed * 1000;
            if (Conductor::songPosition >= 0) startSong();
        }
        return;
    }
    Conductor::songPosition += FlxG::elapsed * 1000;
    if (flow.paused) return;
    // A freeplay song goes back to the list: its images decode meanwhile.
    if (!listImagesAhead_ && !isStoryMode && !chartingMode && Conductor::songPosition >= progress.songLength - 10000) {
        listImagesAhead_ = true;
        FreeplayState::decodeImagesAhead();
    }
    if (silentSong_ && !silentSongFinished_ && Conductor::songPosition >= progress.songLength) {
        silentSongFinished_ = true;
        finishSong();
    }
    int ticks = FlxG::game ? FlxG::game->ticks : 0;
    progress.songTime += ticks - progress.previousFrameTime;
    progress.previousFrameTime = ticks;
    if (Conductor::lastSongPos != Conductor::songPosition) {
        progress.songTime = (progress.songTime + Conductor::songPosition) / 2;
        Conductor::lastSongPos = Conductor::songPosition;
    }
    if (progress.updateTime) {
        double t = std::max(0.0, Conductor::songPosition - ClientPrefs::noteOffset);
        progress.songPercent = progress.songLength > 0 ? std::min(1.0, t / progress.songLength) : 1;
        double shown = ClientPrefs::timeBarType == "Time Elapsed" ? t : progress.songLength - t;
        double seconds = std::floor(shown / 1000);
        if (seconds < 0) seconds = 0;
        if (ClientPrefs::timeBarType != "Song Name" && hud.timeTxt)
            hud.timeTxt->set_text(FlxStringUtil::formatTime(seconds, false));
    }
}

// Notes whose time is near move from the chart's list into the notes group,
// each seen by "onSpawnNote" when a script is running.
void PlayState::spawnNotes() {
    std::function<bool(const Ref<Note>&)> onSpawn;
    if (!hub().luaArray->empty())
        onSpawn = [this](const Ref<Note>& dunce) {
            int at = lanes.notes->members->length() > 0 && lanes.notes->members->items[0] == dunce
                         ? 0
                         : lanes.notes->indexOf(dunce);
            callOnLuas("onSpawnNote", newDynArray({Dynamic(at), Dynamic(dunce->noteData), dunce->noteType,
                                                   Dynamic(dunce->isSustainNote)}));
            return !destroyed_;
        };
    noteField_.spawn(Conductor::songPosition, noteField_.spawnLead(lanes.spawnTime, songSpeed), onSpawn);
}

// Held keys (or, in botplay, the player's return to dancing after a sing).
void PlayState::playerInput() {
    if (!changers.cpuControlled) {
        keyShit();
    } else if (singers.boyfriend && singers.boyfriend->animation && singers.boyfriend->animation->curAnim &&
               singers.boyfriend->holdTimer > Conductor::stepCrochet * 0.0011 * singers.boyfriend->singDuration) {
        std::string name = singers.boyfriend->curAnimName();
        if (name.rfind("sing", 0) == 0 && !StringTools::endsWith(name, "miss")) singers.boyfriend->dance();
    }
}

void PlayState::noteStep(Note& n, double beatMs, double bpm) {
    Ref<Note> keep(&n);
    Ref<StrumNote> strum = noteField_.strumOf(n);
    if (strum)
        NoteField::placeOnStrum(n, *strum,
                                {Conductor::songPosition, songSpeed, beatMs, bpm, isPixelStage, daPixelZoom});

    if (!n.mustPress && n.wasGoodHit && !n.hitByOpponent && !n.ignoreNote) {
        opponentNoteHit(keep);
        if (n.destroyed) return;
    }
    if (!n.blockHit && n.mustPress && changers.cpuControlled && n.canBeHit) {
        if (n.isSustainNote || Conductor::songPosition >= n.strumTime) {
            goodNoteHit(keep, Conductor::songPosition);
            if (n.destroyed) return;
        }
    }

    if (strum && strum->sustainReduce && n.isSustainNote) NoteField::clipAtStrum(n, *strum);

    if (Conductor::songPosition > n.strumTime + noteKillOffset) {
        if (n.mustPress && !changers.cpuControlled && !n.ignoreNote && !flow.endingSong && (n.tooLate || !n.wasGoodHit))
            noteMiss(keep);
        noteField_.removeNote(keep);
    }
}
