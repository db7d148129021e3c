/*
 * Keeps the achievement table and the player's unlocks as shared static state. Unlocks are kept by
 * id and not by row, so the table only serves to look up texts and positions. loadAchievements
 * brings in the saved state; unlocking changes memory only, until the settings are saved.
 */
#include "Achievements.h"

#include "Paths.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

namespace {
// The column order is relied on elsewhere: getAchievementIndex compares column 2, and the pop-up
// reads its texts from columns 0 and 1.
DynArray row(const char* name, const char* description, const char* id, bool hidden) {
    return newDynArray({Dynamic(name), Dynamic(description), Dynamic(id), Dynamic(hidden)});
}
}  // namespace

// The ids are what the save holds, so changing one loses its stored unlock, while names and
// descriptions can change freely.
Array<DynArray> Achievements::achievementsStuff = newArray<DynArray>({
    row("Freaky on a Solvik Night", "Play on a Solvik... Night.", "solvik_night_play", true),
    row("She Calls Me Daddy Too", "Beat Week 1 on Hard with no Misses.", "week1_nomiss", false),
    row("No More Tricks", "Beat Week 2 on Hard with no Misses.", "week2_nomiss", false),
    row("Call Me The Hitman", "Beat Week 3 on Hard with no Misses.", "week3_nomiss", false),
    row("Lady Killer", "Beat Week 4 on Hard with no Misses.", "week4_nomiss", false),
    row("Missless Christmas", "Beat Week 5 on Hard with no Misses.", "week5_nomiss", false),
    row("Highscore!!", "Beat Week 6 on Hard with no Misses.", "week6_nomiss", false),
    row("God Effing Damn It!", "Beat Week 7 on Hard with no Misses.", "week7_nomiss", false),
    row("What a Jivvin' Disaster!", "Complete a Song with a rating lower than 20%.", "ur_bad", false),
    row("Perfectionist", "Complete a Song with a rating of 100%.", "ur_good", false),
    row("Roadkill Enthusiast", "Watch the Henchmen die over 100 times.", "roadkill_enthusiast", false),
    row("Oversinging Much...?", "Hold down a note for 10 seconds.", "oversinging", false),
    row("Hyperactive", "Finish a Song without going Idle.", "hype", false),
    row("Just the Two of Us", "Finish a Song pressing only two keys.", "two_keys", false),
    row("Toaster Gamer", "Have you tried to run the game on a toaster?", "toastie", false),
    row("Debugger", "Beat the \"Test\" Stage from the Chart Editor.", "debugger", true),
});
Map<std::string, bool> Achievements::achievementsMap = newMap<std::string, bool>();
int Achievements::henchmenDeath = 0;

// Unlocking an id again leaves the map as it was but plays the sound once more, so ask
// isAchievementUnlocked first.
void Achievements::unlockAchievement(const std::string& name) {
    if (!achievementsMap) achievementsMap = newMap<std::string, bool>();
    achievementsMap->set(name, true);
    if (FlxG::sound) FlxG::sound->play(Paths::sound("confirmMenu"), 0.7);
}

// An id that is absent, one stored as false and a null map all count as locked.
bool Achievements::isAchievementUnlocked(const std::string& name) {
    const bool* v = achievementsMap ? achievementsMap->find(name) : nullptr;
    return v && *v;
}

// The first match wins: "week1_nomiss" gives 1 and "ur_bad" gives 8. The table can be replaced
// through reflection, so null rows, short rows and ids that are not strings are passed over.
int Achievements::getAchievementIndex(const std::string& name) {
    if (!achievementsStuff) return -1;
    for (int i = 0; i < achievementsStuff->length(); ++i) {
        const DynArray& r = achievementsStuff->items[static_cast<size_t>(i)];
        if (r && r->length() > 2 && r->at(2).isString() && r->at(2).str() == name) return i;
    }
    return -1;
}

void Achievements::loadAchievements() {
    if (!FlxG::save || !FlxG::save->data.isObject()) return;
    Dynamic stored = FlxG::save->data.get("achievementsMap");
    if (!stored.isNull()) {
        // The stored map replaces the current one without merging, so unlocks made before loading
        // and not yet saved are dropped.
        if (Map<std::string, bool> m = Conv<Map<std::string, bool>>::from(stored)) achievementsMap = m;
        else TRACE("Ignoring the saved achievements: not a map");
    }
    // A number truncated toward zero, a Bool as 0 or 1.
    Dynamic count = FlxG::save->data.get("henchmenDeath");
    // A count already begun is kept: a stored 12.9 gives 12 when the counter is 0, but a counter
    // at 3 stays 3.
    if (henchmenDeath == 0 && !count.isNull()) henchmenDeath = count.asInt();
}

REFLECT_CLASS(Achievements, Object, "Achievements") {
    c.staticField("achievementsStuff", &Achievements::achievementsStuff);
    c.staticField("achievementsMap", &Achievements::achievementsMap);
    c.staticField("henchmenDeath", &Achievements::henchmenDeath);
    c.staticMethod("unlockAchievement", &Achievements::unlockAchievement);
    c.staticMethod("isAchievementUnlocked", &Achievements::isAchievementUnlocked);
    c.staticMethod("getAchievementIndex", &Achievements::getAchievementIndex);
    c.staticMethod("loadAchievements", &Achievements::loadAchievements);
}
