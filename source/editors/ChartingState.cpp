// The editor's tables, statics and construction, and its small by-name members.
#include "editors/ChartingState.h"

#include "Note.h"
#include "PlaySession.h"
#include "StrumNote.h"
#include "editors/AttachedFlxText.h"
#include "editors/ChartingRules.h"

#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "openfl/net/FileReference.h"

int ChartingState::GRID_SIZE = 40;
// This matches the next value: entry 3 of the quantizations list built in the constructor is 16.
// Changing one default without the other would start the editor with an index that disagrees with
// its snap.
int ChartingState::quantization = 16;
int ChartingState::curQuant = 3;
int ChartingState::curSec = 0;
int ChartingState::lastSection = 0;
std::string ChartingState::lastSong = "";
bool ChartingState::vortex = false;
bool ChartingState::goToPlayState = false;

const char* const ChartingState::HELP_TEXT =
    "W/S or Mouse Wheel - Change Conductor's strum time\n\t\t\nA/D - Go to the previous/next section\n\t\t\n"
    "Left/Right - Change Snap\n\t\t\nUp/Down - Change Conductor's Strum Time with Snapping\n\t\t\n"
    "Hold Shift to move 4x faster\n\t\t\nHold Control and click on an arrow to select it\n\t\t\n"
    "Z/X - Zoom in/out\n\t\t\n\n\t\t\nEsc - Test your chart inside Chart Editor\n\t\t\n"
    "Enter - Play your chart\n\t\t\nQ/E - Decrease/Increase Note Sustain Length\n\t\t\nSpace - Stop/Resume song";

const char* const ChartingState::CLEAR_WARNING = "This action will clear current progress.\n\nProceed?";

namespace {

// Builds new lists on each call from the constant table, so entries pushed onto one screen's
// eventStuff do not reach the next screen's. Each row is a pair: the event name first, then the
// description.
Array<Array<std::string>> builtInEvents() {
    static const char* const table[][2] = {
        {"", "Nothing. Yep, that's right."},
        {"Dadbattle Spotlight", "Used in Dad Battle,\nValue 1: 0/1 = ON/OFF,\n2 = Target Dad\n3 = Target BF"},
        {"Hey!",
         "Plays the \"Hey!\" animation from Bopeebo,\nValue 1: BF = Only Boyfriend, GF = Only Girlfriend,\n"
         "Something else = Both.\nValue 2: Custom animation duration,\nleave it blank for 0.6s"},
        {"Set GF Speed",
         "Sets GF head bopping speed,\nValue 1: 1 = Normal speed,\n2 = 1/2 speed, 4 = 1/4 speed etc.\n"
         "Used on Fresh during the beatbox parts.\n\nWarning: Value must be integer!"},
        {"Philly Glow",
         "Exclusive to Week 3\nValue 1: 0/1/2 = OFF/ON/Reset Gradient\n \nNo, i won't add it to other weeks."},
        {"Kill Henchmen", "For Mom's songs, don't use this please, i love them :("},
        {"Add Camera Zoom",
         "Used on MILF on that one \"hard\" part\nValue 1: Camera zoom add (Default: 0.015)\n"
         "Value 2: UI zoom add (Default: 0.03)\nLeave the values blank if you want to use Default."},
        {"BG Freaks Expression", "Should be used only in \"school\" Stage!"},
        {"Trigger BG Ghouls", "Should be used only in \"schoolEvil\" Stage!"},
        {"Play Animation",
         "Plays an animation on a Character,\nonce the animation is completed,\nthe animation changes to Idle\n\n"
         "Value 1: Animation to play.\nValue 2: Character (Dad, BF, GF)"},
        {"Camera Follow Pos",
         "Value 1: X\nValue 2: Y\n\nThe camera won't change the follow point\nafter using this, for getting it back\n"
         "to normal, leave both values blank."},
        {"Alt Idle Animation",
         "Sets a specified suffix after the idle animation name.\nYou can use this to trigger 'idle-alt' if you set\n"
         "Value 2 to -alt\n\nValue 1: Character to set (Dad, BF or GF)\nValue 2: New suffix (Leave it blank to "
         "disable)"},
        {"Screen Shake",
         "Value 1: Camera shake\nValue 2: HUD shake\n\nEvery value works as the following example: \"1, 0.05\".\n"
         "The first number (1) is the duration.\nThe second number (0.05) is the intensity."},
        {"Change Character", "Value 1: Character to change (Dad, BF, GF)\nValue 2: New character's name"},
        {"Change Scroll Speed",
         "Value 1: Scroll Speed Multiplier (1 is default)\nValue 2: Time it takes to change fully in seconds."},
        {"Set Property", "Value 1: Variable name\nValue 2: New value"},
    };
    auto out = newArray<Array<std::string>>();
    // Both columns are copied into strings here, so a new built-in event needs only a row in the
    // table, and rows keep the table's order.
    for (const auto& e : table) out->push(newArray<std::string>({e[0], e[1]}));
    return out;
}

}  // namespace

ChartingState::ChartingState(const Dynamic& transIn, const Dynamic& transOut) : MusicBeatState(transIn, transOut) {
    eventStuff = builtInEvents();
    // curZoom starts at 2, which is the entry 1 here, so inserting a value before it would change
    // the initial zoom. zoomLabel writes 0.25 as "4 / 1" and 24 as "1 / 24".
    zoomList = newArray<double>({0.25, 0.5, 1, 2, 3, 4, 6, 8, 12, 16, 24});
    // Rows per four beats, as snappedBeat reads them: 4 moves a whole beat at a time, 16 a quarter
    // of a beat and 192 a 48th.
    quantizations = newArray<int>({4, 8, 12, 16, 20, 24, 32, 48, 64, 96, 192});
    wavData = chartrules::newSlices();
}

ChartingState::~ChartingState() = default;

// Looked up afresh on each call, so the result follows curSec and edits to the song's section
// list.
Dynamic ChartingState::shownSection() const { return _song.get("notes").at(curSec); }

// Empties the group and leaves one blank text in it, 20 pixels in from the corner of the tab box.
// Without a group it does nothing.
void ChartingState::generateUI() {
    if (!bullshitUI) return;
    while (bullshitUI->get_length() > 0) {
        Ref<FlxBasic> m = bullshitUI->members->at(0);
        // The second argument asks flixel to splice the member out. Without it the slot would stay
        // as a null entry, the length would not shrink and the loop would not finish by emptying
        // the group.
        bullshitUI->remove(m, true);
        // Removing a null member may leave the length unchanged, so the loop stops rather than
        // risk meeting the same slot forever.
        if (!m) break;
    }
    // Without a tab box the corner counts as 0, 0 and the text lands at 20, 20.
    double bx = UI_box ? UI_box->x : 0, by = UI_box ? UI_box->y : 0;
    bullshitUI->add(make<FlxText>(bx + 20, by + 20, 0, ""));
}

void ChartingState::undo() {
    if (undos && undos->length() > 0) undos->pop();
}

void ChartingState::redo() {}

// Orders chart rows by their element 0, the time. The times are compared directly because an int
// made from their difference would lose fractions: 1000.2 and 1000.6 would look equal. Rows at the
// same time return 0, so their relative order is left to the sort that calls this.
int ChartingState::sortByTime(const Dynamic& a, const Dynamic& b) {
    double ta = a.at(0).asFloat(), tb = b.at(0).asFloat();
    if (ta < tb) return -1;
    if (ta > tb) return 1;
    return 0;
}

void ChartingState::destroy() {
    // The drawn notes go first, while the state's groups are still intact; the base destroy then
    // tears down the state's members.
    clearRendered();
    _file = nullptr;
    MusicBeatState::destroy();
}
