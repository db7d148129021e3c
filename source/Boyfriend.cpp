/*
 * Adds the player's own hold timing and animation follow-ups ahead of the shared Character update.
 */
#include "Boyfriend.h"

#include "StringTools.h"
#include "core/Reflect.h"
#include "flixel/animation/FlxAnimationController.h"

REFLECT_CLASS(Boyfriend, Character, "Boyfriend") {
    c.field("startedDeath", &Boyfriend::startedDeath);
    c.method("update", &Boyfriend::update);
    c.ctor<double, double, std::string>({0, 0, "bf"});
}

Boyfriend::Boyfriend(double x, double y, const std::string& character) : Character(x, y, character, true) {}

void Boyfriend::update(double elapsed) {
    if (!debugMode && animation->curAnim) {
        const std::string name = curAnimName();
        // Character::update counts hold time only for non-players, so it is counted here.
        if (name.rfind("sing", 0) == 0) holdTimer += elapsed;
        else holdTimer = 0;
        // Read once, so both checks below judge the animation that was current on entry.
        bool finished = curAnimFinished();
        if (finished && StringTools::endsWith(name, "miss")) playAnim("idle", true, false, 10);
        if (finished && name == "firstDeath" && startedDeath) playAnim("deathLoop");
    }
    Character::update(elapsed);
}
