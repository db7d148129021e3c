// One frame of the editor: the song clock and the strum line, the cell under
// the mouse and clicks on the grid, the keys, playback, the information text,
// the note pass, the metronome and the ways out.
#include "editors/ChartingState.h"
#include "editors/EditorPlayState.h"

#include "AttachedSprite.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "FlxUIDropDownMenuCustom.h"
#include "LoadingState.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "StageData.h"
#include "StrumNote.h"
#include "TitleState.h"
#include "editors/ChartingRules.h"
#include "editors/MasterEditorMenu.h"

#include "core/ClassInfo.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/tweens/misc/VarTween.h"

#include <cmath>

using chartrules::isNoteRow;

namespace {

// With no keyboard front end the key reads as up, so callers need no null check of their own.
bool pressed(int key) { return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::PRESSED); }
bool justPressed(int key) { return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED); }

// A null key list becomes an empty one, so the sound front end is handed an array in either case.
Array<int> keyList(const Array<int>& keys) { return keys ? keys : newArray<int>(); }

}  // namespace

// Song position in milliseconds. A silent song has no FlxSound to ask, so it reads clockTime_,
// which update() advances; with neither clock nor music the answer is 0.
double ChartingState::songTime() const {
    if (silentSong_) return clockTime_;
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    return m ? m->get_time() : 0;
}

// Takes milliseconds. On the silent clock a NaN or infinite time becomes 0, because update() only
// adds to clockTime_ and could never bring it back to a number. Values below 0 are stored as given
// and pulled back by musicBounds().
void ChartingState::setSongTime(double ms) {
    if (silentSong_) {
        clockTime_ = std::isfinite(ms) ? ms : 0;
        return;
    }
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->set_time(ms);
}

bool ChartingState::songPlaying() const {
    if (silentSong_) return clockPlaying_;
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    return m && m->get_playing();
}

// Stops the silent clock and the music alike, without asking which one is in use. The vocals are
// left to the caller.
void ChartingState::pauseSong() {
    clockPlaying_ = false;
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->pause();
}

// Starts just one of the two clocks, so songTime() and songPlaying() keep reading the same source.
// The vocals are not started here.
void ChartingState::playSong() {
    if (silentSong_) clockPlaying_ = true;
    else if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->play();
}

// Leaves the vocals paused at the song time. Call it after the song has been moved, since it
// copies songTime() at that moment; SPACE starts them again.
void ChartingState::syncVocals() {
    if (!vocals) return;
    vocals->pause();
    vocals->set_time(songTime());
}

// Keeps the song inside its own length: before 0 it pauses at 0, past the end it pauses, rewinds
// and calls changeSection(). A silent song has no upper end here. The first test also guarantees
// that the music exists when its length is read further down.
void ChartingState::musicBounds() {
    if (!silentSong_ && !SoundFrontEnd::currentMusic()) return;
    if (songTime() < 0) {
        pauseSong();
        setSongTime(0);
    } else if (!silentSong_ && songTime() > SoundFrontEnd::currentMusic()->get_length()) {
        pauseSong();
        setSongTime(0);
        changeSection();
    }
}

// Places the strum line from the time passed since the section began. Time is divided by the zoom,
// then the height by beats / 4: a section of 4 beats divides by 1, one of 3 beats by 0.75. No
// beats or no zoom gives 0 rather than a division by zero.
void ChartingState::strumLineUpdateY() {
    if (!strumLine) return;
    double z = zoomList->at(curZoom);
    double beats = getSectionBeats().asFloat();
    double y = beats > 0 && z > 0 ? getYfromStrum((Conductor::songPosition - sectionStartTime()) / z) / (beats / 4) : 0;
    strumLine->set_y(y);
}

// Runs one frame in a fixed order: clock, strum line, section scrolling, mouse, keys, then a tail
// that repeats the clock and strum line work because clicks and keys may have moved the song.
void ChartingState::update(double elapsed) {
    // Holds a reference for the whole frame, so a state switch made by a key can't free the object
    // while its method still runs.
    Ref<ChartingState> keep(this);
    // elapsed is in seconds and the clock in milliseconds: a frame of 0.016 adds 16.
    if (silentSong_ && clockPlaying_) clockTime_ += elapsed * 1000;
    curStep = recalculateSteps();
    musicBounds();
    // Taken after musicBounds(), so a position before the start never reaches the strum line.
    Conductor::songPosition = songTime();
    if (UI_songTitle) chartrules::put(_song, "song", UI_songTitle->text);

    strumLineUpdateY();
    if (strumLineNotes)
        for (const auto& b : strumLineNotes->members->items)
            if (b) static_cast<StrumNote*>(b.get())->set_y(strumLine->y);
    if (FlxG::mouse) FlxG::mouse->set_visible(true);
    if (camPos && strumLine) camPos->set_y(strumLine->y);

    // Follows the strum line from section to section unless the checkbox turns that off.
    if (!(disableAutoScrolling && disableAutoScrolling->checked) && strumLine && gridBG) {
        if (toInt(std::ceil(strumLine->y)) >= gridBG->height) {
            // Leaving the last section appends a new one first, so there is something to change
            // to: with 4 sections and curSec 3, 4 <= 4 holds and a fifth is added.
            if (_song.get("notes").length() <= curSec + 1) addSection();
            changeSection(curSec + 1, false);
        } else if (strumLine->y < -10) {
            changeSection(curSec - 1, false);
        }
    }

    // The cell under the mouse.
    double mx = FlxG::mouse ? std::floor(FlxG::mouse->x) : 0, my = FlxG::mouse ? std::floor(FlxG::mouse->y) : 0;
    // Stays false without a grid or a dummy arrow, and then a click places nothing.
    bool overGrid = false;
    if (gridBG && dummyArrow) {
        double z = zoomList->at(curZoom);
        // The lower edge comes from the beats and the zoom, not from the sprite's height: 4 beats
        // at zoom 1 make 16 cells. The comparisons are strict, so the border pixels don't count.
        overGrid = mx > gridBG->x && mx < gridBG->x + gridBG->width && my > gridBG->y &&
                   my < gridBG->y + GRID_SIZE * getSectionBeats().asFloat() * 4 * z;
        dummyArrow->set_visible(overGrid);
        if (overGrid) {
            dummyArrow->set_x(std::floor(mx / GRID_SIZE) * GRID_SIZE);
            // Height of one snap row. Quantization 16 gives a full cell and 32 half a cell;
            // dividing by 16.0 keeps the fraction. With SHIFT held the arrow follows the mouse
            // without snapping.
            double row = GRID_SIZE / (quantization / 16.0);
            dummyArrow->set_y(pressed(FlxKey::SHIFT) ? my : std::floor(my / row) * row);
        }
    }

    // Existing notes come before empty cells, so a click on a note never places another on top.
    // Control selects, Alt selects and sets the type, a plain click deletes. Each living note
    // under the mouse is handled, not just the first.
    if (FlxG::mouse && FlxG::mouse->get_justPressed() && curRenderedNotes) {
        if (FlxG::mouse->overlaps(Dynamic(curRenderedNotes))) {
            curRenderedNotes->forEachAliveT([&](const Ref<Note>& note) {
                if (!FlxG::mouse->overlaps(Dynamic(note))) return;
                if (pressed(FlxKey::CONTROL)) {
                    selectNote(note);
                } else if (pressed(FlxKey::ALT)) {
                    selectNote(note);
                    // Only a note row takes a type.
                    if (isNoteRow(curSelectedNote)) {
                        // A type number without a name in the map writes null into slot 3, which
                        // clears the old type.
                        const std::string* name = noteTypeIntMap->find(currentType);
                        curSelectedNote.asArray()->setDyn(3, name ? Dynamic(*name) : Dynamic());
                    }
                    updateGrid();
                } else {
                    deleteNote(note);
                }
            });
        } else if (overGrid) {
            addNote();
        }
    }

    // keyboardBlocked() must run each frame even when no key is down, because it also switches the
    // volume keys. handleKeys() returns true only once the editor menu has been opened, and then
    // the rest of the frame is skipped.
    if (!keyboardBlocked()) {
        if (handleKeys(elapsed)) return;
    } else if (justPressed(FlxKey::ENTER)) {
        for (const auto& field : blockPressWhileTypingOn->items)
            if (field && field->hasFocus) field->set_hasFocus(false);
    }

    // Tail of every frame.
    double bpm = tempBpm;
    // tempBpm is the value that counts; the song's field is corrected to it. The isNumber() test
    // also catches a field of the wrong type that happens to read as the same number. The BPM map
    // is rebuilt only on such a change.
    if (_song.get("bpm").asFloat() != bpm || !_song.get("bpm").isNumber()) {
        chartrules::put(_song, "bpm", bpm);
        Conductor::mapBPMChanges(_song);
    }
    if (quant) quant->set_visible(vortex);
    if (strumLineNotes) strumLineNotes->set_visible(vortex);
    // Second round of bounds, position and strum line: the wheel, W/S and the snapping keys may
    // have moved the song since the top of the frame, and the note pass needs the new position.
    musicBounds();
    Conductor::songPosition = songTime();
    strumLineUpdateY();
    if (camPos && strumLine) camPos->set_y(strumLine->y);
    bool playing = songPlaying();
    if (strumLineNotes)
        for (const auto& b : strumLineNotes->members->items)
            if (auto* s = static_cast<StrumNote*>(b.get())) {
                s->set_y(strumLine->y);
                // The strums are dimmed while the song stands still.
                s->set_alpha(playing ? 1 : 0.35);
            }
    writeInfoText();
    // Both this and metronomeTick() compare the new position with lastConductorPos, so that field
    // may be stored only after the two have run. Stored earlier, the positions would be equal and
    // the metronome would stay silent.
    notePass(elapsed);
    metronomeTick();
    lastConductorPos = Conductor::songPosition;
    MusicBeatState::update(elapsed);
}

// Tells whether keys belong to a widget. Focus in a text field or stepper blocks them and also
// empties the volume key lists, so typed characters don't change the sound. An open drop-down
// blocks the keys but leaves the volume keys working. The lists are set anew on each call, so they
// come back by themselves once the focus is gone.
bool ChartingState::keyboardBlocked() {
    bool typing = false;
    for (const auto& field : blockPressWhileTypingOn->items)
        if (field && field->hasFocus) typing = true;
    for (const auto& stepper : blockPressWhileTypingOnStepper->items)
        if (stepper && stepper->text_field && stepper->text_field->hasFocus) typing = true;
    if (FlxG::sound) {
        if (typing) {
            FlxG::sound->muteKeys = newArray<int>();
            FlxG::sound->volumeDownKeys = newArray<int>();
            FlxG::sound->volumeUpKeys = newArray<int>();
        } else {
            FlxG::sound->muteKeys = keyList(TitleState::muteKeys);
            FlxG::sound->volumeDownKeys = keyList(TitleState::volumeDownKeys);
            FlxG::sound->volumeUpKeys = keyList(TitleState::volumeUpKeys);
        }
    }
    if (typing) return true;
    for (const auto& list : blockPressWhileScrolling->items)
        if (list && list->dropPanel && list->dropPanel->visible) return true;
    return false;
}

// Returns true only for BACKSPACE. ESCAPE and ENTER save and start their switch, yet let the frame
// finish; from the next frame on leaving_ stops the keys.
bool ChartingState::handleKeys(double) {
    // A screen on its way out takes no more keys.
    if (leaving_) return false;
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    if (justPressed(FlxKey::ESCAPE)) {
        autosaveSong();
        openTestPlay();
    }
    if (justPressed(FlxKey::ENTER)) {
        autosaveSong();
        playChart();
    }
    // Only a note row with a lane of 0 or more has a length to change. E adds one step, Q takes
    // one away.
    if (isNoteRow(curSelectedNote) && curSelectedNote.at(1).isNumber() && curSelectedNote.at(1).asFloat() > -1) {
        if (justPressed(FlxKey::E)) changeNoteSustain(Conductor::stepCrochet);
        if (justPressed(FlxKey::Q)) changeNoteSustain(-Conductor::stepCrochet);
    }
    if (justPressed(FlxKey::BACKSPACE)) {
        openEditorMenu();
        return true;
    }
    if (justPressed(FlxKey::Z)) {
        if (pressed(FlxKey::CONTROL)) {
            undo();
        } else if (curZoom > 0) {
            --curZoom;
            updateZoom();
        }
    }
    if (justPressed(FlxKey::X) && curZoom < zoomList->length() - 1) {
        ++curZoom;
        updateZoom();
    }
    if (justPressed(FlxKey::TAB) && UI_box) {
        // The wrap is fixed at three tabs, 0 to 2: TAB on 2 goes to 0, SHIFT+TAB on 0 goes to 2.
        // Another tab in the box needs both limits changed.
        int tab = UI_box->selected_tab;
        if (pressed(FlxKey::SHIFT)) {
            tab -= 1;
            if (tab < 0) tab = 2;
        } else {
            tab += 1;
            if (tab >= 3) tab = 0;
        }
        UI_box->set_selected_tab(tab);
    }
    if (justPressed(FlxKey::SPACE) && (m || silentSong_)) {
        if (songPlaying()) {
            pauseSong();
            if (vocals) vocals->pause();
        } else {
            // The vocals are moved to the song time before the song itself starts, so the two run
            // from the same point.
            if (vocals) {
                vocals->play();
                vocals->pause();
                vocals->set_time(songTime());
                vocals->play();
            }
            playSong();
        }
    }
    if (justPressed(FlxKey::R)) resetSection(pressed(FlxKey::SHIFT));

    int wheel = FlxG::mouse ? FlxG::mouse->wheel : 0;
    bool hasSong = m || silentSong_;
    // Scrolling up goes back in time. Unsnapped, one notch is 0.8 of a step: with steps of 100 ms
    // the song moves 80 ms. The song is paused first and the vocals follow it afterwards.
    if (wheel != 0 && hasSong) {
        pauseSong();
        if (!mouseQuant) setSongTime(songTime() - wheel * Conductor::stepCrochet * 0.8);
        else snappedMove(wheel < 0);
        syncVocals();
    }
    if ((pressed(FlxKey::W) || pressed(FlxKey::S)) && hasSong) {
        pauseSong();
        // CONTROL wins over SHIFT when both are held. The base speed is 700 ms of song per second,
        // so a frame of 0.01 s moves 7 ms, 1.75 with CONTROL and 28 with SHIFT.
        double f = pressed(FlxKey::CONTROL) ? 0.25 : pressed(FlxKey::SHIFT) ? 4 : 1;
        double amount = 700 * FlxG::elapsed * f;
        setSongTime(pressed(FlxKey::W) ? songTime() - amount : songTime() + amount);
        syncVocals();
    }
    bool upDown = justPressed(FlxKey::UP) || justPressed(FlxKey::DOWN);
    // In vortex mode the same two keys go to vortexMove() below instead, so a press never moves
    // the song twice.
    if (upDown && !vortex && hasSong) {
        pauseSong();
        // Comes before snappedMove(), which starts from curDecBeat.
        updateCurStep();
        snappedMove(!pressed(FlxKey::UP));
    }
    if (justPressed(FlxKey::RIGHT)) {
        // curQuant and quantization change together: the first is the index, the second the value
        // the snapping uses. Both directions wrap around the list.
        curQuant += 1;
        if (curQuant > quantizations->length() - 1) curQuant = 0;
        quantization = quantizations->at(curQuant);
    }
    if (justPressed(FlxKey::LEFT)) {
        curQuant -= 1;
        if (curQuant < 0) curQuant = quantizations->length() - 1;
        quantization = quantizations->at(curQuant);
    }
    if (quant && quant->animation) quant->animation->play("q", true, false, curQuant);

    if (vortex) {
        int style = pressed(FlxKey::SHIFT) ? 3 : currentType;
        // Counts on the digit key codes being consecutive: k = 3 is the key 3 and writes to lane
        // 2.
        for (int k = 1; k <= 8; ++k)
            if (justPressed(FlxKey::ZERO + k)) doANoteThing(Conductor::songPosition, k - 1, style);
        if (upDown) vortexMove(!pressed(FlxKey::UP));
    }

    int n = pressed(FlxKey::SHIFT) ? 4 : 1;
    if (justPressed(FlxKey::D)) changeSection(curSec + n);
    if (justPressed(FlxKey::A)) {
        // On the first section A wraps to the last one, whatever SHIFT says.
        if (curSec <= 0) changeSection(_song.get("notes").length() - 1);
        else changeSection(curSec - n);
    }
    return false;
}

// Moves the song to the neighbouring snap line. Quantization 16 gives 4 lines per beat, 0.25 beat
// apart: from a snapped beat of 2.25, forward leads to 2.5 and back to 2.0. The result of
// beatToSeconds() goes in as milliseconds, despite its name.
void ChartingState::snappedMove(bool forward) {
    if (!silentSong_ && !SoundFrontEnd::currentMusic()) return;
    double snap = quantization / 4.0;
    double onSnap = CoolUtil::quantize(curDecBeat, snap);
    double target = forward ? onSnap + 1 / snap : onSnap - 1 / snap;
    setSongTime(Conductor::beatToSeconds(target));
}

// Finds the same target as snappedMove() but glides there in 0.1 s, and stretches the selected
// note when its lane's digit key is held down.
void ChartingState::vortexMove(bool forward) {
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    if (!m && !silentSong_) return;
    pauseSong();
    updateCurStep();
    double snap = quantization / 4.0;
    double onSnap = CoolUtil::quantize(curDecBeat, snap);
    double target = forward ? onSnap + 1 / snap : onSnap - 1 / snap;
    double t = Conductor::beatToSeconds(target);
    TweenOptions opts;
    opts.ease = EaseFunction(FlxEase::circOut);
    if (silentSong_) {
        // The tween holds the screen only for its 0.1 s.
        Ref<ChartingState> self(this);
        FlxTween::num(songTime(), t, 0.1, opts, [self](double v) {
            // Checked on each tween step: if the song has stopped being silent meanwhile, the
            // tween must not move the real music.
            if (self->silentSong_) self->setSongTime(v);
        });
    } else {
        // With real music the tween writes the sound's own time property, so no callback is
        // needed.
        auto values = newAnon();
        values->set("time", t);
        FlxTween::tween(Dynamic(m), Dynamic(values), 0.1, opts);
    }
    syncVocals();

    double d = !curSelectedNote.isNull() && !curSelectedNote.at(0).isNull() ? toInt(curSelectedNote.at(0).asFloat())
                                                                            : 0;
    double start = sectionStartTime();
    // The section start cancels out, leaving t minus the note's start. For t = 2000, a note at
    // 1500 and steps of 125 ms, delta is 500 and the sustain becomes 375.
    double delta = (t - start) - (d - start);
    bool anyHeld = false;
    for (int k = 1; k <= 8; ++k) {
        if (!pressed(FlxKey::ZERO + k)) continue;
        anyHeld = true;
        if (isNoteRow(curSelectedNote) && curSelectedNote.at(1).isNumber() &&
            curSelectedNote.at(1).asFloat() == k - 1) {
            // The held note ends one step before t (never before it starts).
            double sustain = std::max(0.0, delta - Conductor::stepCrochet);
            curSelectedNote.asArray()->setDyn(2, sustain);
        }
    }
    // Redraws for any held digit, even when its lane isn't that of the selected note.
    if (anyHeld) {
        updateGrid();
        updateNoteUI();
    }
}

void ChartingState::writeInfoText() {
    if (!bpmTxt) return;
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    std::string info = chartrules::infoText(Conductor::songPosition, m ? m->get_length() : 0, curSec, curDecBeat,
                                            curStep, quantization);
    bpmTxt->set_text(silentSong_ ? info + "\n\nNo instrumental" : info);
}

// Marks the selected note, dims the passed ones and turns the rules' answer into lit strums and
// sounds. Alpha is reset to 1 first, so notes brighten again when the song is moved back.
void ChartingState::notePass(double elapsed) {
    if (!curRenderedNotes) return;
    bool mustHit = shownSection().get("mustHitSection").asBool();
    std::vector<chartrules::PassNote> passed;
    curRenderedNotes->forEachAliveT([&](const Ref<Note>& note) {
        note->set_alpha(1);
        int lane = chartrules::gridLane(note->noteData, note->mustPress, mustHit);
        if (!curSelectedNote.isNull() && curSelectedNote.at(0).asFloat() == note->strumTime) {
            // A row whose slot 2 is null is no note; it matches by time and a negative lane. A
            // note must match in both time and lane, since several notes can share a time.
            bool isNote = !curSelectedNote.at(2).isNull();
            bool selected = (!isNote && lane < 0) ||
                            (isNote && curSelectedNote.at(1).isNumber() && curSelectedNote.at(1).asFloat() == lane);
            if (selected) {
                colorSine += elapsed;
                // Swings between 0.4 and 1.0 with a period of 2 on colorSine: 0.5 gives 1.0 and
                // 1.5 gives 0.4.
                double v = 0.7 + std::sin(M_PI * colorSine) * 0.3;
                note->set_color(FlxColor(chartrules::pulseColor(v)));
            }
        }
        if (note->strumTime <= Conductor::songPosition) {
            note->set_alpha(0.4);
            // Collects all notes up to the position, not just the new ones; chartrules::notePass()
            // also gets the previous position to tell them apart.
            passed.push_back({note->strumTime, note->noteData, note->mustPress, note->sustainLength});
        }
    });
    chartrules::PassResult r = chartrules::notePass(
        passed, Conductor::songPosition, lastConductorPos, songPlaying(), mustHit, playSoundBf && playSoundBf->checked,
        playSoundDad && playSoundDad->checked, _song.get("player1").asString());
    for (const auto& light : r.lights) {
        Ref<StrumNote> strum = strumLineNotes ? strumLineNotes->memberAt(light.lane) : Ref<StrumNote>();
        if (!strum) continue;
        strum->playAnim("confirm", true);
        strum->resetAnim = light.resetAnim;
    }
    for (const auto& name : r.sounds) {
        if (!FlxG::sound) break;
        if (Ref<FlxSound> s = FlxG::sound->play(Dynamic(Paths::sound(name)), 1)) s->set_pan(-0.3);
    }
}

// An unchanged position means the song stands still, so nothing ticks. A missing stepper counts as
// 0.
void ChartingState::metronomeTick() {
    if (!metronome || !metronome->checked || lastConductorPos == Conductor::songPosition) return;
    double bpm = metronomeStepper ? metronomeStepper->value : 0;
    double offset = metronomeOffsetStepper ? metronomeOffsetStepper->value : 0;
    if (chartrules::metronomeTicks(Conductor::songPosition, lastConductorPos, bpm, offset) && FlxG::sound)
        FlxG::sound->play(Dynamic(Paths::sound("Metronome_Tick")), 1);
}

// The test play takes over the tracks: the music is left as it is.
void ChartingState::openTestPlay() {
    // Set before the switch, so later frames of this screen ignore the keys and can't start a
    // second one.
    leaving_ = true;
    LoadingState::loadAndSwitchState(make<EditorPlayState>(sectionStartTime()));
}

void ChartingState::playChart() {
    leaving_ = true;
    if (FlxG::mouse) FlxG::mouse->set_visible(false);
    // The song is handed over through PlaySession, so it must be in place before PlayState is
    // made.
    PlaySession::SONG = _song;
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->stop();
    if (vocals) vocals->stop();
    StageData::loadDirectory(_song);
    LoadingState::loadAndSwitchState(make<PlayState>());
}

// Unlike the other two ways out, it makes handleKeys() return true, which ends the frame in
// update() at once.
void ChartingState::openEditorMenu() {
    leaving_ = true;
    MusicBeatState::switchState(make<MasterEditorMenu>());
    if (FlxG::sound) FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")), 1, true);
    if (FlxG::mouse) FlxG::mouse->set_visible(false);
}
