/*
 * Edits a week record against a mock-up of the story menu. create() builds the preview and a
 * two-tab box, then reloadAllShit() copies the record into both. After that, getEvent() and the
 * checkbox callbacks write single fields back and refresh the part of the preview they affect. The
 * file dialogs report to static callbacks, which leave a loaded record in loadedWeek for the
 * update() of this screen or the freeplay one to collect. The week's file name is kept apart from
 * the record, in a static that outlives a switch between the two screens.
 */
#include "editors/WeekEditorState.h"

#include "ClientPrefs.h"
#include "Discord.h"
#include "MenuCharacter.h"
#include "MenuItem.h"
#include "Paths.h"
#include "StringTools.h"
#include "WeekData.h"
#include "editors/EditorKit.h"
#include "editors/EditorRules.h"
#include "editors/WeekEditorFreeplayState.h"

#include "core/Anon.h"
#include "core/Convert.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUITypedButton.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "haxe/Json.h"
#include "openfl/net/FileReference.h"

// Held without extension: it names the title image under storymenu/ and, with ".json" added, the
// file to save.
std::string WeekEditorState::weekFileName = "week1";
// Hand-over slot between the load callbacks and the running screen. Non-null means a week is
// waiting, and whoever takes it must set it back to null.
Dynamic WeekEditorState::loadedWeek;
bool WeekEditorState::loadError = false;
// Static like the callbacks that use it, and shared by saving and loading.
Ref<FileReference> WeekEditorState::_file;
const EditorFileDialog::TracePlace WeekEditorState::tracePlace{"source/editors/WeekEditorState", 495, 521, 533};

REFLECT_CLASS(WeekEditorState, MusicBeatState, "editors.WeekEditorState") {
    using C = WeekEditorState;
    c.field("txtWeekTitle", &C::txtWeekTitle);
    c.field("bgSprite", &C::bgSprite);
    c.field("lock", &C::lock);
    c.field("txtTracklist", &C::txtTracklist);
    c.field("grpWeekCharacters", &C::grpWeekCharacters);
    c.field("weekThing", &C::weekThing);
    c.field("missingFileText", &C::missingFileText);
    c.field("weekFile", &C::weekFile);
    c.field("UI_box", &C::UI_box);
    c.field("blockPressWhileTypingOn", &C::blockPressWhileTypingOn);
    c.field("songsInputText", &C::songsInputText);
    c.field("backgroundInputText", &C::backgroundInputText);
    c.field("displayNameInputText", &C::displayNameInputText);
    c.field("weekNameInputText", &C::weekNameInputText);
    c.field("weekFileInputText", &C::weekFileInputText);
    c.field("opponentInputText", &C::opponentInputText);
    c.field("boyfriendInputText", &C::boyfriendInputText);
    c.field("girlfriendInputText", &C::girlfriendInputText);
    c.field("hideCheckbox", &C::hideCheckbox);
    c.field("weekBeforeInputText", &C::weekBeforeInputText);
    c.field("difficultiesInputText", &C::difficultiesInputText);
    c.field("lockedCheckbox", &C::lockedCheckbox);
    c.field("hiddenUntilUnlockCheckbox", &C::hiddenUntilUnlockCheckbox);
    c.staticField("weekFileName", &C::weekFileName);
    c.staticField("loadedWeek", &C::loadedWeek);
    c.staticField("loadError", &C::loadError);
    c.staticField("_file", &C::_file);
    c.method("addEditorBox", &C::addEditorBox);
    c.method("addWeekUI", &C::addWeekUI);
    c.method("addOtherUI", &C::addOtherUI);
    c.method("reloadAllShit", &C::reloadAllShit);
    c.method("reloadBG", &C::reloadBG);
    c.method("reloadWeekThing", &C::reloadWeekThing);
    c.method("recalculateStuffPosition", &C::recalculateStuffPosition);
    c.method("updateText", &C::updateText);
    c.staticMethod("saveWeek", &C::saveWeek);
    c.staticMethod("loadWeek", &C::loadWeek);
    c.staticMethod("onLoadComplete", &C::onLoadComplete);
    c.staticMethod("onLoadCancel", &C::onLoadCancel);
    c.staticMethod("onLoadError", &C::onLoadError);
    c.staticMethod("onSaveComplete", &C::onSaveComplete);
    c.staticMethod("onSaveCancel", &C::onSaveCancel);
    c.staticMethod("onSaveError", &C::onSaveError);
    c.notForScripts("saveWeek", Reach::Programs);  // the file chooser
    c.notForScripts("loadWeek", Reach::Programs);
    c.ctor<Dynamic>({Dynamic()});
}

namespace {

std::string text(const Dynamic& v) { return v.isString() ? v.str() : std::string(); }

// Wraps a plain static callback as a function value for the dialog code. A call without arguments
// passes on a null event.
Dynamic listener(void (*fn)(const Dynamic&)) {
    return makeFunction([fn](const Args& args) {
        fn(args.size() > 0 ? args[0] : Dynamic());
        return Dynamic();
    });
}

}  // namespace

// Built on first use and then reused, so the dialog code is handed the same three function objects
// each time instead of fresh wrappers.
const EditorFileDialog::Listeners& WeekEditorState::saveListeners() {
    static const EditorFileDialog::Listeners l{listener(&onSaveComplete), listener(&onSaveCancel),
                                               listener(&onSaveError)};
    return l;
}

const EditorFileDialog::Listeners& WeekEditorState::loadListeners() {
    static const EditorFileDialog::Listeners l{listener(&onLoadComplete), listener(&onLoadCancel),
                                               listener(&onLoadError)};
    return l;
}

// The file name goes back to "week1" just when no record is given. Returning from the freeplay
// screen passes a record, so the name chosen earlier stays.
WeekEditorState::WeekEditorState(const Dynamic& week) {
    weekFile = WeekData::createWeekFile();
    if (!week.isNull()) weekFile = week;
    else weekFileName = "week1";
}

WeekEditorState::~WeekEditorState() = default;

// Lists the fields whose shape does not fit, without changing the record or refusing it. The
// difficulties field is not checked, because reloadAllShit() accepts a record without it.
std::vector<std::string> WeekEditorState::unusableFields(const Dynamic& week) {
    std::vector<std::string> out;
    Dynamic songs = week.get("songs");
    bool songsOk = songs.isArray() && songs.length() > 0;
    // A song entry needs a name, an icon and a colour array of at least three items: ["Song",
    // "dad", [146, 113, 253]] passes, while a colour of [146, 113] gets "songs" listed. The loop
    // stops at the first bad entry, and the types of the colour numbers are not looked at.
    for (int i = 0; songsOk && i < songs.length(); ++i) {
        Dynamic s = songs.at(i);
        songsOk = s.isArray() && s.at(0).isString() && s.at(1).isString() && s.at(2).isArray() && s.at(2).length() >= 3;
    }
    if (!songsOk) out.emplace_back("songs");
    Dynamic chars = week.get("weekCharacters");
    bool charsOk = chars.isArray() && chars.length() >= 3;
    for (int i = 0; charsOk && i < 3; ++i) charsOk = chars.at(i).isString();
    if (!charsOk) out.emplace_back("weekCharacters");
    for (const char* key : {"weekBackground", "weekBefore", "storyName", "weekName"})
        if (!week.get(key).isString()) out.emplace_back(key);
    for (const char* key : {"startUnlocked", "hiddenUntilUnlocked", "hideStoryMode", "hideFreeplay"})
        if (!week.get(key).isBool()) out.emplace_back(key);
    return out;
}

void WeekEditorState::create() {
    const double W = FlxG::width;
    txtWeekTitle = make<FlxText>(W * 0.7, 10, 0, "", 32);
    txtWeekTitle->setFormat(Paths::font("grumb.ttf"), 32, FlxColor::WHITE, "right");
    txtWeekTitle->set_alpha(0.7);

    Ref<FlxAtlasFrames> ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");
    // Made here but added further down, since the order of add() calls is the drawing order.
    auto band = make<FlxSprite>(0, 56);
    band->makeGraphic(toInt(W), 386, FlxColor(0xFFF9CF51));
    bgSprite = make<FlxSprite>(0, 56);
    bgSprite->antialiasing = ClientPrefs::globalAntialiasing;

    // The starting y is 56 + 396 = 452, then the item's height plus 20 is added: an item 100 high
    // begins at 572.
    weekThing = make<MenuItem>(0, bgSprite->y + 396, weekFileName);
    weekThing->set_y(weekThing->y + weekThing->height + 20);
    weekThing->antialiasing = ClientPrefs::globalAntialiasing;
    add(weekThing);

    auto topBar = make<FlxSprite>(0, 0);
    topBar->makeGraphic(toInt(W), 56, FlxColor(0xFF000000));
    add(topBar);

    grpWeekCharacters = make<FlxTypedGroup<MenuCharacter>>();

    lock = make<FlxSprite>();
    lock->set_frames(ui);
    lock->animation->addByPrefix("lock", "lock");
    lock->animation->play("lock");
    lock->antialiasing = ClientPrefs::globalAntialiasing;
    add(lock);

    missingFileText = make<FlxText>(0, 0, W, "");
    missingFileText->setFormat(Paths::font("grumb.ttf"), 24, FlxColor::WHITE, "center", FlxTextBorderStyle::OUTLINE,
                               FlxColor(0xFF000000));
    missingFileText->set_borderSize(2);
    missingFileText->set_visible(false);
    add(missingFileText);

    Dynamic chars = weekFile.get("weekCharacters");
    // Three slots are made whatever the record holds. A missing or non-string name is passed as
    // null, and a name the key check refuses as the empty string.
    for (int i = 0; i < 3; ++i) {
        Dynamic name = i < chars.length() && chars.at(i).isString() ? chars.at(i) : Dynamic();
        if (!name.isNull() && !editorkit::checkedKey("images/menucharacters/" + name.str())) name = Dynamic("");
        // On a 1280-wide screen the slots start at x 170, 490 and 810.
        auto c = make<MenuCharacter>(W * 0.25 * (1 + i) - 150, name);
        c->set_y(c->y + 70);
        grpWeekCharacters->add(c);
    }

    // Added after the week title image, the top bar and the lock, so the band covers whatever part
    // of them reaches into it. The background image lies over the band and the characters over
    // both.
    add(band);
    add(bgSprite);
    add(grpWeekCharacters);

    auto tracksLabel = make<FlxSprite>(W * 0.07, bgSprite->y + 435);
    tracksLabel->loadGraphic(Dynamic(Paths::image("Menu_Tracks")));
    tracksLabel->antialiasing = ClientPrefs::globalAntialiasing;
    add(tracksLabel);

    // This x is provisional; updateText() centres the list again whenever its text changes.
    txtTracklist = make<FlxText>(W * 0.05, tracksLabel->y + 60, 0, "", 32);
    txtTracklist->set_alignment("center");
    txtTracklist->set_font(Paths::font("grumb.ttf"));
    txtTracklist->set_color(FlxColor(0xFFE55777));
    add(txtTracklist);
    add(txtWeekTitle);

    // Both calls need the preview sprites made above, and reloadAllShit() also needs the widgets
    // that addEditorBox() creates, so neither can move up.
    addEditorBox();
    reloadAllShit();

    if (FlxG::mouse) FlxG::mouse->set_visible(true);
    MusicBeatState::create();
}

void WeekEditorState::addEditorBox() {
    UI_box = make<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Week", "Week"}, {"Other", "Other"}}, true);
    UI_box->resize(250, 375);
    // Bottom right corner: a box of 250 by 375 on a 1280x720 screen lands at x 1030, y 345.
    UI_box->set_x(FlxG::width - UI_box->get_width());
    UI_box->set_y(FlxG::height - UI_box->get_height());
    UI_box->scrollFactor->set(0, 0);
    // The tab builders pass UI_box on as the parent of their groups, so it has to exist by now.
    addWeekUI();
    addOtherUI();
    UI_box->set_selected_tab_id("Week");
    add(UI_box);

    // The callback captures nothing: loadWeek() is static, and its result comes back later through
    // loadedWeek.
    auto loadWeekButton = make<FlxButton>(0, 650, "Load Week", [] { loadWeek(); });
    loadWeekButton->screenCenter(FlxAxes::X);
    loadWeekButton->set_x(loadWeekButton->x - 120);
    add(loadWeekButton);

    // The freeplay screen receives the record with the edits made so far, saved or not.
    auto freeplayButton = make<FlxButton>(
        0, 650, "Freeplay", [this] { MusicBeatState::switchState(make<WeekEditorFreeplayState>(weekFile)); });
    freeplayButton->screenCenter(FlxAxes::X);
    add(freeplayButton);

    auto saveWeekButton = make<FlxButton>(0, 650, "Save Week", [this] { saveWeek(weekFile); });
    saveWeekButton->screenCenter(FlxAxes::X);
    saveWeekButton->set_x(saveWeekButton->x + 120);
    add(saveWeekButton);
}

void WeekEditorState::addWeekUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_box.get());
    tab->name = "Week";
    // Creates a field and registers it in blockPressWhileTypingOn, the list update() hands to the
    // typing guard. A field made without this helper must be pushed by hand, as addOtherUI() does,
    // or Escape would leave the editor while someone types in it.
    auto field = [this](double x, double y, double w) {
        auto f = make<FlxUIInputText>(x, y, w, "", 8);
        blockPressWhileTypingOn->push(f);
        return f;
    };
    // Each row takes its y from the one above: 30, 70, 110, 170, 230 and 270, with the checkbox at
    // 310. Moving one field shifts those below it. No handlers are attached here, since getEvent()
    // recognises the fields by pointer.
    songsInputText = field(10, 30, 200);
    opponentInputText = field(10, songsInputText->y + 40, 70);
    boyfriendInputText = field(opponentInputText->x + 75, opponentInputText->y, 70);
    girlfriendInputText = field(boyfriendInputText->x + 75, opponentInputText->y, 70);
    backgroundInputText = field(10, opponentInputText->y + 40, 120);
    displayNameInputText = field(10, backgroundInputText->y + 60, 200);
    weekNameInputText = field(10, displayNameInputText->y + 60, 150);
    weekFileInputText = field(10, weekNameInputText->y + 40, 100);

    hideCheckbox = make<FlxUICheckBox>(10, weekFileInputText->y + 40, Dynamic(), Dynamic(),
                                       "Hide Week from Story Mode?", 100);
    hideCheckbox->callback = [this] { weekFile.set("hideStoryMode", hideCheckbox->checked); };

    auto labelAbove = [](const Ref<FlxUIInputText>& f, const std::string& t) {
        return editorkit::label(f->x, f->y - 18, t);
    };
    tab->add(labelAbove(songsInputText, "Songs:"));
    tab->add(labelAbove(opponentInputText, "Characters:"));
    tab->add(labelAbove(backgroundInputText, "Background Asset:"));
    tab->add(labelAbove(displayNameInputText, "Display Name:"));
    tab->add(labelAbove(weekNameInputText, "Week Name (for Reset Score Menu):"));
    tab->add(labelAbove(weekFileInputText, "Week File:"));
    tab->add(songsInputText);
    tab->add(opponentInputText);
    tab->add(boyfriendInputText);
    tab->add(girlfriendInputText);
    tab->add(backgroundInputText);
    tab->add(displayNameInputText);
    tab->add(weekNameInputText);
    tab->add(weekFileInputText);
    tab->add(hideCheckbox);
    UI_box->addGroup(tab);
}

void WeekEditorState::addOtherUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_box.get());
    tab->name = "Other";

    lockedCheckbox = make<FlxUICheckBox>(10, 30, Dynamic(), Dynamic(), "Week starts Locked", 100);
    // The box says "locked" while the record says "unlocked", so the value is stored inverted. The
    // lambda uses hiddenUntilUnlockCheckbox, which is made further down; that works because it
    // reads the member when it runs, not now.
    lockedCheckbox->callback = [this] {
        weekFile.set("startUnlocked", !lockedCheckbox->checked);
        lock->set_visible(lockedCheckbox->checked);
        // Gives 1.0 when ticked and 0.4 when not. Just the look changes: the hiddenUntilUnlocked
        // value stays in the record.
        hiddenUntilUnlockCheckbox->set_alpha(0.4 + 0.6 * (lockedCheckbox->checked ? 1 : 0));
    };

    hiddenUntilUnlockCheckbox = make<FlxUICheckBox>(10, lockedCheckbox->y + 25, Dynamic(), Dynamic(),
                                                    "Hidden until Unlocked", 110);
    hiddenUntilUnlockCheckbox->callback = [this] {
        weekFile.set("hiddenUntilUnlocked", hiddenUntilUnlockCheckbox->checked);
    };
    hiddenUntilUnlockCheckbox->set_alpha(0.4);

    weekBeforeInputText = make<FlxUIInputText>(10, hiddenUntilUnlockCheckbox->y + 55, 100, "", 8);
    blockPressWhileTypingOn->push(weekBeforeInputText);
    difficultiesInputText = make<FlxUIInputText>(10, weekBeforeInputText->y + 60, 200, "", 8);
    blockPressWhileTypingOn->push(difficultiesInputText);

    tab->add(editorkit::label(10, weekBeforeInputText->y - 28,
                              "Week File name of the Week you have\nto finish for Unlocking:"));
    tab->add(editorkit::label(10, difficultiesInputText->y - 20, "Difficulties:"));
    tab->add(editorkit::label(10, difficultiesInputText->y + 20,
                              "Default difficulties are \"Easy, Normal, Hard\"\nwithout quotes."));
    tab->add(weekBeforeInputText);
    tab->add(difficultiesInputText);
    tab->add(hiddenUntilUnlockCheckbox);
    tab->add(lockedCheckbox);
    UI_box->addGroup(tab);
}

// Writes the three names together, even if one field changed, so a record with a short or
// malformed list ends up with three strings. Entries after the third are left alone.
void WeekEditorState::writeCharacters() {
    Dynamic chars = weekFile.get("weekCharacters");
    if (!chars.isArray()) {
        chars = Dynamic(newDynArray());
        // The new array is attached first and filled afterwards, which relies on chars and the
        // record naming the same array.
        weekFile.set("weekCharacters", chars);
    }
    const Ref<FlxUIInputText> fields[] = {opponentInputText, boyfriendInputText, girlfriendInputText};
    for (int i = 0; i < 3; ++i) editorrules::setNumberAt(chars, i, Dynamic(StringTools::trim(fields[i]->text)));
}

void WeekEditorState::getEvent(const std::string& id, const Dynamic& sender, const Dynamic&, const Dynamic&) {
    // Checkboxes write through their own callbacks, so text changes are what is left to handle
    // here.
    if (id != FlxUIInputText::CHANGE_EVENT) return;
    auto* f = sender.as<FlxUIInputText>();
    if (!f) return;
    // Used by the single-value fields; the songs field passes its raw text to the name parser
    // instead.
    std::string trimmed = StringTools::trim(f->text);
    if (f == weekFileInputText.get()) {
        // Goes to the static, not into the record. It must be set before reloadWeekThing(), which
        // shows it in the Discord status.
        weekFileName = trimmed;
        reloadWeekThing();
    } else if (f == opponentInputText.get() || f == boyfriendInputText.get() || f == girlfriendInputText.get()) {
        writeCharacters();
        updateText();
    } else if (f == backgroundInputText.get()) {
        weekFile.set("weekBackground", trimmed);
        reloadBG();
    } else if (f == displayNameInputText.get()) {
        weekFile.set("storyName", trimmed);
        updateText();
    } else if (f == weekNameInputText.get()) {
        weekFile.set("weekName", trimmed);
    } else if (f == songsInputText.get()) {
        Dynamic songs = weekFile.get("songs");
        // A missing or malformed list is replaced by an empty one that is attached to the record
        // at once, so the names applied below have somewhere to go.
        if (!songs.asRef<ArrayOf<Dynamic>>()) {
            songs = Dynamic(newDynArray());
            weekFile.set("songs", songs);
        }
        // The existing array is passed in, not rebuilt from the text, because its entries also
        // hold the icon and colour edited on the freeplay screen, which this field does not show.
        editorrules::applySongNames(songs.asRef<ArrayOf<Dynamic>>(), editorrules::songNames(f->text));
        updateText();
    } else if (f == weekBeforeInputText.get()) {
        weekFile.set("weekBefore", trimmed);
    } else if (f == difficultiesInputText.get()) {
        weekFile.set("difficulties", trimmed);
    }
}

// Brings widgets and preview in line with weekFile, after creation and after a load. The widgets
// are filled first because some later steps read them: reloadWeekThing() takes the name from
// weekFileInputText, and the lock follows lockedCheckbox.
void WeekEditorState::reloadAllShit() {
    songsInputText->set_text(editorrules::songsFieldText(weekFile.get("songs")));
    backgroundInputText->set_text(text(weekFile.get("weekBackground")));
    displayNameInputText->set_text(text(weekFile.get("storyName")));
    weekNameInputText->set_text(text(weekFile.get("weekName")));
    weekFileInputText->set_text(weekFileName);
    Dynamic chars = weekFile.get("weekCharacters");
    // A name that is not a string shows as an empty field; the record itself is not changed.
    opponentInputText->set_text(text(chars.at(0)));
    boyfriendInputText->set_text(text(chars.at(1)));
    girlfriendInputText->set_text(text(chars.at(2)));
    hideCheckbox->set_checked(weekFile.get("hideStoryMode").asBool());
    weekBeforeInputText->set_text(text(weekFile.get("weekBefore")));
    // Cleared first, or a week without difficulties would go on showing those of the week before
    // it.
    difficultiesInputText->set_text("");
    if (!weekFile.get("difficulties").isNull())
        difficultiesInputText->set_text(weekFile.get("difficulties").asString());
    lockedCheckbox->set_checked(!weekFile.get("startUnlocked").asBool());
    lock->set_visible(lockedCheckbox->checked);
    hiddenUntilUnlockCheckbox->set_checked(weekFile.get("hiddenUntilUnlocked").asBool());
    hiddenUntilUnlockCheckbox->set_alpha(0.4 + 0.6 * (lockedCheckbox->checked ? 1 : 0));
    reloadBG();
    reloadWeekThing();
    updateText();
}

// The name "stage" looks for the image menubackgrounds/menu_stage. With an empty name or no such
// image the sprite is hidden and the plain band behind it shows, so a half-typed name does no
// harm.
void WeekEditorState::reloadBG() {
    bgSprite->set_visible(true);
    std::string name = weekFile.get("weekBackground").isNull() ? std::string()
                                                               : weekFile.get("weekBackground").asString();
    std::string key = "menubackgrounds/menu_" + name;
    if (!name.empty() && editorkit::imageExists(key)) bgSprite->loadGraphic(Dynamic(Paths::image(key)));
    else bgSprite->set_visible(false);
}

// Shows either the title image or the missing-file message, never both. The name "week1" looks for
// storymenu/week1, and the name is read from the input field, so that must be filled first.
void WeekEditorState::reloadWeekThing() {
    weekThing->set_visible(true);
    missingFileText->set_visible(false);
    std::string name = StringTools::trim(weekFileInputText->text);
    if (!name.empty() && editorkit::imageExists("storymenu/" + name)) {
        weekThing->loadGraphic(Dynamic(Paths::image("storymenu/" + name)));
    } else {
        weekThing->set_visible(false);
        missingFileText->set_visible(true);
        missingFileText->set_text("MISSING FILE: images/storymenu/" + name + ".png");
    }
    // A newly loaded image can have another width, so the centring and the lock position are
    // worked out again.
    recalculateStuffPosition();
    DiscordClient::changePresence("Week Editor", "Editting: " + weekFileName);
}

// Sets x positions alone; update() handles the lock's y. An image 400 wide on a 1280-wide screen
// starts at 440, which puts the lock at 850.
void WeekEditorState::recalculateStuffPosition() {
    weekThing->screenCenter(FlxAxes::X);
    lock->set_x(weekThing->width + 10 + weekThing->x);
}

// Refreshes what depends on names: the three characters, the track list and the week title. It
// runs on each edit of those fields, so it has to cope with half-typed and missing values.
void WeekEditorState::updateText() {
    Dynamic chars = weekFile.get("weekCharacters");
    for (int i = 0; i < grpWeekCharacters->get_length(); ++i) {
        Ref<MenuCharacter> c = grpWeekCharacters->memberAt(i);
        Dynamic name = chars.at(i).isString() ? chars.at(i) : Dynamic("");
        // A name the key check refuses shows no character.
        if (!editorkit::checkedKey("images/menucharacters/" + name.str())) name = Dynamic("");
        if (c) c->changeCharacter(name);
    }

    std::string list;
    Dynamic songs = weekFile.get("songs");
    for (int i = 0; i < songs.length(); ++i) {
        Dynamic s = songs.at(i);
        // One line per song; a malformed entry gives a blank line.
        list += (s.isArray() ? text(s.at(0)) : std::string()) + "\n";
    }
    txtTracklist->set_text(StringTools::toUpperCase(list));
    // Centred after the text is set, because the width depends on it, then moved left by 35% of
    // the screen: at 1280 wide the middle goes from 640 to 192.
    txtTracklist->screenCenter(FlxAxes::X);
    txtTracklist->set_x(txtTracklist->x - FlxG::width * 0.35);

    txtWeekTitle->set_text(StringTools::toUpperCase(text(weekFile.get("storyName"))));
    // Keeps the right edge 10 pixels from the screen border: a title 300 wide on a 1280-wide
    // screen starts at 970.
    txtWeekTitle->set_x(FlxG::width - (txtWeekTitle->width + 10));
}

void WeekEditorState::update(double elapsed) {
    // Going back to the hub may release this state, so a reference is held until update() returns.
    Ref<WeekEditorState> keep(this);
    // The slot is emptied as soon as the record is taken, so a load is applied once. Unlike the
    // freeplay screen, this one has a fixed set of sprites and can refresh them in place.
    if (!loadedWeek.isNull()) {
        weekFile = loadedWeek;
        loadedWeek = Dynamic();
        reloadAllShit();
    }

    // The guard stands first in the condition so that it runs every frame, not just when Escape is
    // pressed. While it reports typing, Escape does not leave the editor.
    if (!editorkit::typingGuard(blockPressWhileTypingOn) && editorkit::justPressed(FlxKey::ESCAPE))
        editorkit::backToHub();

    MusicBeatState::update(elapsed);
    // Placed after the base update, which may move the week image, so that the lock and the
    // message use its position from this frame.
    lock->set_y(weekThing->y);
    missingFileText->set_y(weekThing->y + 36);
}

// ---- files ----------------------------------------------------------------

void WeekEditorState::saveWeek(const Dynamic& week) {
    // Static, so the freeplay screen can save too; for that reason the record comes in as an
    // argument. The text is indented with tabs, and a file name of "week1" is offered as
    // "week1.json".
    EditorFileDialog::save(saveListeners(), _file, Json::stringify(week, "\t"), weekFileName + ".json", "week.json");
}

// Returns without a result: a chosen file is handled in onLoadComplete().
void WeekEditorState::loadWeek() { EditorFileDialog::browse(loadListeners(), _file); }

void WeekEditorState::onLoadComplete(const Dynamic&) {
    // The test asks just for weekCharacters and weekName, enough to tell a week from some other
    // JSON record. Problems in the remaining fields are reported below but do not stop the load.
    auto picked = EditorFileDialog::readPicked(loadListeners(), _file, tracePlace, [](const Dynamic& r) {
        return !r.get("weekCharacters").isNull() && !r.get("weekName").isNull();
    });
    if (!picked) {
        loadError = true;
        // With the slot null, update() finds nothing to take and the week being edited stays as it
        // is.
        loadedWeek = Dynamic();
        return;
    }
    loadError = false;
    // The name is set along with the record, because reloadAllShit() reads it when the record is
    // picked up.
    weekFileName = picked->shortName;
    loadedWeek = picked->record;
    // The record is passed on as read, and the problems are merely named in one trace line. A week
    // with bad songs and no weekBefore is traced as "songs, weekBefore".
    std::vector<std::string> missing = unusableFields(loadedWeek);
    if (!missing.empty()) {
        std::string names;
        for (const auto& m : missing) names += (names.empty() ? "" : ", ") + m;
        TRACE(picked->shortName, ".json lacks ", names, " or holds them in another form; they show empty");
    }
}

// Unlike a failed read in onLoadComplete(), a cancelled dialog sets neither loadError nor
// loadedWeek here.
void WeekEditorState::onLoadCancel(const Dynamic&) {
    EditorFileDialog::loadCancelled(loadListeners(), _file, tracePlace);
}
void WeekEditorState::onLoadError(const Dynamic&) { EditorFileDialog::loadFailed(loadListeners(), _file, tracePlace); }
// Completion, cancelling and failure share one ending; the event passed along is the one thing
// that differs between the three calls.
void WeekEditorState::onSaveComplete(const Dynamic& e) { EditorFileDialog::saveFinished(saveListeners(), _file, e); }
void WeekEditorState::onSaveCancel(const Dynamic& e) { EditorFileDialog::saveFinished(saveListeners(), _file, e); }
void WeekEditorState::onSaveError(const Dynamic& e) { EditorFileDialog::saveFinished(saveListeners(), _file, e); }
