#pragma once
// Comparisons for group and list sorts: byValues(order, a, b) gives `order`
// when a < b, -order when a > b, else 0, so ASCENDING (-1) puts smaller first.
#include "flixel/FlxBasic.h"

class FlxSort : public Object {
    REFLECT_CLASS_DECL(FlxSort)
public:
    static constexpr int ASCENDING = -1;
    static constexpr int DESCENDING = 1;
    static int byValues(int order, double a, double b) { return a < b ? order : a > b ? -order : 0; }
    // By y; members that are not objects compare as 0.
    static int byY(int order, const Ref<FlxBasic>& a, const Ref<FlxBasic>& b);
};
