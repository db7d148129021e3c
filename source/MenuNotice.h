#pragma once
// A short line at the bottom of a menu that fades after a few seconds, and the
// menus' guarded chart load: a chart that is missing or unreadable is traced
// with its file, "cancelMenu" plays, the notice names the chart, and the
// caller gets null and stays usable.
#include "core/Dynamic.h"

#include <string>

class FlxState;

namespace MenuNotice {
// Shows the line on the screen (replacing its earlier one).
void show(FlxState& screen, const std::string& text);
// Keeps a line for the next screen that calls showPosted (a screen that
// leaves at once has nothing to show it on).
void post(const std::string& text);
void showPosted(FlxState& screen);
// Song.loadFromJson(chart, folder); null when it fails (see above). The
// notice goes to `screen`, or is posted when there is none.
Dynamic loadChart(FlxState* screen, const std::string& chart, const std::string& folder);
}  // namespace MenuNotice
