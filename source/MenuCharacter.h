#pragma once
// One of the three characters above the week list, drawn from the file
// images/menucharacters/<name>.json (mod folders first, then the base assets,
// then the base file of DEFAULT_CHARACTER): keys "image" (atlas under
// images/menucharacters/), "idle_anim" and "confirm_anim" (atlas prefixes),
// "flipX", "scale" (absent counts as 0) and "position" (the draw offset).
//
// changeCharacter(null) means "bf"; the current name again does nothing; ""
// hides the sprite. A file that cannot be read or parsed is traced and the
// default character's file is used; without any, the sprite is hidden.
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"

class MenuCharacter : public FlxSprite {
    REFLECT_CLASS_DECL(MenuCharacter)
public:
    // character: a name, or null for "bf".
    explicit MenuCharacter(double x = 0, const Dynamic& character = "bf");

    std::string character;
    bool hasConfirmAnimation = false;

    static std::string DEFAULT_CHARACTER;

    void changeCharacter(const Dynamic& character = "bf");

private:
    bool named_ = false;  // changeCharacter has run once
    // The parsed file for a name; null when none can be read.
    static Dynamic readFile(const std::string& name);
};
