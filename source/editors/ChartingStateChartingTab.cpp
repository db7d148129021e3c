// The Charting tab (the editor's options, kept in the main save) and the
// widget events of every tab.
#include "editors/ChartingState.h"

#include "Conductor.h"
#include "Std.h"
#include "editors/ChartingRules.h"

#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxSave.h"

#include <cmath>

using chartrules::isNoteRow;

namespace {

// Connects the editor's widgets to two stores: the save data for editor options, and the chart for
// song content. addChartingUI seeds its option boxes from the save, and each box's callback writes
// the option back and updates the member or display that depends on it. Events from widgets arrive
// in getEvent, which identifies check boxes by label, steppers by name and text fields by pointer,
// then edits the shown section, the song or the selected row. An edit comes before the tempo map,
// grid or icon refresh that reads it, and that order must be kept.
Dynamic saveData() { return FlxG::save ? FlxG::save->data : Dynamic(); }

// An option key: false when absent.
bool option(const char* key) { return saveData().get(key).asBool(); }
// Writes false only where the key is null, so a stored true survives. Nothing is flushed here; the
// default reaches the disk with the next flush.
void defaultOption(const char* key) {
    Dynamic data = saveData();
    if (data.isObject() && data.get(key).isNull()) data.set(key, false);
}
// Options reach the disk at once.
void setOption(const char* key, bool value) {
    Dynamic data = saveData();
    // This test also covers the flush below: data can only be an object when FlxG::save is set, so
    // the pointer is not null by then.
    if (!data.isObject()) return;
    data.set(key, value);
    FlxG::save->flush();
}

// The two empty Dynamics take the places of the box and check mark graphics, which leaves the
// widget to its defaults. The width applies to the label.
Ref<FlxUICheckBox> box(double x, double y, const std::string& label, int width = 100) {
    return make<FlxUICheckBox>(x, y, Dynamic(), Dynamic(), label, width);
}

}  // namespace

// Needs UI_box and _song, and runs after loadSong so that the volume steppers can read the live
// tracks. Each box gets its state before its callback is assigned, so setting up the tab cannot
// run a callback.
void ChartingState::addChartingUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_box.get());
    tab->name = "Charting";

    defaultOption("chart_waveformInst");
    defaultOption("chart_waveformVoices");

    waveformUseInstrumental = box(10, 90, "Waveform for Instrumental");
    waveformUseInstrumental->set_checked(option("chart_waveformInst"));
    // The two waveform options exclude each other. With voices on, a click here stores voices
    // false and instrumental true; a second click leaves both false. Both options are stored
    // before updateWaveform runs. The lambda reads waveformUseVoices when clicked, so it does not
    // matter that the box is created further down.
    waveformUseInstrumental->callback = [this] {
        waveformUseVoices->set_checked(false);
        setOption("chart_waveformVoices", false);
        setOption("chart_waveformInst", waveformUseInstrumental->checked);
        updateWaveform();
    };

    waveformUseVoices = box(waveformUseInstrumental->x + 120, waveformUseInstrumental->y, "Waveform for Voices");
    waveformUseVoices->set_checked(option("chart_waveformVoices"));
    waveformUseVoices->callback = [this] {
        waveformUseInstrumental->set_checked(false);
        setOption("chart_waveformInst", false);
        setOption("chart_waveformVoices", waveformUseVoices->checked);
        updateWaveform();
    };

    check_mute_inst = box(10, 310, "Mute Instrumental (in editor)");
    // The two mute boxes start unticked whenever the tab is built and, unlike the options, are not
    // written to the save.
    check_mute_inst->set_checked(false);
    check_mute_inst->callback = [this] {
        // Muting works through the volume rather than a pause, so the track keeps advancing in
        // time with the editor.
        if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->set_volume(check_mute_inst->checked ? 0 : 1);
    };

    mouseScrollingQuant = box(10, 200, "Mouse Scrolling Quantization");
    defaultOption("mouseScrollingQuant");
    mouseScrollingQuant->set_checked(option("mouseScrollingQuant"));
    mouseScrollingQuant->callback = [this] {
        setOption("mouseScrollingQuant", mouseScrollingQuant->checked);
        // Read back from the save instead of from the box, so the member follows what was really
        // stored. The vortex and warning callbacks do the same.
        mouseQuant = option("mouseScrollingQuant");
    };
    mouseQuant = option("mouseScrollingQuant");

    check_vortex = box(10, 160, "Vortex Editor (BETA)");
    defaultOption("chart_vortex");
    check_vortex->set_checked(option("chart_vortex"));
    check_vortex->callback = [this] {
        setOption("chart_vortex", check_vortex->checked);
        // Must be set before reloadGridLayer, so that the rebuild runs with the new value.
        vortex = option("chart_vortex");
        reloadGridLayer();
    };

    check_warnings = box(10, 120, "Ignore Progress Warnings");
    defaultOption("ignoreWarnings");
    check_warnings->set_checked(option("ignoreWarnings"));
    check_warnings->callback = [this] {
        setOption("ignoreWarnings", check_warnings->checked);
        ignoreWarnings = option("ignoreWarnings");
    };

    checkMuteVocals_ = box(check_mute_inst->x + 120, check_mute_inst->y, "Mute Vocals (in editor)");
    checkMuteVocals_->set_checked(false);
    checkMuteVocals_->callback = [this] {
        if (vocals) vocals->set_volume(checkMuteVocals_->checked ? 0 : 1);
    };

    playSoundBf = box(check_mute_inst->x, checkMuteVocals_->y + 30, "Play Sound (Boyfriend notes)");
    defaultOption("chart_playSoundBf");
    playSoundBf->set_checked(option("chart_playSoundBf"));
    // Only stores the option. No member is refreshed here, so code that wants the setting has to
    // read it from the box or the save.
    playSoundBf->callback = [this] { setOption("chart_playSoundBf", playSoundBf->checked); };

    playSoundDad = box(check_mute_inst->x + 120, playSoundBf->y, "Play Sound (Opponent notes)");
    defaultOption("chart_playSoundDad");
    playSoundDad->set_checked(option("chart_playSoundDad"));
    playSoundDad->callback = [this] { setOption("chart_playSoundDad", playSoundDad->checked); };

    metronome = box(10, 15, "Metronome Enabled");
    defaultOption("chart_metronome");
    metronome->set_checked(option("chart_metronome"));
    metronome->callback = [this] { setOption("chart_metronome", metronome->checked); };

    // Starts at the song's tempo, moves in steps of 5 and stays within 1 to 1500. It is given no
    // name, and getEvent matches steppers by name, so changing it does not write to the chart.
    metronomeStepper = make<FlxUINumericStepper>(15, 55, 5, _song.get("bpm").asFloat(), 1, 1500, 1);
    metronomeOffsetStepper = make<FlxUINumericStepper>(metronomeStepper->x + 100, metronomeStepper->y, 25, 0, 0, 1000,
                                                       1);
    blockPressWhileTypingOnStepper->push(metronomeStepper);
    blockPressWhileTypingOnStepper->push(metronomeOffsetStepper);

    disableAutoScrolling = box(metronome->x + 120, metronome->y, "Disable Autoscroll (Not Recommended)", 120);
    defaultOption("chart_noAutoScroll");
    disableAutoScrolling->set_checked(option("chart_noAutoScroll"));
    disableAutoScrolling->callback = [this] { setOption("chart_noAutoScroll", disableAutoScrolling->checked); };

    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    instVolume = make<FlxUINumericStepper>(metronomeStepper->x, 270, 0.1, 1, 0, 1, 1);
    // Replaces the constructor's 1 with the real volume. When the screen opens, generateSong has
    // started the music at 0.6 without a stepper to consult, so this shows 0.6.
    instVolume->set_value(m ? m->volume : 1);
    // getEvent finds the stepper by this exact string; a rename has to be made in both places.
    instVolume->name = "inst_volume";
    blockPressWhileTypingOnStepper->push(instVolume);

    voicesVolume = make<FlxUINumericStepper>(instVolume->x + 100, instVolume->y, 0.1, 1, 0, 1, 1);
    voicesVolume->set_value(vocals ? vocals->volume : 1);
    voicesVolume->name = "voices_volume";
    blockPressWhileTypingOnStepper->push(voicesVolume);

    tab->add(make<FlxText>(metronomeStepper->x, metronomeStepper->y - 15, 0, "BPM:"));
    tab->add(make<FlxText>(metronomeOffsetStepper->x, metronomeOffsetStepper->y - 15, 0, "Offset (ms):"));
    tab->add(make<FlxText>(instVolume->x, instVolume->y - 15, 0, "Inst Volume"));
    tab->add(make<FlxText>(voicesVolume->x, voicesVolume->y - 15, 0, "Voices Volume"));
    tab->add(metronome);
    tab->add(disableAutoScrolling);
    tab->add(metronomeStepper);
    tab->add(metronomeOffsetStepper);
    tab->add(waveformUseInstrumental);
    tab->add(waveformUseVoices);
    tab->add(instVolume);
    tab->add(voicesVolume);
    tab->add(check_mute_inst);
    tab->add(checkMuteVocals_);
    tab->add(check_vortex);
    tab->add(mouseScrollingQuant);
    tab->add(check_warnings);
    tab->add(playSoundBf);
    tab->add(playSoundDad);
    UI_box->addGroup(tab);
}

void ChartingState::getEvent(const std::string& id, const Dynamic& sender, const Dynamic&, const Dynamic&) {
    Dynamic sec = shownSection();
    if (id == FlxUICheckBox::CLICK_EVENT) {
        auto* check = sender.as<FlxUICheckBox>();
        if (!check) return;
        std::string label = check->get_text();
        // The visible label is the key here, so rewording it where the box is made disconnects the
        // branch. Boxes of the Charting tab match none of these labels and act through their
        // callbacks.
        if (label == "Must hit section") {
            chartrules::put(sec, "mustHitSection", check->checked);
            updateGrid();
            updateHeads();
        } else if (label == "GF section") {
            chartrules::put(sec, "gfSection", check->checked);
            updateGrid();
            updateHeads();
        } else if (label == "Change BPM") {
            chartrules::put(sec, "changeBPM", check->checked);
            Conductor::mapBPMChanges(_song);
        } else if (label == "Alt Animation") {
            chartrules::put(sec, "altAnim", check->checked);
        }
    } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
        auto* stepper = sender.as<FlxUINumericStepper>();
        if (!stepper) return;
        const std::string& name = stepper->name;
        double v = stepper->value;
        if (name == "section_beats") {
            chartrules::put(sec, "sectionBeats", v);
            // Runs after the write because the map is built from the song, which has to hold the
            // new beat count by then.
            Conductor::mapBPMChanges(_song);
            reloadGridLayer();
        } else if (name == "song_speed") {
            chartrules::put(_song, "speed", v);
        } else if (name == "song_bpm") {
            tempBpm = v;
            // The chart takes the tempo now, so the tempo map is built from it.
            chartrules::put(_song, "bpm", v);
            Conductor::mapBPMChanges(_song);
            Conductor::changeBPM(v);
        } else if (name == "note_susLength") {
            // Slot 2 holds a note's sustain length and is null in an event row. Without this test
            // a number written there would make an event look like a note to the null check used
            // for text fields below.
            if (isNoteRow(curSelectedNote)) {
                curSelectedNote.asArray()->setDyn(2, v);
                updateGrid();
            } else {
                // With no note selected there is no length to edit, so the stepper goes back to 0.
                stepper->set_value(0);
            }
        } else if (name == "section_bpm") {
            chartrules::put(sec, "bpm", v);
            Conductor::mapBPMChanges(_song);
            updateGrid();
        } else if (name == "inst_volume") {
            if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->set_volume(v);
        } else if (name == "voices_volume") {
            if (vocals) vocals->set_volume(v);
        }
    } else if (id == FlxUIInputText::CHANGE_EVENT) {
        auto* field = sender.as<FlxUIInputText>();
        if (!field) return;
        // An event row keeps its list of items in slot 1 and has null in slot 2. The value fields
        // may only write when this holds, because slot 1 of a note is not such a list.
        bool event = curSelectedNote.asArray() && curSelectedNote.at(2).isNull();
        if (field == noteSplashesInputText.get()) {
            chartrules::put(_song, "splashSkin", field->text);
        } else if (field == value1InputText.get() || field == value2InputText.get()) {
            if (event) {
                if (ArrayBase* item = curSelectedNote.at(1).at(curEventSelected).asArray()) {
                    // Slots 1 and 2 of the item are its two values. With curEventSelected 0,
                    // typing x into the first field turns [[a, b, c]] into [[a, x, c]].
                    item->setDyn(field == value1InputText.get() ? 1 : 2, field->text);
                    updateGrid();
                }
            }
        } else if (field == strumTimeInputText.get()) {
            if (ArrayBase* row = curSelectedNote.asArray()) {
                double t = Std::parseFloat(field->text);
                // Slot 0 is the time in notes and events alike, so no row test is needed. Text
                // that is not a number, such as an empty field, parses to NaN and is stored as 0,
                // since NaN fails every ordering comparison.
                row->setDyn(0, std::isnan(t) ? 0.0 : t);
                updateGrid();
            }
        }
    }
}
