#include "Achievements.h"

#include "Paths.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

Map<std::string, bool> Achievements::achievementsMap = newMap<std::string, bool>();
int Achievements::henchmenDeath = 0;

bool Achievements::isAchievementUnlocked(const std::string& name) {
    const bool* v = achievementsMap ? achievementsMap->find(name) : nullptr;
    return v && *v;
}

void Achievements::unlockAchievement(const std::string& name) {
    if (achievementsMap) achievementsMap->set(name, true);
    if (FlxG::sound) FlxG::sound->play(Paths::sound("confirmMenu"), 0.7);
}

REFLECT_CLASS(Achievements, Object, "Achievements") {
    c.staticField("achievementsMap", &Achievements::achievementsMap);
    c.staticField("henchmenDeath", &Achievements::henchmenDeath);
    c.staticMethod("isAchievementUnlocked", &Achievements::isAchievementUnlocked);
    c.staticMethod("unlockAchievement", &Achievements::unlockAchievement);
}
