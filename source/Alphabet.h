#pragma once
// The bitmap-font text: `Alphabet` is a sprite group of `AlphaCharacter`
// glyphs cut from the atlas "alphabet", bold (one shape per letter) or normal
// (upper and lower case). List menus use its menu-item mode, in which a row
// glides toward startPosition + targetY x (distancePerItem.x, 1.3 x
// distancePerItem.y).
//
// Layout (set_text): "\n" written as backslash + n is a line break. Spaces
// (" ", and "_" in bold) are counted and applied before the next glyph, 28 x
// scaleX each; in the normal style a pen at or past 0.65 x FlxG.width after
// spaces starts a new row. Characters that are not keys of
// AlphaCharacter::allLetters are skipped without moving the pen. Glyphs are
// nudged by their table offsets; the normal style adds 2 x scaleX between
// glyphs; a normal-style text of three rows or more moves up LONG_TEXT_ADD.
//
// Alignment moves every glyph's offset.x by 0, half or all of the width of the
// current glyphs (rows are not aligned one by one). A text change kills,
// removes and destroys the old glyphs.
#include "core/Map.h"
#include "core/Reflect.h"
#include "flixel/group/FlxSpriteGroup.h"

#include <string>

class Alphabet;

enum class Alignment : int { LEFT, CENTERED, RIGHT };
REFLECT_ENUM_DECL(Alignment)

class AlphaCharacter : public FlxSprite {
    REFLECT_CLASS_DECL(AlphaCharacter)
public:
    AlphaCharacter(double x, double y, const std::string& character, bool bold, Alphabet* parent);

    std::string image;
    // The owning text (not held: it owns its letters).
    Alphabet* parent = nullptr;
    double alignOffset = 0;
    Array<double> letterOffset = newArray<double>({0, 0});
    Ref<FlxPoint> spawnPos = newPoint();
    Ref<FlxPoint> spawnScale = newPoint();

    // One-character key -> null or a record {anim, offsets, offsetsBold}.
    static Map<std::string, Dynamic> allLetters;
    // True for a text whose first character is an ASCII letter.
    static bool isTypeAlphabet(const std::string& c);

    std::string set_image(const std::string& name);
    void updateLetterOffset();
};

class Alphabet : public FlxTypedSpriteGroup<AlphaCharacter> {
    REFLECT_CLASS_DECL(Alphabet)
public:
    Alphabet(double x, double y, const std::string& text = "", bool bold = true);

    std::string text;
    bool bold = false;
    Array<Ref<AlphaCharacter>> letters = newArray<Ref<AlphaCharacter>>();
    bool isMenuItem = false;
    int targetY = 0;
    bool changeX = true;
    bool changeY = true;
    Alignment alignment = Alignment::LEFT;
    double scaleX = 1;
    double scaleY = 1;
    int _curRow = 0;
    Ref<FlxPoint> distancePerItem = newPoint(20, 120);
    Ref<FlxPoint> startPosition = newPoint();

    static double Y_PER_ROW;
    static double LONG_TEXT_ADD;

    virtual std::string set_text(const std::string& value);
    void clearLetters();
    void createLetters(const std::string& newText);
    Alignment set_alignment(Alignment value);
    void setAlignmentFromString(const std::string& align);
    void updateAlignment();
    double set_scaleX(double value);
    double set_scaleY(double value);
    void snapToPosition();
    void update(double elapsed) override;
    void destroy() override;

    // The width of the current glyphs (the alignment's measure).
    double lettersWidth() const;
};
