#pragma once
// The achievement table; for now the unlock state the settings store saves.
#include "core/Map.h"
#include "core/Reflect.h"

class Achievements : public Object {
    REFLECT_CLASS_DECL(Achievements)
public:
    static Map<std::string, bool> achievementsMap;
    static int henchmenDeath;

    static bool isAchievementUnlocked(const std::string& name);
    // Marks it unlocked and plays "confirmMenu" at 0.7.
    static void unlockAchievement(const std::string& name);
};
