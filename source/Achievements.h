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
    // The unlocks and the counter from the main save: a stored map replaces the
    // current one (a value that is no such map is ignored); the counter is read
    // only while it is still 0.
    static void loadAchievements();
};
