#pragma once
// An empty overlay a script opens over the play state ("openCustomSubstate")
// and fills from its events: every step of its life is sent to all running
// scripts with the overlay's name first ("onCustomSubstateCreate",
// "...CreatePost", "...Update" and "...UpdatePost" with the frame time,
// "...Destroy"). It draws on the topmost camera of the moment it was made.
//
// `instance` is the custom substate whose create ran last; it is cleared when
// that substate is destroyed, so closing it (closeCustomSubstate) never closes
// another overlay that replaced it.
#include "MusicBeatSubstate.h"

#include <string>

class CustomSubstate : public MusicBeatSubstate {
    REFLECT_CLASS_DECL(CustomSubstate)
public:
    static std::string name;
    static Ref<CustomSubstate> instance;

    explicit CustomSubstate(const std::string& name = "unnamed");

    void destroy() override;
    void update(double elapsed) override;
    void create() override;
};
