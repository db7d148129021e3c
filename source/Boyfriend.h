#pragma once
// The player's character: always built as a player, keeps its own sing hold
// time, ends miss animations in the idle pose (at frame 10) and goes from
// "firstDeath" into "deathLoop" once startedDeath is set.
#include "Character.h"

class Boyfriend : public Character {
    REFLECT_CLASS_DECL(Boyfriend)
public:
    explicit Boyfriend(double x = 0, double y = 0, const std::string& character = "bf");

    bool startedDeath = false;

    void update(double elapsed) override;
};
