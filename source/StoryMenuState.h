#pragma once
// The story menu. For now: the completed weeks and the week lock rule, which
// the freeplay list and the quick week start share.
//
// Lock rule: a week is locked when it does not start unlocked, names a week
// before it (weekBefore not null or empty), and the completion map has no true
// entry for that week. A name that no loaded week has is not locked.
#include "MusicBeatState.h"

#include "core/Map.h"

class StoryMenuState : public MusicBeatState {
    REFLECT_CLASS_DECL(StoryMenuState)
public:
    StoryMenuState() = default;

    // Week file name -> finished; kept in the main save under "weekCompleted".
    static Map<std::string, bool> weekCompleted;

    bool weekIsLocked(const std::string& name);
    // The rule over any completion map.
    static bool isWeekLocked(const std::string& name, const Map<std::string, bool>& completed);
    // Replaces weekCompleted with a value read from the save; a value that is
    // not a map is refused with a trace line and the map keeps its value.
    static void setWeekCompleted(const Dynamic& saved);
};
