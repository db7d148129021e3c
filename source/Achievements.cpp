#include "Achievements.h"

Map<std::string, bool> Achievements::achievementsMap = newMap<std::string, bool>();
int Achievements::henchmenDeath = 0;

REFLECT_CLASS(Achievements, Object, "Achievements") {
    c.staticField("achievementsMap", &Achievements::achievementsMap);
    c.staticField("henchmenDeath", &Achievements::henchmenDeath);
}
