/*
 * Shows an achievement picture chosen by unlock state and pins it to another sprite. The
 * constructor goes through changeAchievement, which stores the id before the reload that reads it.
 */
#include "AttachedAchievement.h"

#include "Achievements.h"
#include "ClientPrefs.h"
#include "Paths.h"

AttachedAchievement::AttachedAchievement(double x, double y, const std::string& name) : FlxSprite(x, y) {
    changeAchievement(name);
    antialiasing = ClientPrefs::globalAntialiasing;
}

void AttachedAchievement::changeAchievement(const std::string& value) {
    tag = value;
    reloadAchievementImage();
}

void AttachedAchievement::reloadAchievementImage() {
    if (Achievements::isAchievementUnlocked(tag)) loadGraphic(Dynamic(Paths::image("achievements/" + tag)));
    else loadGraphic(Dynamic(Paths::image("achievements/lockedachievement")));
    // Scale must follow loadGraphic and come before updateHitbox, which sizes the hitbox from the
    // current frame and scale.
    scale->set(0.7, 0.7);
    updateHitbox();
}

void AttachedAchievement::update(double elapsed) {
    // A tracker at (200, 100) puts the icon at (70, 125); with no tracker the position is left
    // alone.
    if (sprTracker) setPosition(sprTracker->x - 130, sprTracker->y + 25);
    FlxSprite::update(elapsed);
}

void AttachedAchievement::destroy() {
    // Drops the reference without destroying the tracked sprite.
    sprTracker = nullptr;
    FlxSprite::destroy();
}

REFLECT_CLASS(AttachedAchievement, FlxSprite, "AttachedAchievement") {
    c.field("sprTracker", &AttachedAchievement::sprTracker);
    c.field("tag", &AttachedAchievement::tag);
    c.method("changeAchievement", &AttachedAchievement::changeAchievement);
    c.method("reloadAchievementImage", &AttachedAchievement::reloadAchievementImage);
    c.method("update", &AttachedAchievement::update);
    c.ctor<double, double, std::string>({0, 0, ""});
}
