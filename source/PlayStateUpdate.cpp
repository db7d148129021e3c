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


namespace {

// The camera eases toward its target; the player's idle time counts while the song plays.
void followCamera(PlayState& ps, double elapsed) {
    if (!ps.cams.camFollowPos || !ps.cams.camFollow) return;
    // The share of the gap closed this frame. At 60 frames a second and cameraSpeed 1 it is 0.0167
    // * 2.4 = 0.04, so 4% of the distance goes each frame. The cap at 1 makes a very long frame
    // land on the target instead of passing it.
    double lerp = std::clamp(elapsed * 2.4 * ps.cams.cameraSpeed, 0.0, 1.0);
    ps.cams.camFollowPos->setPosition(
        ps.cams.camFollowPos->x + lerp * (ps.cams.camFollow->x - ps.cams.camFollowPos->x),
        ps.cams.camFollowPos->y + lerp * (ps.cams.camFollow->y - ps.cams.camFollowPos->y));
    bool idle = ps.singers.boyfriend && ps.singers.boyfriend->animation && ps.singers.boyfriend->animation->curAnim &&
                ps.singers.boyfriend->curAnimName().rfind("idle", 0) == 0;
    // The idle time must be unbroken: one frame in another animation, or outside the running song,
    // puts it back to 0. boyfriendIdled is only ever set here, so it stays true after the timer
    // restarts.
    if (!ps.flow.startingSong && !ps.flow.endingSong && idle) {
        ps.singers.boyfriendIdleTime += elapsed;
        if (ps.singers.boyfriendIdleTime >= 0.15) ps.singers.boyfriendIdled = true;
    } else {
        ps.singers.boyfriendIdleTime = 0;
    }
}

// The icons shrink back to size and ride the health bar; health stops at 2
// before the icons pick their losing or winning frame.
void updateHealthIcons(PlayState& ps, double elapsed) {
    // The part of the extra scale that survives the frame. At 1/60 s it is 0.85, so an icon at 1.2
    // goes to 1.17; a frame of 1/9 s or longer brings it to 1 at once.
    double k = std::clamp(1 - elapsed * 9, 0.0, 1.0);
    for (HealthIcon* icon : {ps.hud.iconP1.get(), ps.hud.iconP2.get()}) {
        if (!icon) continue;
        double s = 1 + k * (icon->scale->x - 1);
        icon->scale->set(s, s);
        icon->updateHitbox();
    }
    if (ps.hud.healthBar && ps.hud.iconP1 && ps.hud.iconP2) {
        double percent = ps.hud.healthBar->get_percent();
        // The split point as a share of the bar's width from its left edge: 75 percent gives 0.25.
        // At scale 1 iconP1 starts 26 pixels left of that point and iconP2 127 pixels left of it
        // (75 + 52), so they sit on either side. The scale terms keep this spacing while the icons
        // shrink.
        double p = (100 - percent) * 0.01;
        ps.hud.iconP1->x = ps.hud.healthBar->x + ps.hud.healthBar->width * p +
                           (150 * ps.hud.iconP1->scale->x - 150) / 2 - 26;
        ps.hud.iconP2->x = ps.hud.healthBar->x + ps.hud.healthBar->width * p - (150 * ps.hud.iconP2->scale->x) / 2 - 52;
    }
    if (ps.health > 2) ps.health = 2;
    if (ps.hud.healthBar && ps.hud.iconP1 && ps.hud.iconP2 && ps.hud.iconP1->animation && ps.hud.iconP2->animation) {
        double percent = ps.hud.healthBar->get_percent();
        // Frame 1 needs a percent strictly under 20 for iconP1 or over 80 for iconP2; at exactly
        // 20 or 80 both show frame 0.
        if (ps.hud.iconP1->animation->curAnim) ps.hud.iconP1->animation->curAnim->set_curFrame(percent < 20 ? 1 : 0);
        if (ps.hud.iconP2->animation->curAnim) ps.hud.iconP2->animation->curAnim->set_curFrame(percent > 80 ? 1 : 0);
    }
}

// Held keys (or, in botplay, the player's return to dancing after a sing).
void playerInput(PlayState& ps) {
    if (!ps.changers.cpuControlled) {
        ps.keyShit();
    } else if (ps.singers.boyfriend && ps.singers.boyfriend->animation && ps.singers.boyfriend->animation->curAnim &&
               ps.singers.boyfriend->holdTimer > Conductor::stepCrochet * 0.0011 * ps.singers.boyfriend->singDuration) {
        std::string name = ps.singers.boyfriend->curAnimName();
        if (name.rfind("sing", 0) == 0 && !StringTools::endsWith(name, "miss")) ps.singers.boyfriend->dance();
    }
}

// Notes whose time is near move from the chart's list into the notes group,
// each seen by "onSpawnNote" when a script is running. When no script has
// the hook, the frame's notes go in together; the hook is still called
// (unanswered), so it stays the scripts' last called function.
void spawnNotes(PlayState& ps, NoteField& field) {
    std::function<bool(const Ref<Note>&)> onSpawn;
    bool scripts = !ps.hub().luaArray->empty();
    bool hooked = scripts && ps.hub().anyDefines("onSpawnNote");
    // onSpawn stays empty without a hook, which is what lets the field add the notes as one batch.
    if (hooked)
        onSpawn = [&ps](const Ref<Note>& dunce) {
            // Looks at the front of the group first, which saves a search through the whole group
            // when the new note was put there.
            int at = ps.lanes.notes->members->length() > 0 && ps.lanes.notes->members->items[0] == dunce
                         ? 0
                         : ps.lanes.notes->indexOf(dunce);
            ps.callOnLuas("onSpawnNote", newDynArray({Dynamic(at), Dynamic(dunce->noteData), dunce->noteType,
                                                      Dynamic(dunce->isSustainNote)}));
            // The script may have torn the state down during the call; false reports that to the
            // field.
            return !ps.isDestroyed();
        };
    int spawned = field.spawn(Conductor::songPosition, field.spawnLead(ps.lanes.spawnTime, ps.songSpeed), onSpawn);
    // One call without arguments stands for the whole batch, and a frame that spawned nothing
    // makes none.
    if (scripts && !hooked && spawned > 0) ps.callOnLuas("onSpawnNote", newDynArray());
}

// Places the note first, then handles hits, clipping and finally expiry. The order matters: a note
// hit in this frame has its flags updated before the miss test reads them. The local reference
// keeps the note's memory alive through the hit handlers, so n.destroyed can still be read after
// they return.
void noteStep(PlayState& ps, NoteField& field, Note& n, double beatMs, double bpm) {
    Ref<Note> keep(&n);
    Ref<StrumNote> strum = field.strumOf(n);
    if (strum)
        NoteField::placeOnStrum(
            n, *strum,
            {Conductor::songPosition, ps.songSpeed, beatMs, bpm, PlayState::isPixelStage, PlayState::daPixelZoom});

    if (!n.mustPress && n.wasGoodHit && !n.hitByOpponent && !n.ignoreNote) {
        ps.opponentNoteHit(keep);
        if (n.destroyed) return;
    }
    // In botplay a sustain piece is hit as soon as canBeHit allows, while any other note waits for
    // its exact time: with strumTime 1000, a head is left alone at 990 and hit on the first frame
    // at 1000 or later.
    if (!n.blockHit && n.mustPress && ps.changers.cpuControlled && n.canBeHit) {
        if (n.isSustainNote || Conductor::songPosition >= n.strumTime) {
            ps.goodNoteHit(keep, Conductor::songPosition);
            if (n.destroyed) return;
        }
    }

    if (strum && strum->sustainReduce && n.isSustainNote) NoteField::clipAtStrum(n, *strum);

    // With strumTime 1000 and a noteKillOffset of 350 the note goes on the first frame past 1350.
    // Notes of both sides are removed here, but only a player's note outside botplay can count as
    // a miss, and noteMiss runs while the note is still in the group.
    if (Conductor::songPosition > n.strumTime + ps.noteKillOffset) {
        if (n.mustPress && !ps.changers.cpuControlled && !n.ignoreNote && !ps.flow.endingSong &&
            (n.tooLate || !n.wasGoodHit))
            ps.noteMiss(keep);
        field.removeNote(keep);
    }
}

}  // namespace

// Script and stage updates come first, then the camera and the base update, then the clock, and
// only after it the notes, so spawning and hits use this frame's song position. Scripts, editors
// and note handlers can tear the state down, which is why destroyed_ is tested again after several
// of these steps.
void PlayState::update(double elapsed) {
    if (destroyed_) return;
    if (FlxG::keys && FlxG::keys->anyJustPressed(newArray<int>({FlxKey::NINE})) && hud.iconP1)
        hud.iconP1->swapOldIcon();
    callOnLuas("onUpdate", newDynArray({Dynamic(elapsed)}));
    stage().update(elapsed);

    if (!flow.inCutscene) followCamera(*this, elapsed);

    MusicBeatState::update(elapsed);
    if (destroyed_) return;
    setOnLuas("curDecStep", curDecStep);
    setOnLuas("curDecBeat", curDecBeat);

    if (hud.botplayTxt && hud.botplayTxt->visible) {
        // The phase grows by 180 degrees a second, so the text pulses every two seconds: alpha is
        // 0 after half a second and back to 1 after a full one. In the second half the sine is
        // negative and the formula gives 1 or more.
        hud.botplaySine += 180 * elapsed;
        hud.botplayTxt->set_alpha(1 - std::sin(M_PI * hud.botplaySine / 180));
    }

    Ref<Controls> controls = get_controls();
    if (controls && controls->get_PAUSE() && countdown.startedCountdown && flow.canPause) {
        Dynamic ret = callOnLuas("onPause", newDynArray(), false);
        // A script that answers Function_Stop keeps the pause menu from opening.
        if (!(ret == JivvinLua::Function_Stop)) openPauseMenu();
    }

    if (FlxG::keys && keys.debugKeysChart && FlxG::keys->anyJustPressed(keys.debugKeysChart) && !flow.endingSong &&
        !flow.inCutscene) {
        openChartEditor();
        if (destroyed_) return;
    }

    updateHealthIcons(*this, elapsed);
    if (FlxG::keys && keys.debugKeysCharacter && FlxG::keys->anyJustPressed(keys.debugKeysCharacter) &&
        !flow.endingSong && !flow.inCutscene) {
        openCharacterEditor();
        if (destroyed_) return;
    }
    advanceSongClock();

    if (cams.camZooming) {
        // The part of the zoom offset that is kept: about 0.948 at 1/60 s with a decay of 1. The
        // game camera settles at defaultCamZoom, the HUD camera at 1.
        double z = std::clamp(1 - elapsed * 3.125 * cams.camZoomingDecay, 0.0, 1.0);
        FlxG::camera->set_zoom(cams.defaultCamZoom + z * (FlxG::camera->zoom - cams.defaultCamZoom));
        cams.camHUD->set_zoom(1 + z * (cams.camHUD->zoom - 1));
    }

    if (!ClientPrefs::noReset && controls && controls->get_RESET() && flow.canReset && countdown.startedCountdown &&
        !flow.inCutscene && !flow.endingSong) {
        // Reset only empties the health; doDeathCheck below sees it in the same frame, so both
        // ways to die share one path.
        health = 0;
        TRACE("RESET = True");
    }
    doDeathCheck();

    spawnNotes(*this, noteField_);
    // Cleared first so that a frame without generated music reports 0 instead of the previous
    // count.
    lastNoteStepCount = 0;
    if (flow.generatedMusic) {
        if (!flow.inCutscene) playerInput(*this);
        if (destroyed_) return;
        // Each living note once, whatever notes leave the group meanwhile.
        double bpm = SONG.get("bpm").asFloat();
        // Milliseconds per beat, 500 at 120 bpm. A missing or zero bpm gives 0 rather than a
        // division by zero.
        double beatMs = bpm > 0 ? 60 / bpm * 1000 : 0;
        lastNoteStepCount = noteField_.walk([this, beatMs, bpm](Note& n) {
            noteStep(*this, noteField_, n, beatMs, bpm);
            // Returning false ends the walk once a note's handler has destroyed the state.
            return !destroyed_;
        });
        if (destroyed_) return;
    }
    checkEventNote();
    // The camera position and botPlay are published before onUpdatePost, so that hook reads this
    // frame's values.
    if (cams.camFollowPos) {
        setOnLuas("cameraX", cams.camFollowPos->x);
        setOnLuas("cameraY", cams.camFollowPos->y);
    }
    setOnLuas("botPlay", changers.cpuControlled);
    callOnLuas("onUpdatePost", newDynArray({Dynamic(elapsed)}));
}


// The song position climbs by the frame time (the countdown starts the song
// at 0); the smoothed song time, the time bar and its text follow.
void PlayState::advanceSongClock() {
    // Before the song starts the position climbs from below zero, and only once the countdown has
    // begun. The return keeps the time bar and the end checks out of this phase, even on the frame
    // that calls startSong.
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
    // A silent song is ended by the clock. The flag is set before finishSong, so later frames past
    // the end don't call it again.
    if (silentSong_ && !silentSongFinished_ && Conductor::songPosition >= progress.songLength) {
        silentSongFinished_ = true;
        finishSong();
    }
    int ticks = FlxG::game ? FlxG::game->ticks : 0;
    progress.songTime += ticks - progress.previousFrameTime;
    progress.previousFrameTime = ticks;
    // When the position has moved, the tick-based time is averaged with it: 1016 and 1010 give
    // 1013. This pulls the smoothed time back toward the song without a jump.
    if (Conductor::lastSongPos != Conductor::songPosition) {
        progress.songTime = (progress.songTime + Conductor::songPosition) / 2;
        Conductor::lastSongPos = Conductor::songPosition;
    }
    if (progress.updateTime) {
        // Time before the note offset counts as 0, and the share is capped at 1. A song length of
        // 0 shows a full bar instead of dividing by zero.
        double t = std::max(0.0, Conductor::songPosition - ClientPrefs::noteOffset);
        progress.songPercent = progress.songLength > 0 ? std::min(1.0, t / progress.songLength) : 1;
        // Every type but "Time Elapsed" counts down: at 30500 ms of 120000 the remaining 89500 is
        // floored to 89 seconds. Past the end the value would be negative and is held at 0.
        double shown = ClientPrefs::timeBarType == "Time Elapsed" ? t : progress.songLength - t;
        double seconds = std::floor(shown / 1000);
        if (seconds < 0) seconds = 0;
        // With "Song Name" the text is left as it is, while songPercent above still advances.
        if (ClientPrefs::timeBarType != "Song Name" && hud.timeTxt)
            hud.timeTxt->set_text(FlxStringUtil::formatTime(seconds, false));
    }
}
