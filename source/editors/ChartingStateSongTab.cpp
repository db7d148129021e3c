// The Song tab: the song's name, tempo, speed, characters, stage and skins,
// and the file and clearing buttons.
#include "editors/ChartingState.h"

#include "Conductor.h"
#include "CoolUtil.h"
#include "FlxUIDropDownMenuCustom.h"
#include "Paths.h"
#include "PlaySession.h"
#include "Prompt.h"
#include "Song.h"
#include "Std.h"
#include "StringTools.h"
#include "editors/ChartingRules.h"
#include "editors/EditorNotice.h"

#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "flixel/util/FlxSave.h"
#include "sys/FileSystem.h"

#include <unordered_set>

namespace {

bool isFile(std::string_view path) { return Paths::isContentFile(path); }

// The folders a list is gathered from: the mods root, the current mod, the
// base assets, then the global mods.
std::vector<std::string> listFolders(const std::string& sub) {
    // The trailing slash matters: scanFolders joins folder and file name without adding one.
    std::vector<std::string> out{Paths::mods(sub + "/")};
    if (Paths::currentModDirectory.empty() || Paths::isSafeName(Paths::currentModDirectory, false))
        out.push_back(Paths::mods(Paths::currentModDirectory + "/" + sub + "/"));
    out.push_back(Paths::getPreloadPath(sub + "/"));
    // A null list adds nothing. Mod names become part of a path, so names that fail the check are
    // left out, as with the current mod above.
    if (Array<std::string> mods = Paths::getGlobalMods())
        for (const std::string& m : mods->items)
            if (Paths::isSafeName(m, false)) out.push_back(Paths::mods(m + "/" + sub + "/"));
    return out;
}

// Appends the ".json" names of the folders that are not known yet.
void scanFolders(const std::string& sub, bool skipDead, Array<std::string>& list,
                 std::unordered_set<std::string>& known) {
    for (const std::string& folder : listFolders(sub)) {
        // A mod need not have this folder, so missing ones are passed over before the directory is
        // read.
        if (!FileSystem::exists(folder) || !FileSystem::isDirectory(folder)) continue;
        Array<std::string> entries = FileSystem::readDirectory(folder);
        for (const std::string& entry : entries->items) {
            if (FileSystem::isDirectory(folder + entry) || !StringTools::endsWith(entry, ".json")) continue;
            // Drops the five characters of ".json", so "stage.json" gives "stage".
            std::string name = entry.substr(0, entry.size() - 5);
            // Used for the character list, where "-dead" files are not offered; the stage list
            // keeps such names.
            if (skipDead && StringTools::endsWith(name, "-dead")) continue;
            // insert reports false for a name already present, so a name found in several folders
            // is listed once, at its first place.
            if (!known.insert(name).second) continue;
            list->push(name);
        }
    }
}

// Menu ids arrive as text. One that is not a number counts as 0, the first entry, and callers
// still check the range because the list may be empty.
int pickedIndex(const std::string& id) { return Std::parseInt(id).value_or(0); }

Ref<FlxText> label(double x, double y, const std::string& text) { return make<FlxText>(x, y, 0, text); }

}  // namespace

// Builds the tab from the current chart and conductor, then adds the widgets in drawing order. The
// widgets placed relative to others need those to exist first, and the character and stage lists
// must be complete before their menus are made.
void ChartingState::addSongUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_box.get());
    tab->name = "Song";

    UI_songTitle = make<FlxUIInputText>(10, 10, 70, _song.get("song").asString(), 8);
    blockPressWhileTypingOn->push(UI_songTitle);

    checkVoices_ = make<FlxUICheckBox>(10, 25, Dynamic(), Dynamic(), "Has voice track", 100);
    checkVoices_->set_checked(_song.get("needsVoices").asBool());
    // Writes to the chart at once, so no separate step is needed before saving.
    checkVoices_->callback = [this] { chartrules::put(_song, "needsVoices", checkVoices_->checked); };

    auto saveButton = make<FlxButton>(110, 8, "Save", [this] { saveLevel(); });
    auto reloadSong = make<FlxButton>(saveButton->x + 90, saveButton->y, "Reload Audio", [this] { reloadAudio(); });
    auto reloadSongJson = make<FlxButton>(reloadSong->x, saveButton->y + 30, "Reload JSON",
                                          [this] { reloadJsonAsked(); });
    auto loadAutosaveBtn = make<FlxButton>(reloadSongJson->x, reloadSongJson->y + 30, "Load Autosave",
                                           [this] { loadAutosaveAsked(); });
    auto loadEventJson = make<FlxButton>(loadAutosaveBtn->x, loadAutosaveBtn->y + 30, "Load Events",
                                         [this] { loadEvents(); });
    auto saveEventsButton = make<FlxButton>(110, reloadSongJson->y, "Save Events", [this] { saveEvents(); });
    auto clearEventsButton = make<FlxButton>(320, 310, "Clear events", [this] { clearEventsAsked(); });
    clearEventsButton->set_color(FlxColor::RED);
    clearEventsButton->label->set_color(FlxColor::WHITE);
    auto clearNotesButton = make<FlxButton>(320, clearEventsButton->y + 30, "Clear notes",
                                            [this] { clearNotesAsked(); });
    clearNotesButton->set_color(FlxColor::RED);
    clearNotesButton->label->set_color(FlxColor::WHITE);

    // Steps by 1 between 1 and 400 with three decimals. The starting value is replaced by the
    // conductor's tempo on the next line.
    auto stepperBPM = make<FlxUINumericStepper>(10, 70, 1, 1, 1, 400, 3);
    stepperBPM->set_value(Conductor::bpm);
    stepperBPM->name = "song_bpm";
    blockPressWhileTypingOnStepper->push(stepperBPM);

    // Steps by 0.1 between 0.1 and 10, shown with one decimal.
    auto stepperSpeed = make<FlxUINumericStepper>(10, stepperBPM->y + 35, 0.1, 1, 0.1, 10, 1);
    stepperSpeed->set_value(_song.get("speed").asFloat());
    stepperSpeed->name = "song_speed";
    blockPressWhileTypingOnStepper->push(stepperSpeed);

    // Characters: the list file's lines, then the character files not listed yet.
    characters_ = newArray<std::string>();
    std::unordered_set<std::string> known;
    Array<std::string> characterLines = CoolUtil::coolTextFile(FileSystem::withoutLibrary(Paths::txt("characterList")));
    for (const std::string& line : characterLines->items) {
        characters_->push(line);
        known.insert(line);
    }
    scanFolders("characters", true, characters_, known);

    // Stages: the list file's lines once each, then the stage files.
    stages_ = newArray<std::string>();
    // The set is used again for stages. Without clearing it, a stage that shares its name with a
    // character would be dropped.
    known.clear();
    Array<std::string> stageLines = CoolUtil::coolTextFile(FileSystem::withoutLibrary(Paths::txt("stageList")));
    for (const std::string& line : stageLines->items)
        if (known.insert(line).second) stages_->push(line);
    scanFolders("stages", false, stages_, known);
    // Keeps the stage menu from being empty when neither the list file nor the folders give a
    // name.
    if (stages_->length() == 0) stages_->push("stage");

    // Makes one callback for each chart key, so the three character menus share the same lookup.
    // The key is held as a bare pointer, which is sound for string literals because they live as
    // long as the program; a temporary string would not do.
    auto characterPick = [this](const char* field) {
        return [this, field](const std::string& id) {
            int i = pickedIndex(id);
            // The id is a position in characters_, so that list must keep its order once the menus
            // have been built from it.
            if (i < 0 || i >= characters_->length()) return;
            chartrules::put(_song, field, characters_->at(i));
            updateHeads();
        };
    };
    // The second argument makes the ids list positions instead of names, which is what pickedIndex
    // expects to read back.
    auto characterEntries = FlxUIDropDownMenuCustom::makeStrIdLabelArray(characters_, true);
    auto player1DropDown = make<FlxUIDropDownMenuCustom>(10, stepperSpeed->y + 45, characterEntries,
                                                         characterPick("player1"));
    player1DropDown->set_selectedLabel(_song.get("player1"));
    blockPressWhileScrolling->push(player1DropDown);

    auto gfVersionDropDown = make<FlxUIDropDownMenuCustom>(
        player1DropDown->x, player1DropDown->y + 40, FlxUIDropDownMenuCustom::makeStrIdLabelArray(characters_, true),
        characterPick("gfVersion"));
    gfVersionDropDown->set_selectedLabel(_song.get("gfVersion"));
    blockPressWhileScrolling->push(gfVersionDropDown);

    auto player2DropDown = make<FlxUIDropDownMenuCustom>(
        player1DropDown->x, gfVersionDropDown->y + 40, FlxUIDropDownMenuCustom::makeStrIdLabelArray(characters_, true),
        characterPick("player2"));
    player2DropDown->set_selectedLabel(_song.get("player2"));
    blockPressWhileScrolling->push(player2DropDown);

    stageDropDown = make<FlxUIDropDownMenuCustom>(player1DropDown->x + 140, player1DropDown->y,
                                                  FlxUIDropDownMenuCustom::makeStrIdLabelArray(stages_, true),
                                                  [this](const std::string& id) {
                                                      int i = pickedIndex(id);
                                                      if (i < 0 || i >= stages_->length()) return;
                                                      chartrules::put(_song, "stage", stages_->at(i));
                                                  });
    stageDropDown->set_selectedLabel(_song.get("stage"));
    blockPressWhileScrolling->push(stageDropDown);

    Dynamic skin = _song.get("arrowSkin");
    // A chart without a note skin shows an empty box.
    noteSkinInputText = make<FlxUIInputText>(player2DropDown->x, player2DropDown->y + 50, 150,
                                             skin.isNull() ? "" : skin.asString(), 8);
    blockPressWhileTypingOn->push(noteSkinInputText);

    noteSplashesInputText = make<FlxUIInputText>(noteSkinInputText->x, noteSkinInputText->y + 35, 150,
                                                 _song.get("splashSkin").asString(), 8);
    blockPressWhileTypingOn->push(noteSplashesInputText);

    auto reloadNotesButton = make<FlxButton>(noteSplashesInputText->x + 5, noteSplashesInputText->y + 20,
                                             "Change Notes", [this] { changeNotes(); });

    tab->add(UI_songTitle);
    tab->add(checkVoices_);
    tab->add(clearEventsButton);
    tab->add(clearNotesButton);
    tab->add(saveButton);
    tab->add(saveEventsButton);
    tab->add(reloadSong);
    tab->add(reloadSongJson);
    tab->add(loadAutosaveBtn);
    tab->add(loadEventJson);
    tab->add(stepperBPM);
    tab->add(stepperSpeed);
    tab->add(reloadNotesButton);
    tab->add(noteSkinInputText);
    tab->add(noteSplashesInputText);
    tab->add(label(10, 55, "Song BPM:"));
    tab->add(label(110, 55, "Song Offset:"));
    tab->add(label(10, 90, "Song Speed:"));
    tab->add(label(player2DropDown->x, player2DropDown->y - 15, "Opponent:"));
    tab->add(label(gfVersionDropDown->x, gfVersionDropDown->y - 15, "Girlfriend:"));
    tab->add(label(player1DropDown->x, player1DropDown->y - 15, "Boyfriend:"));
    tab->add(label(stageDropDown->x, stageDropDown->y - 15, "Stage:"));
    tab->add(label(noteSkinInputText->x, noteSkinInputText->y - 15, "Note Texture:"));
    tab->add(label(noteSplashesInputText->x, noteSplashesInputText->y - 15, "Note Splashes Texture:"));
    // Group members are drawn in the order they are added, so the menus go in last and an open
    // list covers the widgets beneath it. The three character menus are added from the bottom up,
    // letting a higher menu open over the lower ones.
    tab->add(player2DropDown);
    tab->add(gfVersionDropDown);
    tab->add(player1DropDown);
    tab->add(stageDropDown);

    UI_box->addGroup(tab);
    if (FlxG::camera) FlxG::camera->follow(camPos);
}

// Accepting the prompt does not run the action, it just stores it; closeSubState runs it once the
// prompt has closed. An action that resets the whole screen therefore never runs inside the
// prompt's own callback.
void ChartingState::ask(std::function<void()> action, const std::string& message) {
    // Drops an action left from an earlier prompt, so that declining this one cannot set it off.
    afterPrompt_ = nullptr;
    auto accept = [this, action = std::move(action)] { afterPrompt_ = action; };
    openSubState(make<Prompt>(message, 0, std::move(accept), nullptr, ignoreWarnings));
}

void ChartingState::closeSubState() {
    // The base class closes the prompt first, so the action starts with no substate in the way.
    MusicBeatState::closeSubState();
    if (!afterPrompt_) return;
    // Taken out and cleared before the call. The action may open another prompt that stores an
    // action of its own, and clearing afterwards would wipe that one.
    auto action = std::move(afterPrompt_);
    afterPrompt_ = nullptr;
    action();
}

// Uses the title as typed, even if the chart does not hold it yet. The waveform is updated last,
// after the song has been loaded.
void ChartingState::reloadAudio() {
    currentSongName = Paths::formatToSongPath(UI_songTitle ? UI_songTitle->text : _song.get("song").asString());
    loadSong();
    updateWaveform();
}

void ChartingState::reloadJsonAsked() {
    // The prompt is this screen's overlay: it never outlives it.
    ask([this] { loadJson(StringTools::toLowerCase(_song.get("song").asString())); }, CLEAR_WARNING);
}

void ChartingState::loadAutosaveAsked() {
    Dynamic saved = FlxG::save ? FlxG::save->data.get("autosave") : Dynamic();
    // Nothing has been autosaved, so there is nothing to ask.
    if (saved.isNull()) return;
    Dynamic chart;
    try {
        // Parsing comes before the question. Unusable text is reported at once, and the chart
        // being edited stays as it was.
        chart = Song::parseJSONshit(saved.asString());
        // Text can parse and still not be a chart. Throwing here sends that case through the same
        // message as a parse failure.
        if (!chart.get("notes").asArray()) throw RuntimeError("the chart has no \"notes\" list");
    } catch (const std::exception& e) {
        std::string msg = std::string("The autosave could not be loaded: ") + e.what();
        TRACE(msg);
        EditorNotice::show(msg, true);
        return;
    }
    std::string name = chart.get("song").asString();
    ask(
        [this, chart] {
            // The closure keeps its own hold on the parsed chart, since it runs after this method
            // has returned. The session's song is set before the reset, so the new screen finds
            // the loaded chart there.
            PlaySession::SONG = chart;
            leaving_ = true;
            MusicBeatState::resetState();
        },
        "This action will clear current progress.\n\nLoad the autosave of \"" + name + "\"?");
}

void ChartingState::loadEvents() {
    std::string songName = Paths::formatToSongPath(_song.get("song").asString());
    std::string key = songName + "/events";
    // The events file may lie in the mods or in the base assets. If it is in neither, the method
    // ends here and the current events stay.
    if (!isFile(Paths::modsJson(key)) && !isFile(FileSystem::withoutLibrary(Paths::json(key)))) return;
    Dynamic loaded;
    try {
        // Loads into a local value first, so a file that cannot be read leaves the chart's events
        // alone.
        loaded = Song::loadFromJson("events", songName);
    } catch (const std::exception& e) {
        std::string msg = std::string("Could not load the events: ") + e.what();
        TRACE(msg);
        EditorNotice::show(msg, true);
        return;
    }
    Dynamic events = loaded.get("events");
    clearEvents();
    // A file without an event list gives an empty one, so "events" stays a list for the code that
    // walks it.
    chartrules::put(_song, "events", events.asArray() ? events : Dynamic(newDynArray()));
    // Going to the section already shown refreshes the editor with the new events.
    changeSection(curSec);
}

void ChartingState::clearEventsAsked() {
    ask([this] { clearEvents(); }, CLEAR_WARNING);
}

void ChartingState::clearNotesAsked() {
    ask([this] { clearSong(); }, CLEAR_WARNING);
}

void ChartingState::changeNotes() {
    // An emptied box stores an empty string, not null. The grid is then updated with the new value
    // in place.
    chartrules::put(_song, "arrowSkin", noteSkinInputText ? noteSkinInputText->text : std::string());
    updateGrid();
}
