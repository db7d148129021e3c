#pragma once
// Small helpers the play state's files share (not part of its interface).
#include "core/Anon.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace playstate {

constexpr int kLanes = 4;

inline bool laneOk(int lane) { return lane >= 0 && lane < kLanes; }

// An element of a number list; a missing list or element reads as 0.
inline double entry(const Array<double>& a, int i) { return a && i >= 0 && i < a->length() ? (*a)[i] : 0.0; }

// The chart section at floor(step / 16), so the countdown's negative steps
// lie under no section; null without a chart.
inline Dynamic sectionAtStep(const Dynamic& song, int step) {
    if (song.isNull()) return Dynamic();
    int section = step >= 0 ? step / 16 : -((15 - step) / 16);
    return song.get("notes").at(section);
}

// A record for tween targets and event rows.
inline Dynamic record(std::initializer_list<std::pair<std::string, Dynamic>> fields) {
    return Dynamic(Ref<Anon>::adopt(new Anon(fields)));
}

}  // namespace playstate
