/*
 * Loads a face image, cuts it into two frames and can keep it beside another sprite. changeIcon
 * does the loading and stores the offsets, which updateHitbox puts back whenever the hitbox is
 * computed again. With a tracker set, each update moves the icon after it.
 */
#include "HealthIcon.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "StringTools.h"
#include "flixel/animation/FlxAnimationController.h"

#include <cmath>

REFLECT_CLASS(HealthIcon, FlxSprite, "HealthIcon") {
    c.field("sprTracker", &HealthIcon::sprTracker);
    c.field("isOldIcon", &HealthIcon::isOldIcon);
    c.field("isPlayer", &HealthIcon::isPlayer);
    c.field("char", &HealthIcon::char_);
    c.field("iconOffsets", &HealthIcon::iconOffsets);
    c.method("changeIcon", &HealthIcon::changeIcon);
    c.method("getCharacter", &HealthIcon::getCharacter);
    c.method("swapOldIcon", &HealthIcon::swapOldIcon);
    c.method("update", &HealthIcon::update);
    c.method("updateHitbox", &HealthIcon::updateHitbox);
    c.ctor<std::string, bool>({"bf", false});
}

HealthIcon::HealthIcon(const std::string& character, bool player) {
    isOldIcon = character == "bf-old";
    isPlayer = player;
    changeIcon(character);
    scrollFactor->set(0, 0);
}

void HealthIcon::changeIcon(const std::string& character) {
    // Asking for the face already shown costs nothing; char_ is written only near the end, once
    // the new image is in place.
    if (character == char_) return;
    std::string name = "icons/" + character;
    if (!Paths::fileExists("images/" + name + ".png", Paths::AssetType::IMAGE)) name = "icons/icon-" + character;
    if (!Paths::fileExists("images/" + name + ".png", Paths::AssetType::IMAGE)) name = "icons/icon-face";
    Ref<FlxGraphic> file = Paths::image(name);
    loadGraphic(Dynamic(file));
    // The first load gives the size of the whole image, which this second one needs to cut it:
    // 300x150 becomes two frames of 150x150.
    loadGraphic(Dynamic(file), true, static_cast<int>(std::floor(width / 2)), static_cast<int>(std::floor(height)));
    // Half of what a frame has beyond 150 pixels of width, used for both axes: a 200 wide frame
    // gives 25, a 150 wide one 0.
    double excess = (width - 150) / 2;
    if (!iconOffsets) iconOffsets = newArray<double>();
    iconOffsets->setAt(0, excess);
    iconOffsets->setAt(1, excess);
    // Must follow the offsets above, since the override reads them.
    updateHitbox();
    // A frame rate of 0 holds the frame still, so the face changes only when the frame is set from
    // outside.
    animation->add(character, newArray<int>({0, 1}), 0, false, isPlayer);
    animation->play(character);
    char_ = character;
    bool smooth = ClientPrefs::globalAntialiasing;
    if (StringTools::endsWith(character, "-pixel")) smooth = false;
    set_antialiasing(smooth);
}

void HealthIcon::swapOldIcon() {
    isOldIcon = !isOldIcon;
    changeIcon(isOldIcon ? "bf-old" : "bf");
}

void HealthIcon::update(double elapsed) {
    FlxSprite::update(elapsed);
    if (sprTracker) {
        set_x(sprTracker->x + sprTracker->get_width() + 12);  // a text group measures its letters
        set_y(sprTracker->y - 30);
    }
}

void HealthIcon::updateHitbox() {
    FlxSprite::updateHitbox();
    // The base method computes its own offset, so the icon's must be written after it.
    offset->set(iconOffsets ? iconOffsets->at(0) : 0, iconOffsets ? iconOffsets->at(1) : 0);
}
