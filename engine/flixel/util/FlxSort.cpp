/*
 * Orders game objects by y through byValues and exposes both comparisons and the two order
 * constants to scripts.
 */
#include "flixel/util/FlxSort.h"

#include "core/Reflect.h"
#include "flixel/FlxObject.h"

namespace {
// Variables whose addresses staticField can take; C++ code keeps using the constants in the
// header.
int ascending = FlxSort::ASCENDING;
int descending = FlxSort::DESCENDING;
}  // namespace

REFLECT_CLASS(FlxSort, Object, "flixel.util.FlxSort") {
    c.staticField("ASCENDING", &ascending);
    c.staticField("DESCENDING", &descending);
    c.staticMethod("byValues", &FlxSort::byValues);
    c.staticMethod("byY", &FlxSort::byY);
}

int FlxSort::byY(int order, const Ref<FlxBasic>& a, const Ref<FlxBasic>& b) {
    auto* oa = dynamic_cast<FlxObject*>(a.get());
    auto* ob = dynamic_cast<FlxObject*>(b.get());
    if (!oa || !ob) return 0;
    return byValues(order, oa->y, ob->y);
}
