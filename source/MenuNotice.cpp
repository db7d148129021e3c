/*
 * Keeps two pieces of shared state: one pending message for the next screen, and the line shown
 * last together with its screen. loadChart reports a failure through show when it has a screen and
 * through post otherwise; showPosted later turns the pending message into a visible line.
 */
#include "MenuNotice.h"

#include "Paths.h"
#include "Song.h"

#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"

namespace {
std::string& posted() {
    static std::string s;
    return s;
}
// The line shown last, with the screen it is on.
Ref<FlxText>& current() {
    static Ref<FlxText> t;
    return t;
}
FlxState*& currentScreen() {
    // Only compared by address and never dereferenced, so it does not keep the screen alive.
    static FlxState* s = nullptr;
    return s;
}
}  // namespace

namespace MenuNotice {

void show(FlxState& screen, const std::string& text) {
    // A line that belongs to a different screen is left alone.
    if (Ref<FlxText>& old = current(); old && currentScreen() == &screen) {
        screen.remove(old, true);
        old->destroy();
    }
    auto line = make<FlxText>(0, FlxG::height - 90, FlxG::width, text, 24);
    line->setFormat(Paths::font("grumb.ttf"), 24, FlxColor::WHITE, "center", FlxTextBorderStyle::OUTLINE,
                    FlxColor::BLACK);
    line->scrollFactor->set(0, 0);
    screen.add(line);
    current() = line;
    currentScreen() = &screen;
    // The lambda holds a reference, so the object still exists when the timer fires, but its
    // screen may have destroyed it; hence the check. The fade ends 3.5 seconds after show.
    make<FlxTimer>()->start(3.0, [line](Ref<FlxTimer>) {
        if (line->destroyed) return;
        auto to = make<Anon>();
        to->set("alpha", 0.0);
        FlxTween::tween(Dynamic(line), Dynamic(to), 0.5);
    });
}

// There is a single slot: a second post before showPosted replaces the first.
void post(const std::string& text) { posted() = text; }

void showPosted(FlxState& screen) {
    if (posted().empty()) return;
    std::string text = std::move(posted());
    // A moved-from string has unspecified contents, so it is cleared explicitly; the next screen
    // then does not repeat the notice.
    posted().clear();
    show(screen, text);
}

Dynamic loadChart(FlxState* screen, const std::string& chart, const std::string& folder) {
    // Used only for the messages; the loader receives the raw chart and folder names.
    std::string file = "data/" + Paths::formatToSongPath(folder) + "/" + Paths::formatToSongPath(chart) + ".json";
    try {
        Dynamic song = Song::loadFromJson(chart, folder);
        if (!song.isNull()) return song;
        TRACE("Could not load the chart ", file, ": no song in it");
    } catch (const RuntimeError& e) {
        // Only RuntimeError is turned into a notice; other exceptions reach the caller.
        TRACE("Could not load the chart ", file, ": ", e.what());
    }
    if (FlxG::sound) FlxG::sound->play(Paths::sound("cancelMenu"));
    std::string text = "Missing or unreadable chart: " + file;
    if (screen) show(*screen, text);
    else post(text);
    return Dynamic();
}

}  // namespace MenuNotice
