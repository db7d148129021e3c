/*
 * Reveals a text over time by keeping the whole of it decoded in final_ and a count of visible
 * characters in shown_. showCount is the one place that changes the count and rebuilds the
 * displayed string, so resetText, start, skip and update all go through it. update turns elapsed
 * time into characters and reports completion.
 */
#include "flixel/addons/text/FlxTypeText.h"

#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FontCache.h"

#include <cmath>

REFLECT_CLASS(FlxTypeText, FlxText, "flixel.addons.text.FlxTypeText") {
    c.field("delay", &FlxTypeText::delay);
    c.field("prefix", &FlxTypeText::prefix);
    c.field("paused", &FlxTypeText::paused);
    c.field("sounds", &FlxTypeText::sounds);
    c.field("completeCallback", &FlxTypeText::completeCallback);
    c.method("resetText", &FlxTypeText::resetText);
    c.method("start", &FlxTypeText::start, {nullptr, false, false, nullptr, nullptr});
    c.method("skip", &FlxTypeText::skip);
    c.ctor<double, double, int, std::string, int, bool>({0.0, 0.0, 0, "", 8, true});
}


// The base gets an empty string, so the text stays hidden until typing starts.
FlxTypeText::FlxTypeText(double nx, double ny, int w, const std::string& t, int sz, bool embeddedFont)
    : FlxText(nx, ny, w, "", sz, embeddedFont), final_(fonts::decodeUtf8(t)) {}

void FlxTypeText::showCount(size_t n) {
    shown_ = std::min(n, final_.size());
    set_text(prefix + fonts::encodeUtf8(final_.substr(0, shown_)));
}

void FlxTypeText::resetText(const std::string& t) {
    final_ = fonts::decodeUtf8(t);
    typing_ = false;
    timer_ = 0;
    showCount(0);
}

void FlxTypeText::start(const Dynamic& d, bool forceRestart, bool, const Dynamic&, std::function<void()> callback) {
    if (d.isNumber()) delay = d.asFloat();
    typing_ = true;
    paused = false;
    timer_ = 0;
    if (callback) completeCallback = std::move(callback);
    if (forceRestart) showCount(0);
}

void FlxTypeText::skip() {
    if (typing_) showCount(final_.size());
}

void FlxTypeText::update(double elapsed) {
    FlxText::update(elapsed);
    if (!typing_ || paused) return;
    if (shown_ < final_.size()) {
        size_t add;
        if (delay <= 0) {
            add = final_.size() - shown_;
        } else {
            timer_ += elapsed;
            // The small term absorbs rounding: 0.3 / 0.1 comes out just under 3 and would
            // otherwise lose a character.
            double n = std::floor(timer_ / delay + 1e-9);
            add = n > 0 ? static_cast<size_t>(std::min(n, 1e9)) : 0;
            // Keeps the unused time: 0.12 seconds at a delay of 0.05 adds two characters and
            // carries 0.02 over. The clamp covers a slightly negative rest caused by the rounding
            // term.
            timer_ = std::max(0.0, timer_ - static_cast<double>(add) * delay);
        }
        if (add > 0) {
            showCount(shown_ + add);
            if (sounds && sounds->length() > 0) {
                int pick = sounds->length() == 1 || !FlxG::random ? 0 : FlxG::random->int_(0, sounds->length() - 1);
                if (auto s = sounds->at(pick)) s->play(true);
            }
        }
        return;
    }
    // Cleared before the callback, so a callback that calls start() leaves typing on.
    typing_ = false;
    if (completeCallback) {
        // Runs a copy, since the callback may replace completeCallback while it is executing.
        auto cb = completeCallback;
        cb();
    }
}
