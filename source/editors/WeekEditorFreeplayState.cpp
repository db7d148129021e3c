/*
 * Shows one week record as a freeplay list and writes icon, colour and visibility edits straight
 * back into it. create() makes a row and an icon for each song and then the edit box, after which
 * changeSelection() fills the icon field and colour steppers from the selected entry. Edits run
 * the other way, through getEvent() and updateBG(), with selectedSong() deciding whether there is
 * an entry to write to. A loaded week arrives in WeekEditorState::loadedWeek, which update()
 * polls, and the Story Mode button passes the edited record on.
 */
#include "editors/WeekEditorFreeplayState.h"

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "Controls.h"
#include "HealthIcon.h"
#include "Paths.h"
#include "WeekData.h"
#include "editors/EditorKit.h"
#include "editors/EditorRules.h"
#include "editors/WeekEditorState.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUITypedButton.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "lime/system/Clipboard.h"

#include <algorithm>

REFLECT_CLASS(WeekEditorFreeplayState, MusicBeatState, "editors.WeekEditorFreeplayState") {
    using C = WeekEditorFreeplayState;
    c.field("weekFile", &C::weekFile);
    c.field("bg", &C::bg);
    c.field("grpSongs", &C::grpSongs);
    c.field("iconArray", &C::iconArray);
    c.field("curSelected", &C::curSelected);
    c.field("UI_box", &C::UI_box);
    c.field("bgColorStepperR", &C::bgColorStepperR);
    c.field("bgColorStepperG", &C::bgColorStepperG);
    c.field("bgColorStepperB", &C::bgColorStepperB);
    c.field("iconInputText", &C::iconInputText);
    c.method("addEditorBox", &C::addEditorBox);
    c.method("addFreeplayUI", &C::addFreeplayUI);
    // A member pointer carries no default arguments, so the header's default of 0 is repeated here
    // for reflected calls.
    c.method("changeSelection", &C::changeSelection, {0});
    c.method("updateBG", &C::updateBG);
    c.ctor<Dynamic>({Dynamic()});
}

namespace {

// Record fields come from files and may have another type; a non-string reads as empty text.
std::string text(const Dynamic& v) { return v.isString() ? v.str() : std::string(); }

// The icon a song names, when its key may be looked up; else the default face.
std::string iconName(const Dynamic& name) {
    // The check is made on the full key, "images/icons/dad" for the name "dad", while the bare
    // name is returned.
    std::string n = text(name);
    return editorkit::checkedKey("images/icons/" + n) ? n : std::string("face");
}

}  // namespace

WeekEditorFreeplayState::WeekEditorFreeplayState(const Dynamic& week) {
    weekFile = WeekData::createWeekFile();
    if (!week.isNull()) weekFile = week;
}

WeekEditorFreeplayState::~WeekEditorFreeplayState() = default;

// An empty list or an entry that is not an array comes out as null, which the callers test before
// they write.
Dynamic WeekEditorFreeplayState::selectedSong() const {
    Dynamic s = weekFile.get("songs").at(curSelected);
    return s.isArray() ? s : Dynamic();
}

void WeekEditorFreeplayState::create() {
    bg = make<FlxSprite>(0, 0, Dynamic(Paths::image("menuDesat")));
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    bg->set_color(FlxColor::WHITE);
    add(bg);

    grpSongs = make<FlxTypedGroup<Alphabet>>();
    add(grpSongs);

    Dynamic songs = weekFile.get("songs");
    for (int i = 0; i < songs.length(); ++i) {
        Dynamic song = songs.at(i);
        // Rows start at y 30, 100, 170 and so on. A malformed entry still gets a blank row, so
        // that row, icon and song indexes stay equal.
        auto row = make<Alphabet>(0, 70 * i + 30, song.isArray() ? text(song.at(0)) : std::string(), true);
        row->isMenuItem = true;
        row->targetY = i;
        grpSongs->add(row);

        // The icon goes into iconArray for lookup by song index and into the state for drawing.
        auto icon = make<HealthIcon>(iconName(song.at(1)), false);
        icon->sprTracker = row;
        iconArray->push(icon);
        add(icon);
    }

    // The box must exist before changeSelection() runs, because that call writes to the icon field
    // and the steppers.
    addEditorBox();
    changeSelection();
    MusicBeatState::create();
}

void WeekEditorFreeplayState::addEditorBox() {
    UI_box = make<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Freeplay", "Freeplay"}}, true);
    UI_box->resize(250, 200);
    // Placed after resize() because the position uses the box's own size: 250 by 200 on a 1280x720
    // screen gives x 930 and y 460.
    UI_box->set_x(FlxG::width - UI_box->get_width() - 100);
    UI_box->set_y(FlxG::height - UI_box->get_height() - 60);
    UI_box->scrollFactor->set(0, 0);
    addFreeplayUI();
    add(UI_box);

    // The strip covers y 670 to 720 and is added before the buttons at y 685, so it is drawn
    // behind them.
    auto blackBlack = make<FlxSprite>(0, 670);
    blackBlack->makeGraphic(FlxG::width, 50, FlxColor(0xFF000000));
    blackBlack->set_alpha(0.6);
    add(blackBlack);

    auto loadWeekButton = make<FlxButton>(0, 685, "Load Week", [] { WeekEditorState::loadWeek(); });
    loadWeekButton->screenCenter(FlxAxes::X);
    loadWeekButton->set_x(loadWeekButton->x - 120);
    add(loadWeekButton);

    // The edited record goes along to the story screen. Its file name need not, since that is a
    // static of WeekEditorState.
    auto storyModeButton = make<FlxButton>(0, 685, "Story Mode",
                                           [this] { MusicBeatState::switchState(make<WeekEditorState>(weekFile)); });
    storyModeButton->screenCenter(FlxAxes::X);
    add(storyModeButton);

    auto saveWeekButton = make<FlxButton>(0, 685, "Save Week", [this] { WeekEditorState::saveWeek(weekFile); });
    saveWeekButton->screenCenter(FlxAxes::X);
    saveWeekButton->set_x(saveWeekButton->x + 120);
    add(saveWeekButton);
}

void WeekEditorFreeplayState::addFreeplayUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_box.get());
    tab->name = "Freeplay";

    // Step 20, start value 255, range 0 to 255, no decimals.
    bgColorStepperR = make<FlxUINumericStepper>(10, 40, 20, 255, 0, 255, 0);
    bgColorStepperG = make<FlxUINumericStepper>(80, 40, 20, 255, 0, 255, 0);
    bgColorStepperB = make<FlxUINumericStepper>(150, 40, 20, 255, 0, 255, 0);

    auto copyColorButton = make<FlxButton>(10, bgColorStepperR->y + 25, "Copy Color", [this] { copyColor(); });
    auto pasteColorButton = make<FlxButton>(140, copyColorButton->y, "Paste Color", [this] { pasteColor(); });

    iconInputText = make<FlxUIInputText>(10, bgColorStepperR->y + 70, 100, "", 8);

    auto hideFreeplayCheckbox = make<FlxUICheckBox>(10, iconInputText->y + 30, Dynamic(), Dynamic(),
                                                    "Hide Week from Freeplay?", 100);
    hideFreeplayCheckbox->set_checked(weekFile.get("hideFreeplay").asBool());
    // The callback is stored inside the checkbox, so it captures a plain pointer; a Ref there
    // would make the box keep itself alive.
    FlxUICheckBox* box = hideFreeplayCheckbox.get();
    hideFreeplayCheckbox->callback = [this, box] { weekFile.set("hideFreeplay", box->checked); };

    tab->add(editorkit::label(10, bgColorStepperR->y - 18, "Selected background Color R/G/B:"));
    tab->add(editorkit::label(10, iconInputText->y - 18, "Selected icon:"));
    tab->add(bgColorStepperR);
    tab->add(bgColorStepperG);
    tab->add(bgColorStepperB);
    tab->add(copyColorButton);
    tab->add(pasteColorButton);
    tab->add(iconInputText);
    tab->add(hideFreeplayCheckbox);
    UI_box->addGroup(tab);
}

// Takes the colour from the tinted background, not from the record, so it also works with no song
// selected. 0xFF9271FD is copied as "146,113,253".
void WeekEditorFreeplayState::copyColor() {
    uint32_t c = bg->color.value;
    Clipboard::set_text(Dynamic(std::to_string((c >> 16) & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," +
                                std::to_string(c & 0xFF)));
}

// An empty clipboard or text that yields no colour leaves the steppers and the record as they
// were. Otherwise updateBG() stores the new values and tints the background.
void WeekEditorFreeplayState::pasteColor() {
    Dynamic clip = Clipboard::get_text();
    if (clip.isNull()) return;
    auto rgb = editorrules::pasteColor(clip.asString());
    if (!rgb) return;
    bgColorStepperR->set_value((*rgb)[0]);
    bgColorStepperG->set_value((*rgb)[1]);
    bgColorStepperB->set_value((*rgb)[2]);
    updateBG();
}

void WeekEditorFreeplayState::getEvent(const std::string& id, const Dynamic& sender, const Dynamic&, const Dynamic&) {
    if (id == FlxUIInputText::CHANGE_EVENT) {
        if (!sender.as<FlxUIInputText>()) return;
        Dynamic song = selectedSong();
        if (song.isNull()) return;
        // Despite the helper's name the value is text: index 1 of a song entry is its icon. The
        // record keeps what was typed, while the preview falls back to "face" if the key check
        // refuses it.
        editorrules::setNumberAt(song, 1, Dynamic(iconInputText->text));
        if (Ref<HealthIcon> icon = iconArray->at(curSelected)) icon->changeIcon(iconName(song.at(1)));
    } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
        auto* s = sender.as<FlxUINumericStepper>();
        if (s == bgColorStepperR.get() || s == bgColorStepperG.get() || s == bgColorStepperB.get()) updateBG();
    }
}

void WeekEditorFreeplayState::update(double elapsed) {
    // Leaving this screen below may drop the last outside reference, so this one keeps the object
    // alive until update() returns.
    Ref<WeekEditorFreeplayState> keep(this);
    // Rows and icons are built in create(), so a loaded week gets a new state instead of a
    // refresh. The transitions are skipped to make that look like an update in place.
    if (!WeekEditorState::loadedWeek.isNull()) {
        MusicBeatState::update(elapsed);
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
        MusicBeatState::switchState(make<WeekEditorFreeplayState>(WeekEditorState::loadedWeek));
        // Emptied after the new state has taken the record; left filled, it would make that state
        // rebuild itself again.
        WeekEditorState::loadedWeek = Dynamic();
        return;
    }

    // While the icon field has focus, Escape and the selection keys are not read, and Enter just
    // releases the focus.
    if (iconInputText->hasFocus) {
        editorkit::muteSoundKeys();
        if (editorkit::justPressed(FlxKey::ENTER)) iconInputText->set_hasFocus(false);
    } else {
        editorkit::restoreSoundKeys();
        if (editorkit::justPressed(FlxKey::ESCAPE)) editorkit::backToHub();
        if (Ref<Controls> controls = get_controls()) {
            if (controls->get_UI_UP_P()) changeSelection(-1);
            if (controls->get_UI_DOWN_P()) changeSelection(1);
        }
    }
    MusicBeatState::update(elapsed);
}

// Moves the selection with wrap-around: of three songs, -1 from the first gives 2 and +1 from the
// last gives 0. A change of 0 refreshes the display.
void WeekEditorFreeplayState::changeSelection(int change) {
    editorkit::playSound("scrollMenu", 0.4);
    int count = weekFile.get("songs").length();
    curSelected += change;
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;
    // With no songs a step of -1 ends at count - 1 = -1, which the test above does not catch.
    if (count == 0) curSelected = 0;

    for (const auto& icon : iconArray->items)
        if (icon) icon->set_alpha(0.6);
    if (Ref<HealthIcon> icon = iconArray->at(curSelected)) icon->set_alpha(1);
    for (int k = 0; k < grpSongs->get_length(); ++k) {
        Ref<Alphabet> row = grpSongs->memberAt(k);
        if (!row) continue;
        // Rows are numbered by distance from the selection: with song 2 selected, rows 0 to 3 get
        // -2, -1, 0 and 1.
        row->targetY = k - curSelected;
        row->set_alpha(row->targetY == 0 ? 1 : 0.6);
    }

    Dynamic song = selectedSong();
    if (song.isNull()) return;
    traceAt("source/editors/WeekEditorState", 781, song.toString());
    iconInputText->set_text(text(song.at(1)));
    Dynamic color = song.at(2);
    bgColorStepperR->set_value(roundToInt(editorrules::numberAt(color, 0)));
    bgColorStepperG->set_value(roundToInt(editorrules::numberAt(color, 1)));
    bgColorStepperB->set_value(roundToInt(editorrules::numberAt(color, 2)));
    updateBG();
}

// The steppers are the source here: their values go into the selected song, if there is one, and
// onto the background in either case.
void WeekEditorFreeplayState::updateBG() {
    Dynamic song = selectedSong();
    int r = roundToInt(bgColorStepperR->value), g = roundToInt(bgColorStepperG->value),
        b = roundToInt(bgColorStepperB->value);
    if (!song.isNull()) {
        Dynamic color = song.at(2);
        // The new array is put into the song before it is filled, so the three writes below rely
        // on both handles naming the same array.
        if (!color.isArray()) {
            color = Dynamic(newDynArray());
            editorrules::setNumberAt(song, 2, color);
        }
        editorrules::setNumberAt(color, 0, Dynamic(r));
        editorrules::setNumberAt(color, 1, Dynamic(g));
        editorrules::setNumberAt(color, 2, Dynamic(b));
    }
    // Clamping keeps a channel inside its 8 bits; a green of 256 would otherwise spill into red.
    auto clamp = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    bg->set_color(FlxColor(0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b)));
}
