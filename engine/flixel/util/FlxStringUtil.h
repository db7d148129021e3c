#pragma once
// Text formatting helpers ("flixel.util.FlxStringUtil").
//  formatTime(seconds, showMS): whole minutes without a leading zero, ":",
//  the seconds within the minute with a leading "0" below 10 (65 -> "1:05",
//  3600 -> "60:00"); with showMS, "." and the hundredths, two digits.
//  Negative and NaN times show as "0:00".
#include "core/Object.h"

#include <string>

class FlxStringUtil : public Object {
    REFLECT_CLASS_DECL(FlxStringUtil)
public:
    FlxStringUtil() = delete;
    static std::string formatTime(double seconds, bool showMS = false);
};
