#pragma once
// A text that types itself: `text` shows `prefix` plus the first characters
// of the text given to resetText, one more every `delay` seconds while typing.
//
// Rules:
//  - start(delay, forceRestart, ..., callback) begins typing (a null delay
//    keeps the current one; forceRestart starts again from no characters; a
//    callback replaces completeCallback). Characters are counted as code points.
//  - Each update while typing and not paused adds floor(time / delay)
//    characters (a delay of 0 or less: all of them); when at least one was
//    added, one of `sounds` plays (chosen with FlxG.random when there are
//    several), restarted.
//  - The update that finds every character shown stops typing and then runs
//    completeCallback. skip() shows every character at once; the completion
//    follows on the next update.
#include "core/Array.h"
#include "flixel/text/FlxText.h"

#include <functional>
#include <string>

class FlxSound;

class FlxTypeText : public FlxText {
    REFLECT_CLASS_DECL(FlxTypeText)
public:
    FlxTypeText(double x = 0, double y = 0, int width = 0, const std::string& text = "", int size = 8,
                bool embeddedFont = true);

    double delay = 0.05;
    std::string prefix;
    bool paused = false;
    Array<Ref<FlxSound>> sounds;
    std::function<void()> completeCallback;

    void resetText(const std::string& text);
    void start(const Dynamic& delay = Dynamic(), bool forceRestart = false, bool autoErase = false,
               const Dynamic& skipKeys = Dynamic(), std::function<void()> callback = {});
    void skip();
    bool typing() const { return typing_; }

    void update(double elapsed) override;

private:
    void showCount(size_t n);
    std::u32string final_;
    size_t shown_ = 0;
    double timer_ = 0;
    bool typing_ = false;
};
