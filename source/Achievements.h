#pragma once
// The achievement table and the unlock state. Each row of achievementsStuff is
// [name, description, id, hidden]; the id is also the icon's image key under
// "achievements/". The unlocks (id -> true) and the henchmen counter live in
// the main save as "achievementsMap" and "henchmenDeath"; saving them is part
// of ClientPrefs::saveSettings.
#include "core/Array.h"
#include "core/Map.h"
#include "core/Reflect.h"

class Achievements : public Object {
    REFLECT_CLASS_DECL(Achievements)
public:
    static Array<DynArray> achievementsStuff;
    static Map<std::string, bool> achievementsMap;
    static int henchmenDeath;

    // Marks it unlocked (any id, also one not in the table) and plays
    // "confirmMenu" at 0.7. It does not save.
    static void unlockAchievement(const std::string& name);
    static bool isAchievementUnlocked(const std::string& name);
    // The row whose id equals name (case-sensitive), or -1.
    static int getAchievementIndex(const std::string& name);
    // The unlocks and the counter from the main save: a stored map replaces the
    // current one (a value that is no such map is ignored); the counter is read
    // only while it is still 0 (a fraction truncated, a Bool as 0 or 1).
    static void loadAchievements();
};
