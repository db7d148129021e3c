#pragma once
// A character face beside the health bar: frame 0 the normal face, frame 1 the
// losing one, cut from an image of two faces side by side. Looks for
// icons/<name>, then icons/icon-<name>, then icons/icon-face.
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"

class HealthIcon : public FlxSprite {
    REFLECT_CLASS_DECL(HealthIcon)
public:
    explicit HealthIcon(const std::string& character = "bf", bool isPlayer = false);

    Ref<FlxSprite> sprTracker;
    bool isOldIcon = false;
    bool isPlayer = false;
    std::string char_;  // "char" by name
    Array<double> iconOffsets = newArray<double>({0, 0});

    void changeIcon(const std::string& character);
    std::string getCharacter() const { return char_; }
    void swapOldIcon();
    void update(double elapsed) override;
    void updateHitbox() override;
};
