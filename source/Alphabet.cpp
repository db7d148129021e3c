/*
 * Turns a string into a group of animated letter sprites and keeps them scaled, aligned and, for
 * menu entries, gliding to their place. Setting the text drops the old letters, lays out new ones
 * and then shifts them for the alignment. Each letter takes its animation and nudge from a shared
 * table, whose keys also decide which characters are drawn. The layout records each letter's
 * position and scale, from which the scale setters later work.
 */
#include "Alphabet.h"

#include "ClientPrefs.h"
#include "NoteSkins.h"
#include "StringTools.h"

#include "core/Anon.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

#include <algorithm>
#include <cmath>
#include <limits>

REFLECT_ENUM(Alignment, "Alignment") {
    c.value("LEFT");
    c.value("CENTERED");
    c.value("RIGHT");
}

namespace {

Dynamic pair(double x, double y) { return Dynamic(newDynArray({x, y})); }

// A key with a null value is still a known character: createLetters draws only what exists as a
// key, and null means no nudge and an animation named after the character.
Map<std::string, Dynamic> buildLetters() {
    auto m = newMap<std::string, Dynamic>();
    for (char c = 'a'; c <= 'z'; ++c) m->set(std::string(1, c), Dynamic());
    for (char c = '0'; c <= '9'; ++c) m->set(std::string(1, c), Dynamic());
    for (const char* s : {"_", "#", "$", "%", "@", "[", "|"}) m->set(s, Dynamic());
    struct Row {
        const char* key;
        const char* anim;
        bool hasNormal;
        double nx, ny;
        bool hasBold;
        double bx, by;
    };
    // Nudges are in unscaled pixels and the layout subtracts y, so positive moves up: the bold "."
    // with -44 sits 44 lower. Where a flag is false the offsets key is left out, and the letter
    // keeps its default nudge.
    const Row rows[] = {
        {"&", nullptr, false, 0, 0, true, 0, 2},
        {"(", nullptr, false, 0, 0, true, 0, 5},
        {")", nullptr, false, 0, 0, true, 0, 5},
        {"*", nullptr, true, 0, 28, false, 0, 0},
        {"+", nullptr, true, 0, 7, true, 0, -12},
        {"-", nullptr, true, 0, 16, true, 0, -30},
        {"<", nullptr, false, 0, 0, true, 0, 4},
        {">", nullptr, false, 0, 0, true, 0, 4},
        {"'", "apostrophe", true, 0, 32, false, 0, 0},
        {"\"", "quote", true, 0, 32, true, 0, 0},
        {"!", "exclamation", false, 0, 0, true, 0, 10},
        {"?", "question", false, 0, 0, true, 0, 4},
        {".", "period", false, 0, 0, true, 0, -44},
        {"\xE2\x9D\x9D", "start quote", true, 0, 24, true, 0, -5},
        {"\xE2\x9D\x9E", "end quote", true, 0, 24, true, 0, -5},
        {":", nullptr, true, 0, 2, false, 0, 0},
        {";", nullptr, true, 0, -2, false, 0, 0},
        {"]", nullptr, true, 0, -1, false, 0, 0},
        {"^", nullptr, true, 0, 28, false, 0, 0},
        {",", "comma", true, 0, -6, false, 0, 0},
        {"\\", "back slash", true, 0, 0, false, 0, 0},
        {"/", "forward slash", true, 0, 0, false, 0, 0},
        {"~", nullptr, true, 0, 16, false, 0, 0},
    };
    for (const Row& r : rows) {
        auto e = make<Anon>();
        if (r.anim) e->set("anim", r.anim);
        if (r.hasNormal) e->set("offsets", pair(r.nx, r.ny));
        if (r.hasBold) e->set("offsetsBold", pair(r.bx, r.by));
        m->set(r.key, Dynamic(e));
    }
    return m;
}

// The two numbers of an offsets entry into the letter's nudge.
void takeOffsets(const Dynamic& offsets, const Array<double>& into) {
    if (!offsets.isArray()) return;
    into->setAt(0, offsets.at(0).asFloat());
    into->setAt(1, offsets.at(1).asFloat());
}

// The text cut into UTF-8 characters (a stray byte stands alone).
std::vector<std::string_view> characters(std::string_view s) {
    std::vector<std::string_view> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE2 >> 4 is 14, so three bytes. A cut-off or malformed
        // sequence falls back to one byte, so the loop still moves on.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        if (i + n > s.size()) n = 1;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

Map<std::string, Dynamic> AlphaCharacter::allLetters = buildLetters();

bool AlphaCharacter::isTypeAlphabet(const std::string& c) {
    if (c.empty()) return false;
    auto code = static_cast<unsigned char>(c[0]);
    return (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
}

AlphaCharacter::AlphaCharacter(double nx, double ny, const std::string& character, bool bold, Alphabet* owner)
    : FlxSprite(nx, ny) {
    // Set before set_image, which copies the scale from the parent.
    parent = owner;
    set_image("alphabet");
    antialiasing = ClientPrefs::globalAntialiasing;

    std::string lower = StringTools::toLowerCase(character);
    // A character not in the table borrows the entry of "?", whose anim is "question", and so
    // shows as a question mark.
    Dynamic entry = allLetters->get("?");
    if (const Dynamic* found = allLetters->find(lower)) entry = *found;

    std::string suffix;
    if (bold) {
        suffix = " bold";
        if (entry.isAnon()) takeOffsets(entry.get("offsetsBold"), letterOffset);
    } else if (isTypeAlphabet(lower)) {
        suffix = character == lower ? " lowercase" : " uppercase";
    } else {
        suffix = " normal";
        if (entry.isAnon()) takeOffsets(entry.get("offsets"), letterOffset);
    }
    std::string base = lower;
    if (entry.isAnon() && entry.get("anim").isString()) base = entry.get("anim").asString();

    // Without bold, "A" gives "a uppercase", "a" gives "a lowercase" and "," gives "comma normal";
    // with bold, "A" gives "a bold".
    std::string name = base + suffix;
    animation->addByPrefix(name, name, 24, true);
    animation->play(name, true);
    // No current animation means the image has no frames under that name. The question mark has no
    // upper or lower case, so those suffixes become " normal".
    if (!animation->curAnim) {
        if (suffix != " bold") suffix = " normal";
        name = "question" + suffix;
        animation->addByPrefix(name, name, 24, true);
        animation->play(name, true);
    }
    updateHitbox();
    updateLetterOffset();
}

// The animation name is read first because new frames drop the old animations; it is then added
// and played again. During construction there is none yet, so only the frames and scale are set.
std::string AlphaCharacter::set_image(const std::string& name) {
    std::string current = curAnimName();
    image = name;
    // Parsed once per image, as the note skins are.
    set_frames(NoteSkins::sparrow(name));
    if (parent) scale->set(parent->scaleX, parent->scaleY);
    // updateHitbox rewrites the offset and so loses the alignment shift; with 0 recorded, the next
    // updateAlignment applies it in full.
    alignOffset = 0;
    if (!current.empty()) {
        animation->addByPrefix(current, current, 24, true);
        animation->play(current, true);
        updateHitbox();
        updateLetterOffset();
    }
    return name;
}

// Lines up the bottoms of non-bold letters at 110 pixels: one 70 high has 40 taken off its offset
// and is drawn 40 lower. It subtracts from the present offset, so call it once after each
// updateHitbox, which sets the offset afresh.
void AlphaCharacter::updateLetterOffset() {
    if (!animation || !animation->curAnim) return;
    if (animation->curAnim->name.ends_with("bold")) return;
    offset->y -= 110 - height;
}

REFLECT_CLASS(AlphaCharacter, FlxSprite, "AlphaCharacter") {
    c.prop("image", &AlphaCharacter::image, &AlphaCharacter::set_image);
    c.getter("parent", [](AlphaCharacter& a) { return Ref<Alphabet>(a.parent); });
    c.field("alignOffset", &AlphaCharacter::alignOffset);
    c.field("letterOffset", &AlphaCharacter::letterOffset);
    c.field("spawnPos", &AlphaCharacter::spawnPos);
    c.field("spawnScale", &AlphaCharacter::spawnScale);
    c.staticField("allLetters", &AlphaCharacter::allLetters);
    c.staticMethod("isTypeAlphabet", &AlphaCharacter::isTypeAlphabet);
    c.method("set_image", &AlphaCharacter::set_image);
    c.method("updateLetterOffset", &AlphaCharacter::updateLetterOffset);
    c.factory([](const Args& a) {
        return make<AlphaCharacter>(a[0].asFloat(), a[1].asFloat(), a[2].asString(), a[3].asBool(),
                                    a[4].asRef<Alphabet>().get());
    });
}

double Alphabet::Y_PER_ROW = 85;
double Alphabet::LONG_TEXT_ADD = 34;

Alphabet::Alphabet(double nx, double ny, const std::string& newText, bool isBold) : FlxTypedSpriteGroup(nx, ny) {
    startPosition->set(nx, ny);
    bold = isBold;
    set_text(newText);
}

// A backslash and an n typed as two characters become a line break. Clearing must come first,
// because createLetters appends to the list and continues from the present _curRow.
std::string Alphabet::set_text(const std::string& value) {
    std::string v = StringTools::replace(value, "\\n", "\n");
    clearLetters();
    createLetters(v);
    updateAlignment();
    text = v;
    return v;
}

void Alphabet::clearLetters() {
    // Backwards, so that erasing an entry does not shift the ones still to visit.
    for (int i = letters->length() - 1; i >= 0; --i) {
        Ref<AlphaCharacter> letter = letters->items[static_cast<size_t>(i)];
        if (!letter) continue;
        letter->kill();
        letters->items.erase(letters->items.begin() + i);
        // Out of the group too, so rewriting a text every frame keeps it small.
        remove(letter, true);
        letter->destroy();
    }
    letters = newArray<Ref<AlphaCharacter>>();
    _curRow = 0;
}

// The pen moves in scaled pixels. Spaces are only counted, and become width when the next drawable
// character comes, so trailing ones add nothing. Characters not in the table take no room.
void Alphabet::createLetters(const std::string& newText) {
    double penX = 0;
    int spaces = 0;
    for (std::string_view ch : characters(newText)) {
        if (ch == "\n") {
            ++_curRow;
            penX = 0;
            continue;
        }
        bool isSpace = ch == " " || (bold && ch == "_");
        if (isSpace) ++spaces;
        std::string character(ch);
        if (isSpace || !AlphaCharacter::allLetters->exists(StringTools::toLowerCase(character))) continue;

        if (spaces > 0) {
            penX += 28 * spaces * scaleX;
            // Normal text wraps only after a space, judged by where the next word starts: on a
            // 1280 wide screen, at 832 or beyond. A long word is not split, and bold text breaks
            // only at line breaks.
            if (!bold && penX >= FlxG::width * 0.65) {
                ++_curRow;
                penX = 0;
            }
        }
        auto letter = make<AlphaCharacter>(penX, _curRow * Y_PER_ROW * scaleY, character, bold, this);
        letter->x += letter->letterOffset->at(0) * scaleX;
        letter->y -= letter->letterOffset->at(1) * scaleY;
        // Normal text gets a 2 pixel gap: a 40 wide letter without a nudge moves the pen by 42 at
        // scale 1, a bold one by 40.
        penX += letter->width + (letter->letterOffset->at(0) + (bold ? 0 : 2)) * scaleX;
        add(letter);
        letters->push(letter);
        spaces = 0;
    }
    for (const Ref<AlphaCharacter>& letter : letters->items) {
        // _curRow counts from 0, so this lifts normal texts of three or more rows. The spawn
        // values are taken after the lift, so that rescaling keeps it.
        if (!bold && _curRow >= 2) letter->y -= LONG_TEXT_ADD * scaleY;
        letter->spawnPos->set(letter->x, letter->y);
        letter->spawnScale->set(scaleX, scaleY);
    }
}

double Alphabet::lettersWidth() const {
    // If minX is still infinite after the loop there were no letters, and the width is 0.
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -minX;
    for (const Ref<AlphaCharacter>& l : letters->items) {
        if (!l) continue;
        minX = std::min(minX, l->x);
        maxX = std::max(maxX, l->x + l->width);
    }
    return std::isinf(minX) ? 0 : maxX - minX;
}

// A larger offset draws further left, so x marks the left edge, middle or right edge of the text.
// Removing the old shift first keeps repeated calls from adding up: a 200 wide text going from
// centered to right changes by -100 + 200.
void Alphabet::updateAlignment() {
    double amount = 0;
    if (alignment == Alignment::CENTERED) amount = lettersWidth() / 2;
    else if (alignment == Alignment::RIGHT) amount = lettersWidth();
    for (const Ref<AlphaCharacter>& l : letters->items) {
        if (!l) continue;
        l->offset->x -= l->alignOffset;
        l->offset->x += amount;
        l->alignOffset = amount;
    }
}

Alignment Alphabet::set_alignment(Alignment value) {
    alignment = value;
    updateAlignment();
    return value;
}

void Alphabet::setAlignmentFromString(const std::string& align) {
    std::string a = StringTools::trim(StringTools::toLowerCase(align));
    if (a == "center" || a == "centered") alignment = Alignment::CENTERED;
    else if (a == "right") alignment = Alignment::RIGHT;
    else alignment = Alignment::LEFT;
    updateAlignment();
}

// Positions come from the spawn record, so repeated changes do not build up: a letter recorded at
// 300 with scale 1 goes to 150 at 0.5.
double Alphabet::set_scaleX(double value) {
    if (value == scaleX) return value;
    scale->x = value;
    for (const Ref<AlphaCharacter>& l : letters->items) {
        if (!l) continue;
        l->scale->x = value;
        l->updateHitbox();
        // Scaled about the screen's origin, where the layout was recorded: a
        // text away from it moves toward it (the screens place theirs so).
        // A text laid out at scale 0 has no layout to rescale from.
        if (l->spawnScale->x != 0) l->set_x(l->spawnPos->x * value / l->spawnScale->x);
    }
    scaleX = value;
    return value;
}

double Alphabet::set_scaleY(double value) {
    if (value == scaleY) return value;
    scale->y = value;
    for (const Ref<AlphaCharacter>& l : letters->items) {
        if (!l) continue;
        l->scale->y = value;
        l->updateHitbox();
        l->updateLetterOffset();
        if (l->spawnScale->y != 0) l->set_y(l->spawnPos->y * value / l->spawnScale->y);
    }
    scaleY = value;
    return value;
}

// Jumps to where update glides, so both need the same formula. With targetY 2, a distance of 120
// and a start of 100, y becomes 2 * 1.3 * 120 + 100 = 412.
void Alphabet::snapToPosition() {
    if (!isMenuItem) return;
    if (changeX) set_x(targetY * distancePerItem->x + startPosition->x);
    if (changeY) set_y(targetY * 1.3 * distancePerItem->y + startPosition->y);
}

void Alphabet::update(double elapsed) {
    if (isMenuItem) {
        // The share of the remaining way covered in this frame, 0.16 at 60 frames a second. The
        // clamp makes a very long frame land on the target and not beyond it.
        double f = std::clamp(elapsed * 9.6, 0.0, 1.0);
        if (changeX) set_x(x + (targetY * distancePerItem->x + startPosition->x - x) * f);
        if (changeY) set_y(y + (targetY * 1.3 * distancePerItem->y + startPosition->y - y) * f);
    }
    FlxTypedSpriteGroup::update(elapsed);
}

void Alphabet::destroy() {
    if (destroyed) return;
    // Letters point back at this text; the group's destroy ends them.
    letters = newArray<Ref<AlphaCharacter>>();
    FlxTypedSpriteGroup::destroy();
}

// text, alignment and the scales go through their setters, so writing them by name updates the
// letters at once. bold is a plain field and takes effect when the text is next set.
REFLECT_CLASS(Alphabet, FlxSpriteGroup, "Alphabet") {
    c.prop("text", &Alphabet::text, &Alphabet::set_text);
    c.field("bold", &Alphabet::bold);
    c.field("letters", &Alphabet::letters);
    c.field("isMenuItem", &Alphabet::isMenuItem);
    c.field("targetY", &Alphabet::targetY);
    c.field("changeX", &Alphabet::changeX);
    c.field("changeY", &Alphabet::changeY);
    c.prop("alignment", &Alphabet::alignment, &Alphabet::set_alignment);
    c.prop("scaleX", &Alphabet::scaleX, &Alphabet::set_scaleX);
    c.prop("scaleY", &Alphabet::scaleY, &Alphabet::set_scaleY);
    c.field("_curRow", &Alphabet::_curRow);
    c.field("distancePerItem", &Alphabet::distancePerItem);
    c.field("startPosition", &Alphabet::startPosition);
    c.staticField("Y_PER_ROW", &Alphabet::Y_PER_ROW);
    c.staticField("LONG_TEXT_ADD", &Alphabet::LONG_TEXT_ADD);
    c.method("set_text", &Alphabet::set_text);
    c.method("clearLetters", &Alphabet::clearLetters);
    c.method("createLetters", &Alphabet::createLetters);
    c.method("set_alignment", &Alphabet::set_alignment);
    c.method("setAlignmentFromString", &Alphabet::setAlignmentFromString);
    c.method("updateAlignment", &Alphabet::updateAlignment);
    c.method("set_scaleX", &Alphabet::set_scaleX);
    c.method("set_scaleY", &Alphabet::set_scaleY);
    c.method("snapToPosition", &Alphabet::snapToPosition);
    c.method("update", &Alphabet::update);
    c.ctor<double, double, std::string, bool>({"", true});
}
