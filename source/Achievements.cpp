#include "Achievements.h"

#include "Paths.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"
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

void Achievements::loadAchievements() {
    if (!FlxG::save || !FlxG::save->data.isObject()) return;
    Dynamic stored = FlxG::save->data.get("achievementsMap");
    if (!stored.isNull()) {
        if (Map<std::string, bool> m = Conv<Map<std::string, bool>>::from(stored))
            achievementsMap = m;
        else
            TRACE("Ignoring the saved achievements: not a map");
    }
    Dynamic count = FlxG::save->data.get("henchmenDeath");
    if (henchmenDeath == 0 && !count.isNull()) henchmenDeath = count.asInt();
}

REFLECT_CLASS(Achievements, Object, "Achievements") {
    c.staticField("achievementsMap", &Achievements::achievementsMap);
    c.staticField("henchmenDeath", &Achievements::henchmenDeath);
    c.staticMethod("isAchievementUnlocked", &Achievements::isAchievementUnlocked);
    c.staticMethod("unlockAchievement", &Achievements::unlockAchievement);
    c.staticMethod("loadAchievements", &Achievements::loadAchievements);
}
