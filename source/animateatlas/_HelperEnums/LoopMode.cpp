/*
 * Defines the three loop mode strings, exposes them to reflection through getters without setters,
 * and checks whether a dynamic value is one of them.
 */
#include "animateatlas/_HelperEnums/LoopMode.h"

namespace animateatlas {

const std::string LoopMode::LOOP = "loop";
const std::string LoopMode::PLAY_ONCE = "playonce";
const std::string LoopMode::SINGLE_FRAME = "singleframe";

REFLECT_CLASS(LoopMode, Object, "animateatlas._HelperEnums.LoopMode") {
    c.staticGetter("LOOP", [] { return LoopMode::LOOP; });
    c.staticGetter("PLAY_ONCE", [] { return LoopMode::PLAY_ONCE; });
    c.staticGetter("SINGLE_FRAME", [] { return LoopMode::SINGLE_FRAME; });
    c.staticMethod("isValid", [](const Dynamic& v) { return LoopMode::isValid(v); });
}

bool LoopMode::isValid(const Dynamic& value) {
    // A null or a number is rejected here, before str() is used; the comparison is case-sensitive,
    // so "Loop" fails.
    if (!value.isString()) return false;
    const std::string& v = value.str();
    return v == LOOP || v == PLAY_ONCE || v == SINGLE_FRAME;
}

}  // namespace animateatlas
