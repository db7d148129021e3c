/*
 * Shows a scrolling credits list built from mod credit files and a fixed table, and opens the web
 * link of the chosen row. create fills creditsStuff first and then makes one text per row, so an
 * index means the same row in creditsStuff, grpOptions and curSelected. Rows with fewer than two
 * fields are headings or spacers, which the selection skips. In each update the controls drive
 * changeSelection, which sets the targets, and moveRows then eases the texts sideways towards
 * them. Links pass linkToOpen before they reach CoolUtil::browserLoad.
 */
#include "CreditsState.h"

#include "Alphabet.h"
#include "AttachedSprite.h"
#include "Controls.h"
#include "CoolUtil.h"
#include "Discord.h"
#include "ListMenu.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "StringTools.h"

#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
constexpr size_t kMaxLinkLength = 2048;

void playSound(const char* name, double volume = 1) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound(name), volume);
}

// The field order is fixed, since other methods read by index: 0 name, 1 icon, 2 description, 3
// link, 4 colour. Rows from mods may carry their folder at index 5, which these rows lack.
CreditsRow person(const char* name, const char* icon, const char* description, const char* link, const char* color) {
    return newArray<std::string>({name, icon, description, link, color});
}
// A single field is what makes unselectableCheck treat the row as a heading; an empty text makes a
// spacer.
CreditsRow title(const char* text) { return newArray<std::string>({text}); }

bool isBlank(const std::string& s) { return StringTools::trim(s).empty(); }

// The cast matters because std::isalnum is undefined for negative char values, which bytes above
// 0x7F can be.
bool isHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

// host[:port] of an address: letters, digits, '-' and '.' (or a bracketed
// IPv6 form) and an optional port of digits.
bool validAuthority(std::string_view a) {
    // For "example.org:8080" host becomes "example.org" and port "8080". Without a colon port
    // stays empty, and the digit test at the end accepts an empty range.
    std::string_view host = a, port;
    if (!a.empty() && a.front() == '[') {
        size_t close = a.find(']');
        // close < 2 refuses "[]", which has nothing between the brackets.
        if (close == std::string_view::npos || close < 2) return false;
        for (char c : a.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        host = a.substr(0, close + 1);
        std::string_view rest = a.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
            if (port.empty()) return false;
        }
    } else {
        // The split is at the first colon, so a second colon ends up in port and fails the digit
        // test. A user name before '@' fails too, as '@' is neither a host character nor a digit.
        size_t colon = a.find(':');
        if (colon != std::string_view::npos) {
            host = a.substr(0, colon);
            port = a.substr(colon + 1);
            if (port.empty()) return false;
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), isHostChar)) return false;
        if (host.front() == '.' || host.front() == '-') return false;
    }
    // Five digits are enough for the highest port, 65535.
    if (port.size() > 5) return false;
    return std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
}  // namespace

// The lists must exist before create runs, because pushModCreditsToList and unselectableCheck use
// them without a null test.
CreditsState::CreditsState() {
    iconArray = newArray<Ref<AttachedSprite>>();
    creditsStuff = newArray<CreditsRow>();
    modsAdded = newArray<std::string>();
}
CreditsState::~CreditsState() = default;

// Returns a new array on each call, in display order. Colours are six hex digits, to which
// parseColor adds the opaque alpha.
Array<CreditsRow> CreditsState::builtInRows() {
    return newArray<CreditsRow>({
        title("Jivvin' Team"),
        person("The Grumb Crew", "studio", "Made the game: music, art, charts and code",
               "https://example.org/grumb-crew", "FF8A3D"),
        title(""),
        title("Kinet Engine Team"),
        person("Marble Fox", "engine", "Main Programmer of the Engine", "https://example.org/marble-fox", "6B46C1"),
        person("Quill Harrow", "team", "Main Artist and Animator of the Engine", "https://example.org/quill-harrow",
               "3FA7D6"),
        person("Dot Pemberly", "team", "Engine Programmer, Menus and Editors", "https://example.org/dot-pemberly",
               "2EC4B6"),
        title(""),
        title("Former Members"),
        person("Old Rook", "face", "Former Engine Programmer", "https://example.org/old-rook", "A0AEC0"),
        title(""),
        title("Engine Contributors"),
        person("Piper Lane", "contributor", "Note Splash Animations", "https://example.org/piper-lane", "12B020"),
        person("Juno Vale", "contributor", "Video Cutscene Playback", "https://example.org/juno-vale", "E55777"),
        person("Cass Brightwater", "contributor", "Chart Editor Waveform", "https://example.org/cass-brightwater",
               "FFB020"),
        person("Ollie Strand", "contributor", "Script Callbacks and Fixes", "https://example.org/ollie-strand",
               "00AAFF"),
        person("Wren Moss", "contributor", "Dialogue Box Design", "https://example.org/wren-moss", "C24B99"),
        person("Tobias Reed", "contributor", "Key Rebinding Screen", "https://example.org/tobias-reed", "F9393F"),
        person("Sunny Park", "contributor", "Animated Atlas Reader", "https://example.org/sunny-park", "FFE14D"),
        title(""),
        title("Base Game Team"),
        person("Nora Finch", "base", "Programmer of the Base Game", "https://example.org/nora-finch", "E0457B"),
        person("Eli Stone", "base", "Artist of the Base Game", "https://example.org/eli-stone", "F9CF51"),
        person("Mika Bell", "base", "Animator of the Base Game", "https://example.org/mika-bell", "9271FD"),
        person("Rory Dale", "base", "Composer of the Base Game", "https://example.org/rory-dale", "53E52C"),
    });
}

// Turns each line into one row of "::" separated fields. "Ann::face::Draws::example.org::FF0000"
// from folder "myMod" becomes six fields with "myMod" last, while a plain "Artists" stays a
// one-field heading.
Array<CreditsRow> CreditsState::parseCredits(const std::string& text, const std::string& folder) {
    auto rows = newArray<CreditsRow>();
    for (auto lines = StringTools::split(text, "\n"); const std::string& raw : lines->items) {
        // A backslash followed by n in the file stands for a line break inside a field. It is
        // replaced only after the text has been split into lines, or it would cut the row in two.
        CreditsRow fields = StringTools::split(StringTools::replace(raw, "\\n", "\n"), "::");
        if (fields->length() >= 5) fields->push(folder);
        rows->push(fields);
    }
    // The closing spacer separates this file's rows from whatever is appended next.
    rows->push(newArray<std::string>({""}));
    return rows;
}

// A blank name is refused because it would test "mods/" itself, and the name is checked before it
// becomes part of a path.
bool CreditsState::isModFolder(const std::string& folder) {
    return !isBlank(folder) && Paths::isSafeName(folder) && FileSystem::isDirectory("mods/" + folder);
}

// Appends one mod's credits at most once; a blank folder means the file directly under mods/data.
// A folder without a credits file is still recorded in modsAdded, but one that is refused is not,
// so a later call checks it again.
void CreditsState::pushModCreditsToList(const std::string& folder) {
    if (modsAdded->contains(folder)) return;
    bool root = isBlank(folder);
    if (!root && !isModFolder(folder)) {
        TRACE("Skipping credits of \"", folder, "\": not a mod folder");
        return;
    }
    std::string path = root ? std::string("mods/data/credits.txt") : "mods/" + folder + "/data/credits.txt";
    if (Paths::isContentFile(path)) {
        if (auto text = Paths::readContent(path)) {
            for (auto rows = parseCredits(*text, folder); const CreditsRow& row : rows->items) creditsStuff->push(row);
        } else {
            TRACE("Could not read ", path);
        }
    }
    modsAdded->push(folder);
}

// Indexes outside the list count as unselectable, which lets nearestSelectable probe past both
// ends without its own range test.
bool CreditsState::unselectableCheck(int num) {
    if (num < 0 || num >= creditsStuff->length()) return true;
    const CreditsRow& row = creditsStuff->items[static_cast<size_t>(num)];
    return !row || row->length() < 2;
}

// "FF8A3D" becomes "0xFFFF8A3D", opaque orange, while text that already starts with "0x" keeps its
// own alpha. Reading stops at the first character that is not a hex digit, so trailing blanks do
// no harm.
int CreditsState::parseColor(const std::string& text) {
    std::string c = text.starts_with("0x") ? text : "0xFF" + text;
    uint32_t value = 0;
    for (size_t i = 2; i < c.size() && std::isxdigit(static_cast<unsigned char>(c[i])); ++i) {
        char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(c[i])));
        // Unsigned arithmetic makes extra digits wrap instead of overflowing: after more than
        // eight, only the last eight count.
        value = value * 16 + static_cast<uint32_t>(ch <= '9' ? ch - '0' : ch - 'a' + 10);
    }
    return static_cast<int>(value);
}

// White stands in when nothing is selected or the row has no colour field.
int CreditsState::getCurrentBGColor() {
    if (curSelected < 0 || curSelected >= creditsStuff->length()) return static_cast<int>(FlxColor::WHITE);
    const CreditsRow& row = creditsStuff->items[static_cast<size_t>(curSelected)];
    if (!row || row->length() < 5) return static_cast<int>(FlxColor::WHITE);
    return parseColor(row->at(4));
}

// Returns the address to open, or nothing. Texts of up to four characters count as no link and
// give no trace line; other refusals are traced with at most the first 80 bytes.
std::optional<std::string> CreditsState::linkToOpen(const std::string& link) {
    if (link.size() <= 4) return std::nullopt;
    auto refuse = [&](const char* why) -> std::optional<std::string> {
        TRACE("Not opening the link \"", link.substr(0, 80), "\": ", why);
        return std::nullopt;
    };
    if (link.size() > kMaxLinkLength) return refuse("too long");
    for (unsigned char ch : link)
        if (ch <= 0x20 || ch == 0x7F || ch == '"' || ch == '\'' || ch == '`')
            return refuse("blanks, quotes or control characters");
    std::string lower = StringTools::toLowerCase(link);
    std::string address;
    size_t rest = 0;
    if (lower.starts_with("http://")) {
        address = "http://" + link.substr(7);
        rest = 7;
    } else if (lower.starts_with("https://")) {
        address = "https://" + link.substr(8);
        rest = 8;
    } else {
        address = "http://" + link;
        rest = 7;
    }
    std::string_view tail = std::string_view(address).substr(rest);
    // The authority ends at the first '/', '?' or '#'; without one, find_first_of gives npos and
    // substr takes the whole tail.
    std::string_view authority = tail.substr(0, tail.find_first_of("/?#"));
    if (!validAuthority(authority)) return refuse("not a web address with a host");
    return address;
}

void CreditsState::create() {
    DiscordClient::changePresence("In the Menus");
    persistentUpdate = true;

    bg = make<FlxSprite>();
    bg->loadGraphic(Dynamic(Paths::image("menuDesat")));
    add(bg);
    bg->screenCenter();

    grpOptions = make<FlxTypedGroup<Alphabet>>();
    add(grpOptions);

    // Lines have the form "folder|1", where 1 means enabled. Enabled mods come first, in the order
    // of this list.
    if (FileSystem::exists("modsList.txt")) {
        Array<std::string> lines = CoolUtil::coolTextFile("modsList.txt");
        if (lines->length() >= 2 && !lines->at(0).empty()) {
            for (const std::string& line : lines->items) {
                Array<std::string> parts = StringTools::split(line, "|");
                const std::string& folder = parts->at(0);
                if (Paths::ignoreModFolders->contains(StringTools::toLowerCase(folder)) || modsAdded->contains(folder))
                    continue;
                if (!isModFolder(folder)) continue;
                if (parts->length() > 1 && parts->at(1) == "1") pushModCreditsToList(folder);
                else modsAdded->push(folder);
            }
        }
    }
    for (auto folders = Paths::getModDirectories(); const std::string& folder : folders->items)
        pushModCreditsToList(folder);
    // The blank name adds the credits that belong to no single mod, after those of the folders.
    pushModCreditsToList("");

    for (auto rows = builtInRows(); const CreditsRow& row : rows->items) creditsStuff->push(row);

    // Every row gets a text, headings included, because changeSelection uses the same index for
    // grpOptions and creditsStuff.
    for (int i = 0; i < creditsStuff->length(); ++i) {
        const CreditsRow& row = creditsStuff->items[static_cast<size_t>(i)];
        bool selectable = !unselectableCheck(i);
        auto text = make<Alphabet>(FlxG::width / 2.0, 300, row && row->length() > 0 ? row->at(0) : "", !selectable);
        text->isMenuItem = true;
        text->targetY = i;
        text->changeX = false;
        text->snapToPosition();
        grpOptions->add(text);

        if (!selectable) {
            text->set_alignment(Alignment::CENTERED);
            continue;
        }
        // The icon is looked up while currentModDirectory names the row's mod. This is shared
        // state, so it is cleared again once the icon is made, or the next row's icon would be
        // sought in the wrong mod.
        if (row->length() > 5) {
            const std::string& folder = row->at(5);
            if (isModFolder(folder)) Paths::currentModDirectory = folder;
            else if (!isBlank(folder)) TRACE("Ignoring the icon folder \"", folder, "\": not a mod folder");
        }
        std::string key = "credits/" + row->at(1);
        // An unsafe key still gets an empty sprite, so iconArray holds one entry per selectable
        // row. Its indexes therefore don't match those of creditsStuff.
        auto icon = Paths::isSafeKey(key) ? make<AttachedSprite>(Dynamic(key)) : make<AttachedSprite>();
        icon->xAdd = text->get_width() + 10;
        icon->sprTracker = text;
        iconArray->push(icon);
        add(icon);
        Paths::currentModDirectory = "";
        // -1 means nothing is selected yet, so the first selectable row becomes the starting one.
        if (curSelected == -1) curSelected = i;
    }

    descBox = make<AttachedSprite>();
    // One black pixel is enough, since changeSelection stretches it to fit the description. The
    // box is added before descText so that it is drawn behind it.
    descBox->makeGraphic(1, 1, FlxColor(0xFF000000));
    descBox->xAdd = -10;
    descBox->yAdd = -10;
    descBox->alphaMult = 0.6;
    descBox->set_alpha(0.6);
    add(descBox);

    descText = make<FlxText>(50, FlxG::height + offsetThing - 25, 1180, "", 32);
    descText->setFormat(Paths::font("grumb.ttf"), 32, FlxColor::WHITE, "center");
    descText->scrollFactor->set(0, 0);
    descBox->sprTracker = descText;
    add(descText);

    // Tinting the background and setting intendedColor before changeSelection means that the first
    // call finds no colour change and starts no tween.
    bg->set_color(FlxColor(static_cast<uint32_t>(getCurrentBGColor())));
    intendedColor = static_cast<int>(bg->color.value);
    changeSelection();
    MusicBeatState::create();
}

// Searches outward, trying the lower index first: from 5 it tests 4, 6, 3, 7 and so on. It doesn't
// test from itself, which the caller has already rejected, and returns -1 when no row qualifies.
int CreditsState::nearestSelectable(int from) {
    int n = creditsStuff->length();
    for (int d = 1; d < n; ++d) {
        if (!unselectableCheck(from - d)) return from - d;
        if (!unselectableCheck(from + d)) return from + d;
    }
    return -1;
}

// Moves by change rows, and further by the same amount while it lands on headings. A change of 0
// keeps a selectable row and just refreshes the colours, targets and description, as create needs.
void CreditsState::changeSelection(int change) {
    playSound("scrollMenu", 0.4);
    int n = creditsStuff->length();
    if (n == 0) return;
    int before = curSelected;
    for (int steps = 0;; ++steps) {
        curSelected += change;
        // Passing an end lands exactly on the opposite end, whatever the step: with 10 rows, 8 + 3
        // gives 0, not 1.
        if (curSelected < 0) curSelected = n - 1;
        else if (curSelected >= n) curSelected = 0;
        if (!unselectableCheck(curSelected)) break;
        // Steps of 3, or of 0, can keep meeting the same headings forever. After n further tries
        // the nearest selectable row is taken, or the old selection if there is none.
        if (steps >= n) {
            int near = nearestSelectable(curSelected);
            curSelected = near >= 0 ? near : before;
            break;
        }
    }
    // Still reachable with -1, when no row is selectable and none was selected before.
    if (curSelected < 0 || curSelected >= n) return;

    int newColor = getCurrentBGColor();
    if (newColor != intendedColor && bg) {
        // Two running tweens would both write the background colour, so the old one is stopped
        // first. The new one starts from the colour reached so far, which avoids a jump.
        if (colorTween) colorTween->cancel();
        intendedColor = newColor;
        TweenOptions options;
        CreditsState* self = this;  // tweens are dropped when the screen goes
        options.onComplete = [self](Ref<FlxTween>) { self->colorTween = nullptr; };
        colorTween = FlxTween::color(Dynamic(bg), 1, bg->color, FlxColor(static_cast<uint32_t>(intendedColor)),
                                     options);
    }

    for (int k = 0; k < grpOptions->get_length(); ++k) {
        Ref<Alphabet> text = grpOptions->memberAt(k);
        // targetY is the distance from the selected row: 0 for that row, negative above it.
        // Headings get a new target as well but keep their alpha.
        text->targetY = k - curSelected;
        if (!unselectableCheck(k)) text->set_alpha(text->targetY == 0 ? 1 : 0.6);
    }

    const CreditsRow& row = creditsStuff->items[static_cast<size_t>(curSelected)];
    descText->set_text(row->length() > 2 ? row->at(2) : "");
    // The height depends on how the new text wraps, so it is read after set_text. The text starts
    // 60 above its base position and slides down 75, ending 15 below it.
    descText->set_y(FlxG::height - descText->get_height() + offsetThing - 60);
    if (moveTween) moveTween->cancel();
    auto to = make<Anon>();
    to->set("y", descText->y + 75);
    TweenOptions slide;
    slide.ease = EaseFunction(&FlxEase::sineOut);
    moveTween = FlxTween::tween(Dynamic(descText), Dynamic(to), 0.25, slide);

    // The extra 20 in width matches the box's xAdd of -10, leaving 10 pixels on either side. It
    // must follow set_text, as it uses the new text's size.
    descBox->setGraphicSize(std::trunc(descText->get_width() + 20), std::trunc(descText->get_height() + 25));
    descBox->updateHitbox();
}

void CreditsState::moveRows(double elapsed) {
    // The share of the remaining distance covered in this frame: 0.2 at 60 frames a second. The
    // clamp makes frames longer than 1/12 second land on the target instead of overshooting.
    double v = std::clamp(elapsed * 12, 0.0, 1.0);
    grpOptions->forEachT([&](const Ref<Alphabet>& text) {
        if (text->bold) return;
        double x0 = text->x;
        if (text->targetY == 0) {
            double target = (FlxG::width - text->get_width()) / 2 - 70;
            text->set_x(x0 + (target - x0) * v);
        } else {
            // Rows step left with distance from the selection: 160 for its neighbours, 120 for
            // those two away.
            text->set_x(x0 + (200 - 40 * std::abs(text->targetY) - x0) * v);
        }
    });
}

void CreditsState::update(double elapsed) {
    // Raises quiet music by 0.5 per second until it reaches 0.7.
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic(); m && m->volume < 0.7)
        m->set_volume(m->volume + 0.5 * FlxG::elapsed);

    Ref<Controls> controls = get_controls();
    // Once quitting is set, input is ignored, so a second press of BACK can't start another state
    // switch.
    if (!quitting && controls) {
        if (creditsStuff->length() > 1) {
            bool shift = FlxG::keys && FlxG::keys->checkStatus(FlxKey::SHIFT, FlxInputState::PRESSED);
            int step = shift ? 3 : 1;
            if (controls->get_UI_UP_P()) {
                changeSelection(-step);
                holdTime = 0;
            }
            if (controls->get_UI_DOWN_P()) {
                changeSelection(step);
                // A fresh press restarts the hold timer, so time from an earlier hold doesn't
                // count towards repeating.
                holdTime = 0;
            }
            bool upHeld = controls->get_UI_UP();
            // Up wins when both directions are held. A result of 0 rows must not reach
            // changeSelection, which would play the scroll sound even without moving.
            if (controls->get_UI_DOWN() || upHeld)
                if (int rows = listmenu::heldRows(holdTime, elapsed)) changeSelection(rows * (upHeld ? -step : step));
        }
        // curSelected can still be -1 in a list without selectable rows, so the range is tested
        // before the row is read.
        if (controls->get_ACCEPT() && curSelected >= 0 && curSelected < creditsStuff->length()) {
            const CreditsRow& row = creditsStuff->items[static_cast<size_t>(curSelected)];
            if (row->length() > 3)
                if (auto link = linkToOpen(row->at(3))) CoolUtil::browserLoad(*link);
        }
        if (controls->get_BACK()) {
            if (colorTween) colorTween->cancel();
            playSound("cancelMenu");
            MusicBeatState::switchState(make<MainMenuState>());
            quitting = true;
        }
    }
    // Runs while quitting too, so the rows keep gliding until the state is replaced.
    moveRows(elapsed);
    MusicBeatState::update(elapsed);
}

// creditsStuff and curSelected can be reached by name through this table, so their contents need
// not come from create. linkToOpen and parseColor are not registered.
REFLECT_CLASS(CreditsState, MusicBeatState, "CreditsState") {
    c.field("curSelected", &CreditsState::curSelected);
    c.field("grpOptions", &CreditsState::grpOptions);
    c.field("iconArray", &CreditsState::iconArray);
    c.field("creditsStuff", &CreditsState::creditsStuff);
    c.field("bg", &CreditsState::bg);
    c.field("descText", &CreditsState::descText);
    c.field("intendedColor", &CreditsState::intendedColor);
    c.field("colorTween", &CreditsState::colorTween);
    c.field("descBox", &CreditsState::descBox);
    c.field("offsetThing", &CreditsState::offsetThing);
    c.field("quitting", &CreditsState::quitting);
    c.field("holdTime", &CreditsState::holdTime);
    c.field("moveTween", &CreditsState::moveTween);
    c.field("modsAdded", &CreditsState::modsAdded);
    c.method("pushModCreditsToList", &CreditsState::pushModCreditsToList);
    c.method("unselectableCheck", &CreditsState::unselectableCheck);
    c.method("getCurrentBGColor", &CreditsState::getCurrentBGColor);
    c.method("changeSelection", &CreditsState::changeSelection, {0});
}
