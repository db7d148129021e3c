/*
 * Formats a time as minutes and seconds, with optional hundredths, and offers this to scripts.
 */
#include "flixel/util/FlxStringUtil.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxStringUtil, Object, "flixel.util.FlxStringUtil") {
    c.staticMethod("formatTime", &FlxStringUtil::formatTime, {false});
}

std::string FlxStringUtil::formatTime(double seconds, bool showMS) {
    // Written as a negated test because NaN fails any ordering comparison and so becomes 0 too.
    if (!(seconds > 0)) seconds = 0;
    int32_t whole = toInt(seconds);
    std::string out = std::to_string(whole / 60) + ":";
    int secs = whole % 60;
    if (secs < 10) out += "0";
    out += std::to_string(secs);
    if (showMS) {
        int hundredths = toInt((seconds - whole) * 100);
        out += hundredths < 10 ? ".0" : ".";
        out += std::to_string(hundredths);
    }
    return out;
}
