/*
 * Runs the menu from which the editors are opened. create builds the rows and the folder bar, then
 * calls changeDirectory and changeSelection once with no change to bring label and selection into
 * a valid state. After that update turns key presses into those same two calls, or into a state
 * switch, and restyles the rows from curSelected every frame. The row texts double as keys:
 * openSelected picks the editor by comparing the selected text.
 */
#include "editors/MasterEditorMenu.h"

#include "Alphabet.h"
#include "Character.h"
#include "Controls.h"
#include "Discord.h"
#include "FreeplayState.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "WeekData.h"
#include "editors/CharacterEditorState.h"
#include "editors/ChartingState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "editors/EditorKit.h"
#include "editors/MenuCharacterEditorState.h"
#include "editors/WeekEditorState.h"

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "StringTools.h"

REFLECT_CLASS(MasterEditorMenu, MusicBeatState, "editors.MasterEditorMenu") {
    c.field("options", &MasterEditorMenu::options);
    c.field("grpTexts", &MasterEditorMenu::grpTexts);
    c.field("directories", &MasterEditorMenu::directories);
    c.field("curSelected", &MasterEditorMenu::curSelected);
    c.field("curDirectory", &MasterEditorMenu::curDirectory);
    c.field("directoryTxt", &MasterEditorMenu::directoryTxt);
    c.method("changeSelection", &MasterEditorMenu::changeSelection, {0});
    c.method("changeDirectory", &MasterEditorMenu::changeDirectory, {0});
}

namespace {

// Steps past either end land on the opposite end: with 6 rows, -1 becomes 5 and 6 becomes 0. It is
// not a modulo, so a larger jump past the end also lands on the first or last item. An empty list
// gives 0, which callers must not use as an index without checking the length.
int wrap(int i, int count) {
    if (count <= 0) return 0;
    if (i < 0) return count - 1;
    if (i >= count) return 0;
    return i;
}

}  // namespace

// openSelected compares against these exact texts, so a renamed or added entry needs the matching
// branch there too; otherwise accepting it opens no screen.
const std::vector<std::string>& MasterEditorMenu::entries() {
    static const std::vector<std::string> names{"Week Editor",      "Menu Character Editor",
                                                "Dialogue Editor",  "Dialogue Portrait Editor",
                                                "Character Editor", "Chart Editor"};
    return names;
}

MasterEditorMenu::MasterEditorMenu() {
    options = newArray<std::string>(entries());
    // The null choice goes in first, so the folders appended by create start at index 1.
    directories = newDynArray({Dynamic()});
}

void MasterEditorMenu::create() {
    FlxG::camera->bgColor = FlxColor(0xFF000000);
    DiscordClient::changePresence("Editors Main Menu");

    auto bg = make<FlxSprite>(0, 0, Dynamic(Paths::image("menuDesat")));
    bg->scrollFactor->set(0, 0);
    bg->set_color(FlxColor(0xFF353535));
    add(bg);

    grpTexts = make<FlxTypedGroup<Alphabet>>();
    add(grpTexts);
    for (int i = 0; i < options->length(); ++i) {
        auto row = make<Alphabet>(0, 30 + 70 * i, options->at(i), true);
        row->isMenuItem = true;
        // Row 0 is selected at the start, so the distance from the selection equals the row index
        // here; update recomputes it every frame.
        row->targetY = i;
        grpTexts->add(row);
    }

    // Added after the rows, so the bar and its text are drawn over rows that scroll to the bottom
    // of the screen.
    auto bar = make<FlxSprite>(0, FlxG::height - 42);
    bar->makeGraphic(FlxG::width, 42, FlxColor(0xFF000000));
    bar->set_alpha(0.6);
    add(bar);

    directoryTxt = make<FlxText>(bar->x, bar->y + 4, FlxG::width, "", 32);
    directoryTxt->setFormat(Paths::font("grumb.ttf"), 32, FlxColor::WHITE, "center", FlxTextBorderStyle::NONE);
    directoryTxt->scrollFactor->set(0, 0);
    add(directoryTxt);

    // The list may come back null, in which case the null choice remains the only one.
    if (Array<std::string> mods = Paths::getModDirectories())
        for (const std::string& folder : mods->items) directories->push(folder);
    // Starts on the folder that is already current, so coming back to this menu keeps the earlier
    // choice. If it is not in the list, curDirectory stays 0.
    for (int i = 0; i < directories->length(); ++i) {
        const Dynamic& d = directories->at(i);
        if (d.isString() && d.asString() == Paths::currentModDirectory) {
            curDirectory = i;
            break;
        }
    }
    // Has to come after directoryTxt exists and directories is filled, since it writes the label
    // from the chosen element. The change of 0 keeps the index found above.
    changeDirectory();
    changeSelection();

    if (FlxG::mouse) FlxG::mouse->set_visible(false);
    MusicBeatState::create();
}

void MasterEditorMenu::update(double elapsed) {
    Ref<Controls> controls = get_controls();
    // Selection keys are handled before Accept, so a press of Down and Accept in the same frame
    // opens the newly selected row.
    if (controls && !leaving_) {
        if (controls->get_UI_UP_P()) changeSelection(-1);
        if (controls->get_UI_DOWN_P()) changeSelection(1);
        if (controls->get_UI_LEFT_P()) changeDirectory(-1);
        if (controls->get_UI_RIGHT_P()) changeDirectory(1);
        bool back = controls->get_BACK(), accept = controls->get_ACCEPT();
        if (back) MusicBeatState::switchState(make<MainMenuState>());
        if (accept) openSelected();
        // A screen on its way out takes no more keys.
        if (back || accept) leaving_ = true;
    }

    if (grpTexts)
        for (int k = 0; k < grpTexts->get_length(); ++k) {
            Ref<Alphabet> row = grpTexts->memberAt(k);
            if (!row) continue;
            // targetY is the signed distance from the selection: with curSelected 2, row 0 gets
            // -2, row 2 gets 0 and full opacity, and row 3 gets 1. This runs even while leaving,
            // so the rows keep their look during the switch.
            row->targetY = k - curSelected;
            row->set_alpha(row->targetY == 0 ? 1 : 0.6);
        }
    MusicBeatState::update(elapsed);
}

// An index outside options becomes an empty text that matches no branch. Silencing the music and
// destroying the freeplay vocals happen after the branches, whichever one was taken.
void MasterEditorMenu::openSelected() {
    const std::string entry = curSelected >= 0 && curSelected < options->length() ? options->at(curSelected) : "";
    if (entry == "Week Editor") {
        MusicBeatState::switchState(make<WeekEditorState>());
    } else if (entry == "Menu Character Editor") {
        MusicBeatState::switchState(make<MenuCharacterEditorState>());
    } else if (entry == "Dialogue Editor") {
        LoadingState::loadAndSwitchState(make<DialogueEditorState>(), false);
    } else if (entry == "Dialogue Portrait Editor") {
        LoadingState::loadAndSwitchState(make<DialogueCharacterEditorState>(), false);
    } else if (entry == "Character Editor") {
        LoadingState::loadAndSwitchState(make<CharacterEditorState>(Dynamic(Character::DEFAULT_CHARACTER), false),
                                         false);
    } else if (entry == "Chart Editor") {
        LoadingState::loadAndSwitchState(make<ChartingState>(), false);
    }
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->set_volume(0);
    FreeplayState::destroyFreeplayVocals();
}

void MasterEditorMenu::changeSelection(int change) {
    editorkit::playSound("scrollMenu", 0.4);
    curSelected = wrap(curSelected + change, options->length());
}

void MasterEditorMenu::changeDirectory(int change) {
    editorkit::playSound("scrollMenu", 0.4);
    curDirectory = wrap(curDirectory + change, directories->length());
    // Must run before the assignment below, so that the chosen folder is the value that remains.
    // For the null choice nothing is assigned here, and the state this call leaves stands.
    WeekData::setDirectoryFromWeek();
    Dynamic chosen = directories->length() > 0 ? directories->at(curDirectory) : Dynamic();
    std::string text;
    if (chosen.isNull() || !chosen.isString() || chosen.asString().empty()) {
        text = "< No Mod Directory Loaded >";
    } else {
        Paths::currentModDirectory = chosen.asString();
        text = "< Loaded Mod Directory: " + chosen.asString() + " >";
    }
    if (directoryTxt) directoryTxt->set_text(StringTools::toUpperCase(text));
}
