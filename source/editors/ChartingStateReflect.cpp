// The chart editor's by-name table: its members in declaration order, its
// statics, and the operations scripts may fetch as bound functions.
#include "editors/ChartingState.h"

#include "AttachedSprite.h"
#include "FlxUIDropDownMenuCustom.h"
#include "HealthIcon.h"
#include "Note.h"
#include "StrumNote.h"
#include "editors/AttachedFlxText.h"
#include "play/NoteTypes.h"

#include "flixel/FlxObject.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "lime/media/AudioBuffer.h"
#include "openfl/net/FileReference.h"

// Binds string names to the chart editor's members so that they can be read, written and called by
// name at run time. Instance fields come first, then statics, then methods, and a few methods are
// afterwards marked as restricted for scripts. The entries hold pointers to the real members, so a
// by-name write changes the same state that the tab builders, section tools and save methods use.
// A member that is not listed gets no name from this table.
REFLECT_CLASS(ChartingState, MusicBeatState, "editors.ChartingState") {
    // The compiler checks the member pointer but not the string beside it. When a member is
    // renamed, the string has to be kept or changed deliberately, because by-name callers depend
    // on the string alone.
    c.field("noteTypeIntMap", &ChartingState::noteTypeIntMap);
    c.field("noteTypeMap", &ChartingState::noteTypeMap);
    // The Song tab hands this to the prompt it opens before a chart is replaced or cleared.
    c.field("ignoreWarnings", &ChartingState::ignoreWarnings);
    c.field("undos", &ChartingState::undos);
    c.field("redos", &ChartingState::redos);
    c.field("eventStuff", &ChartingState::eventStuff);
    // Shared by saveLevel, saveEvents and the three save handlers, which all pass it to the file
    // dialog helper.
    c.field("_file", &ChartingState::_file);
    c.field("UI_box", &ChartingState::UI_box);
    c.field("bpmTxt", &ChartingState::bpmTxt);
    c.field("camPos", &ChartingState::camPos);
    c.field("strumLine", &ChartingState::strumLine);
    c.field("quant", &ChartingState::quant);
    c.field("strumLineNotes", &ChartingState::strumLineNotes);
    c.field("curSong", &ChartingState::curSong);
    c.field("amountSteps", &ChartingState::amountSteps);
    c.field("bullshitUI", &ChartingState::bullshitUI);
    c.field("highlight", &ChartingState::highlight);
    c.field("CAM_OFFSET", &ChartingState::CAM_OFFSET);
    c.field("dummyArrow", &ChartingState::dummyArrow);
    c.field("curRenderedSustains", &ChartingState::curRenderedSustains);
    c.field("curRenderedNotes", &ChartingState::curRenderedNotes);
    c.field("curRenderedNoteType", &ChartingState::curRenderedNoteType);
    c.field("nextRenderedSustains", &ChartingState::nextRenderedSustains);
    c.field("nextRenderedNotes", &ChartingState::nextRenderedNotes);
    c.field("gridBG", &ChartingState::gridBG);
    c.field("nextGridBG", &ChartingState::nextGridBG);
    c.field("daquantspot", &ChartingState::daquantspot);
    c.field("curEventSelected", &ChartingState::curEventSelected);
    c.field("curUndoIndex", &ChartingState::curUndoIndex);
    c.field("curRedoIndex", &ChartingState::curRedoIndex);
    // The chart being edited. The tabs look up its keys by name when they need them, so a key
    // changed from outside shows up in the next tool that runs and in the next save.
    c.field("_song", &ChartingState::_song);
    c.field("curSelectedNote", &ChartingState::curSelectedNote);
    c.field("tempBpm", &ChartingState::tempBpm);
    c.field("vocals", &ChartingState::vocals);
    c.field("leftIcon", &ChartingState::leftIcon);
    c.field("rightIcon", &ChartingState::rightIcon);
    c.field("value1InputText", &ChartingState::value1InputText);
    c.field("value2InputText", &ChartingState::value2InputText);
    // reloadAudio sets this from the title box in path form, falling back to the chart's own song
    // name when there is no box. It can therefore differ from the name stored in the chart.
    c.field("currentSongName", &ChartingState::currentSongName);
    c.field("zoomTxt", &ChartingState::zoomTxt);
    c.field("zoomList", &ChartingState::zoomList);
    c.field("curZoom", &ChartingState::curZoom);
    // The tab builders sort their input widgets into this list and the next two: text inputs here,
    // numeric steppers in the second, drop-down menus in the third. A new widget of one of these
    // kinds belongs in the matching list.
    c.field("blockPressWhileTypingOn", &ChartingState::blockPressWhileTypingOn);
    c.field("blockPressWhileTypingOnStepper", &ChartingState::blockPressWhileTypingOnStepper);
    c.field("blockPressWhileScrolling", &ChartingState::blockPressWhileScrolling);
    c.field("waveformSprite", &ChartingState::waveformSprite);
    c.field("gridLayer", &ChartingState::gridLayer);
    c.field("quantizations", &ChartingState::quantizations);
    c.field("text", &ChartingState::text);
    c.field("mouseQuant", &ChartingState::mouseQuant);
    c.field("check_mute_inst", &ChartingState::check_mute_inst);
    c.field("check_vortex", &ChartingState::check_vortex);
    c.field("check_warnings", &ChartingState::check_warnings);
    c.field("playSoundBf", &ChartingState::playSoundBf);
    c.field("playSoundDad", &ChartingState::playSoundDad);
    c.field("UI_songTitle", &ChartingState::UI_songTitle);
    // Typing here does not touch the chart by itself in the Song tab; changeNotes copies the text
    // into "arrowSkin" when its button is pressed.
    c.field("noteSkinInputText", &ChartingState::noteSkinInputText);
    c.field("noteSplashesInputText", &ChartingState::noteSplashesInputText);
    c.field("stageDropDown", &ChartingState::stageDropDown);
    c.field("stepperBeats", &ChartingState::stepperBeats);
    c.field("check_mustHitSection", &ChartingState::check_mustHitSection);
    c.field("check_gfSection", &ChartingState::check_gfSection);
    c.field("check_changeBPM", &ChartingState::check_changeBPM);
    c.field("stepperSectionBPM", &ChartingState::stepperSectionBPM);
    c.field("check_altAnim", &ChartingState::check_altAnim);
    // The section that notesCopied was taken from. pasteSection subtracts it from curSec to find
    // how far to move the rows in time, so the two fields must be changed together.
    c.field("sectionToCopy", &ChartingState::sectionToCopy);
    // A mixed buffer: note rows as they stand in the section, and events as [time, -1, items]. The
    // negative lane is what tells pasteSection that a row is an event.
    c.field("notesCopied", &ChartingState::notesCopied);
    c.field("stepperSusLength", &ChartingState::stepperSusLength);
    c.field("strumTimeInputText", &ChartingState::strumTimeInputText);
    c.field("noteTypeDropDown", &ChartingState::noteTypeDropDown);
    c.field("currentType", &ChartingState::currentType);
    c.field("eventDropDown", &ChartingState::eventDropDown);
    c.field("descText", &ChartingState::descText);
    c.field("selectedEventText", &ChartingState::selectedEventText);
    c.field("metronome", &ChartingState::metronome);
    c.field("mouseScrollingQuant", &ChartingState::mouseScrollingQuant);
    c.field("metronomeStepper", &ChartingState::metronomeStepper);
    c.field("metronomeOffsetStepper", &ChartingState::metronomeOffsetStepper);
    c.field("disableAutoScrolling", &ChartingState::disableAutoScrolling);
    c.field("waveformUseInstrumental", &ChartingState::waveformUseInstrumental);
    c.field("waveformUseVoices", &ChartingState::waveformUseVoices);
    c.field("instVolume", &ChartingState::instVolume);
    c.field("voicesVolume", &ChartingState::voicesVolume);
    c.field("updatedSection", &ChartingState::updatedSection);
    c.field("lastConductorPos", &ChartingState::lastConductorPos);
    c.field("colorSine", &ChartingState::colorSine);
    c.field("lastSecBeats", &ChartingState::lastSecBeats);
    c.field("lastSecBeatsNext", &ChartingState::lastSecBeatsNext);
    c.field("waveformPrinted", &ChartingState::waveformPrinted);
    c.field("wavData", &ChartingState::wavData);

    // Statics belong to the class, so their values outlast a single editor screen and are still
    // there when the next one is created.
    c.staticField("GRID_SIZE", &ChartingState::GRID_SIZE);
    c.staticField("quantization", &ChartingState::quantization);
    c.staticField("curQuant", &ChartingState::curQuant);
    // The one static here whose storage lies outside ChartingState. Binding it directly avoids a
    // second list that would have to be kept in step.
    c.staticField("noteTypeList", &NoteTypes::list);  // the notes' own list
    c.staticField("curSec", &ChartingState::curSec);
    c.staticField("lastSection", &ChartingState::lastSection);
    c.staticField("lastSong", &ChartingState::lastSong);
    c.staticField("vortex", &ChartingState::vortex);
    c.staticField("goToPlayState", &ChartingState::goToPlayState);

    using C = ChartingState;
    c.method("create", &C::create);
    c.method("update", &C::update);
    // A member pointer carries no default arguments, so the values for arguments a by-name caller
    // may omit are repeated in braces. When a default changes in the class declaration, it has to
    // be changed here as well.
    c.method("getEvent", &C::getEvent, {nullptr, nullptr, nullptr});
    c.method("addChartingUI", &C::addChartingUI);
    c.method("addEventsUI", &C::addEventsUI);
    c.method("addNoteUI", &C::addNoteUI);
    c.method("addSectionUI", &C::addSectionUI);
    c.method("addSongUI", &C::addSongUI);
    c.method("addNote", &C::addNote, {nullptr, nullptr, nullptr});
    c.method("addSection", &C::addSection, {4});
    c.method("autosaveSong", &C::autosaveSong);
    c.method("changeEventSelected", &C::changeEventSelected, {0});
    c.method("changeNoteSustain", &C::changeNoteSustain);
    c.method("changeSection", &C::changeSection, {0, true});
    c.method("clearEvents", &C::clearEvents);
    c.method("clearSong", &C::clearSong);
    c.method("deleteNote", &C::deleteNote);
    c.method("doANoteThing", &C::doANoteThing);
    c.method("generateSong", &C::generateSong);
    c.method("generateUI", &C::generateUI);
    c.method("getEventName", &C::getEventName);
    c.method("getNotes", &C::getNotes);
    // Null stands for "no section given", which the Section tab uses for the shown section;
    // copyLastSection passes an index instead.
    c.method("getSectionBeats", &C::getSectionBeats, {nullptr});
    c.method("getStrumTime", &C::getStrumTime, {true});
    c.method("getYfromStrum", &C::getYfromStrum, {true});
    c.method("getYfromStrumNotes", &C::getYfromStrumNotes);
    c.method("loadHealthIconFromCharacter", &C::loadHealthIconFromCharacter);
    c.method("loadJson", &C::loadJson);
    c.method("loadSong", &C::loadSong);
    c.method("onSaveCancel", &C::onSaveCancel);
    c.method("onSaveComplete", &C::onSaveComplete);
    c.method("onSaveError", &C::onSaveError);
    c.method("recalculateSteps", &C::recalculateSteps, {0});
    c.method("redo", &C::redo);
    c.method("reloadGridLayer", &C::reloadGridLayer);
    c.method("resetSection", &C::resetSection, {false});
    c.method("saveEvents", &C::saveEvents);
    c.method("saveLevel", &C::saveLevel);
    // The restrictions refer to methods by the same strings as the entries above, so a renamed
    // entry needs its restriction renamed too. saveLevel and saveEvents are marked for opening the
    // file dialog.
    c.notForScripts("saveLevel", Reach::Programs);  // the file chooser
    c.notForScripts("saveEvents", Reach::Programs);
    // Opens no dialog but overwrites the stored autosave, hence a different kind of reach from the
    // two above.
    c.notForScripts("autosaveSong", Reach::Saves);
    // The argument counts from the shown section: 0 gives its start and 1 the start of the next,
    // which the section tools use as the end.
    c.method("sectionStartTime", &C::sectionStartTime, {0});
    c.method("selectNote", &C::selectNote);
    c.method("setAllLabelsOffset", &C::setAllLabelsOffset);
    c.method("setupNoteData", &C::setupNoteData);
    c.method("setupSusNote", &C::setupSusNote);
    // sortByTime is static, so its address is a plain function pointer with no instance. The
    // lambda takes the instance and ignores it, which gives it the same form as the other methods.
    c.method("sortByTime", [](C&, const Dynamic& a, const Dynamic& b) { return C::sortByTime(a, b); });
    c.method("strumLineUpdateY", &C::strumLineUpdateY);
    c.method("undo", &C::undo);
    c.method("updateGrid", &C::updateGrid);
    c.method("updateHeads", &C::updateHeads);
    c.method("updateNoteUI", &C::updateNoteUI);
    c.method("updateSectionUI", &C::updateSectionUI);
    c.method("updateWaveform", &C::updateWaveform);
    c.method("updateZoom", &C::updateZoom);
    // Defaults go by position, so the null in the middle keeps 1280 lined up with the last
    // argument.
    c.method("waveformData", &C::waveformData, {1, nullptr, 1280});
}
