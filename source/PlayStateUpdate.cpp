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
    if (FlxG::keys && FlxG::keys->anyJustPressed(newArray<int>({FlxKey::NINE})) && iconP1) iconP1->swapOldIcon();
    callOnLuas("onUpdate", newDynArray({Dynamic(elapsed)}));
    stage().update(elapsed);

    if (!inCutscene) followCamera(elapsed);

    MusicBeatState::update(elapsed);
    if (destroyed_) return;
    setOnLuas("curDecStep", curDecStep);
    setOnLuas("curDecBeat", curDecBeat);

    if (botplayTxt && botplayTxt->visible) {
        botplaySine += 180 * elapsed;
        botplayTxt->set_alpha(1 - std::sin(M_PI * botplaySine / 180));
    }

    Ref<Controls> controls = get_controls();
    if (controls && controls->get_PAUSE() && startedCountdown && canPause) {
        Dynamic ret = callOnLuas("onPause", newDynArray(), false);
        if (!(ret == JivvinLua::Function_Stop)) openPauseMenu();
    }

    if (FlxG::keys && debugKeysChart && FlxG::keys->anyJustPressed(debugKeysChart) && !endingSong && !inCutscene) {
        openChartEditor();
        if (destroyed_) return;
    }

    updateHealthIcons(elapsed);
    if (FlxG::keys && debugKeysCharacter && FlxG::keys->anyJustPressed(debugKeysCharacter) && !endingSong &&
        !inCutscene) {
        openCharacterEditor();
        if (destroyed_) return;
    }
    advanceSongClock();

    if (camZooming) {
        double z = std::clamp(1 - elapsed * 3.125 * camZoomingDecay, 0.0, 1.0);
        FlxG::camera->set_zoom(defaultCamZoom + z * (FlxG::camera->zoom - defaultCamZoom));
        camHUD->set_zoom(1 + z * (camHUD->zoom - 1));
    }

    if (!ClientPrefs::noReset && controls && controls->get_RESET() && canReset && startedCountdown && !inCutscene &&
        !endingSong) {
        health = 0;
        TRACE("RESET = True");
    }
    doDeathCheck();

    spawnNotes();
    lastNoteStepCount = 0;
    if (generatedMusic) {
        if (!inCutscene) playerInput();
        stepLivingNotes();
        if (destroyed_) return;
    }
    checkEventNote();
    if (camFollowPos) {
        setOnLuas("cameraX", camFollowPos->x);
        setOnLuas("cameraY", camFollowPos->y);
    }
    setOnLuas("botPlay", cpuControlled);
    callOnLuas("onUpdatePost", newDynArray({Dynamic(elapsed)}));
}

// The camera eases toward its target; the player's idle time counts while the song plays.
void PlayState::followCamera(double elapsed) {
    if (!camFollowPos || !camFollow) return;
    double lerp = std::clamp(elapsed * 2.4 * cameraSpeed, 0.0, 1.0);
    camFollowPos->setPosition(camFollowPos->x + lerp * (camFollow->x - camFollowPos->x),
                              camFollowPos->y + lerp * (camFollow->y - camFollowPos->y));
    bool idle = boyfriend && boyfriend->animation && boyfriend->animation->curAnim &&
                boyfriend->curAnimName().rfind("idle", 0) == 0;
    if (!startingSong && !endingSong && idle) {
        boyfriendIdleTime += elapsed;
        if (boyfriendIdleTime >= 0.15) boyfriendIdled = true;
    } else {
        boyfriendIdleTime = 0;
    }
}

// The icons shrink back to size and ride the health bar; health stops at 2
// before the icons pick their losing or winning frame.
void PlayState::updateHealthIcons(double elapsed) {
    double k = std::clamp(1 - elapsed * 9, 0.0, 1.0);
    for (HealthIcon* icon : {iconP1.get(), iconP2.get()}) {
        if (!icon) continue;
        double s = 1 + k * (icon->scale->x - 1);
        icon->scale->set(s, s);
        icon->updateHitbox();
    }
    if (healthBar && iconP1 && iconP2) {
        double percent = healthBar->get_percent();
        double p = (100 - percent) * 0.01;
        iconP1->x = healthBar->x + healthBar->width * p + (150 * iconP1->scale->x - 150) / 2 - 26;
        iconP2->x = healthBar->x + healthBar->width * p - (150 * iconP2->scale->x) / 2 - 52;
    }
    if (health > 2) health = 2;
    if (healthBar && iconP1 && iconP2 && iconP1->animation && iconP2->animation) {
        double percent = healthBar->get_percent();
        if (iconP1->animation->curAnim) iconP1->animation->curAnim->set_curFrame(percent < 20 ? 1 : 0);
        if (iconP2->animation->curAnim) iconP2->animation->curAnim->set_curFrame(percent > 80 ? 1 : 0);
    }
}

// The song position climbs by the frame time (the countdown starts the song
// at 0); the smoothed song time, the time bar and its text follow.
void PlayState::advanceSongClock() {
    if (startingSong) {
        if (startedCountdown) {
            Conductor::songPosition += FlxG::elapsed * 1000;
            if (Conductor::songPosition >= 0) startSong();
        }
        return;
    }
    Conductor::songPosition += FlxG::elapsed * 1000;
    if (paused) return;
    // A freeplay song goes back to the list: its images decode meanwhile.
    if (!listImagesAhead_ && !isStoryMode && !chartingMode && Conductor::songPosition >= songLength - 10000) {
        listImagesAhead_ = true;
        FreeplayState::decodeImagesAhead();
    }
    if (silentSong_ && !silentSongFinished_ && Conductor::songPosition >= songLength) {
        silentSongFinished_ = true;
        finishSong();
    }
    int ticks = FlxG::game ? FlxG::game->ticks : 0;
    songTime += ticks - previousFrameTime;
    previousFrameTime = ticks;
    if (Conductor::lastSongPos != Conductor::songPosition) {
        songTime = (songTime + Conductor::songPosition) / 2;
        Conductor::lastSongPos = Conductor::songPosition;
    }
    if (updateTime) {
        double t = std::max(0.0, Conductor::songPosition - ClientPrefs::noteOffset);
        songPercent = songLength > 0 ? std::min(1.0, t / songLength) : 1;
        double shown = ClientPrefs::timeBarType == "Time Elapsed" ? t : songLength - t;
        double seconds = std::floor(shown / 1000);
        if (seconds < 0) seconds = 0;
        if (ClientPrefs::timeBarType != "Song Name" && timeTxt)
            timeTxt->set_text(FlxStringUtil::formatTime(seconds, false));
    }
}

// Notes whose time is near move from the chart's list into the notes group.
// Each spawned note goes to the front of the group and leaves the front of
// the list after its "onSpawnNote"; with no script to see the list in between,
// the frame's spawned notes leave it in one cut.
void PlayState::spawnNotes() {
    if (unspawnNotes->empty() || !unspawnNotes->at(0)) return;
    double lead = spawnTime;
    if (songSpeed < 1 && songSpeed > 0) lead /= songSpeed;
    double mult = unspawnNotes->at(0)->multSpeed;
    if (mult < 1 && mult > 0) lead /= mult;
    auto& waiting = unspawnNotes->items;
    size_t cut = 0;
    auto flush = [&] {
        unspawnNotes->removeRange(0, static_cast<int>(cut));
        cut = 0;
    };
    while (cut < waiting.size() && waiting[cut] && waiting[cut]->strumTime - Conductor::songPosition < lead) {
        Ref<Note> dunce = waiting[cut];
        notes->insert(0, dunce);
        dunce->spawned = true;
        if (luaArray->empty()) {
            ++cut;
            continue;
        }
        int at = notes->members->length() > 0 && notes->members->items[0] == dunce ? 0 : notes->indexOf(dunce);
        callOnLuas("onSpawnNote", newDynArray({Dynamic(at), Dynamic(dunce->noteData), dunce->noteType,
                                               Dynamic(dunce->isSustainNote)}));
        if (destroyed_) return;
        flush();
        unspawnNotes->remove(dunce);
    }
    flush();
}

// Held keys (or, in botplay, the player's return to dancing after a sing).
void PlayState::playerInput() {
    if (!cpuControlled) {
        keyShit();
    } else if (boyfriend && boyfriend->animation && boyfriend->animation->curAnim &&
               boyfriend->holdTimer > Conductor::stepCrochet * 0.0011 * boyfriend->singDuration) {
        std::string name = boyfriend->curAnimName();
        if (name.rfind("sing", 0) == 0 && !StringTools::endsWith(name, "miss")) boyfriend->dance();
    }
}

// The walk works on a snapshot: hits and misses remove notes from the group,
// and each living note is stepped once.
void PlayState::stepLivingNotes() {
    double bpm = SONG.get("bpm").asFloat();
    double beatMs = bpm > 0 ? 60 / bpm * 1000 : 0;
    std::vector<Ref<Note>> living;
    living.reserve(static_cast<size_t>(notes->get_length()));
    for (const auto& b : notes->members->items)
        if (b && b->alive && b->exists) living.push_back(Ref<Note>(static_cast<Note*>(b.get())));
    for (size_t i = 0; i < living.size(); ++i) {
        // The walk waits on memory otherwise.
        if (i + 4 < living.size()) FlxBasic::loadAhead(living[i + 4].get());
        const Ref<Note>& n = living[i];
        if (destroyed_) return;
        // Notes leave play killed first, so a dead one has left the group.
        if (n->destroyed || !n->alive || !n->exists) continue;
        ++lastNoteStepCount;
        noteStep(*n, beatMs);
    }
}

void PlayState::noteStep(Note& n, double beatMs) {
    Ref<Note> keep(&n);
    const Ref<FlxTypedGroup<StrumNote>>& side = n.mustPress ? playerStrums : opponentStrums;
    Ref<StrumNote> strum = playstate::laneOk(n.noteData) && side && n.noteData < side->get_length()
                               ? side->memberAt(n.noteData)
                               : nullptr;
    if (strum) placeOnStrum(n, *strum, beatMs);

    if (!n.mustPress && n.wasGoodHit && !n.hitByOpponent && !n.ignoreNote) {
        opponentNoteHit(keep);
        if (n.destroyed) return;
    }
    if (!n.blockHit && n.mustPress && cpuControlled && n.canBeHit) {
        if (n.isSustainNote || Conductor::songPosition >= n.strumTime) {
            goodNoteHit(keep, Conductor::songPosition);
            if (n.destroyed) return;
        }
    }

    if (strum && strum->sustainReduce && n.isSustainNote) clipAtStrum(n, *strum);

    if (Conductor::songPosition > n.strumTime + noteKillOffset) {
        if (n.mustPress && !cpuControlled && !n.ignoreNote && !endingSong && (n.tooLate || !n.wasGoodHit))
            noteMiss(keep);
        removeNote(keep);
    }
}

// A note follows its receptor along the scroll direction by its distance in
// time; down-scroll hold pieces get their fixed offsets.
void PlayState::placeOnStrum(Note& n, const StrumNote& strum, double beatMs) {
    double sx = strum.x + n.offsetX;
    double sy = strum.y + n.offsetY;
    double sAngle = strum.angle + n.offsetAngle;
    double sAlpha = strum.alpha * n.multAlpha;
    double dir = strum.direction;
    bool down = strum.downScroll;
    n.distance = (Conductor::songPosition - n.strumTime) * (down ? 0.45 : -0.45) * songSpeed * n.multSpeed;
    double a = dir * M_PI / 180;
    if (n.copyAngle) n.set_angle(dir - 90 + sAngle);
    if (n.copyAlpha) n.set_alpha(sAlpha);
    if (n.copyX) n.set_x(sx + std::cos(a) * n.distance);
    if (!n.copyY) return;
    double y = sy + std::sin(a) * n.distance;
    if (down && n.isSustainNote) {
        if (StringTools::endsWith(n.curAnimName(), "end")) {
            y += 10.5 * (beatMs / 400) * 1.5 * songSpeed + 46 * (songSpeed - 1);
            y -= 46 * (1 - beatMs / 600) * songSpeed;
            if (isPixelStage)
                y += 8 + (6 - n.originalHeightForCalcs) * daPixelZoom;
            else
                y -= 19;
        }
        y += Note::swagWidth / 2 - 60.5 * (songSpeed - 1);
        y += 27.5 * (SONG.get("bpm").asFloat() / 100 - 1) * (songSpeed - 1);
    }
    n.set_y(y);
}

// A hold piece being played (or the opponent's) is cut off at the receptor's centre.
void PlayState::clipAtStrum(Note& n, const StrumNote& strum) {
    bool clip = n.mustPress ? (n.wasGoodHit || (n.prevNote && n.prevNote->wasGoodHit && !n.canBeHit)) : !n.ignoreNote;
    if (!clip) return;
    double center = strum.y + n.offsetY + Note::swagWidth / 2;
    if (strum.downScroll) {
        if (n.y - n.offset->y * n.scale->y + n.height >= center && n.scale->y != 0) {
            auto rect = newRect(0, 0, n.frameWidth, n.frameHeight);
            rect->height = (center - n.y) / n.scale->y;
            rect->y = n.frameHeight - rect->height;
            n.set_clipRect(rect);
        }
    } else if (n.y + n.offset->y * n.scale->y <= center && n.scale->x != 0 && n.scale->y != 0) {
        auto rect = newRect(0, 0, n.width / n.scale->x, n.height / n.scale->y);
        rect->y = (center - n.y) / n.scale->y;
        rect->height -= rect->y;
        n.set_clipRect(rect);
    }
}
