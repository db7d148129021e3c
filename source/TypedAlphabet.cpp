/*
 * Reveals a line of letters step by step on top of the base text layout. set_text lays the letters
 * out, hides them and rewinds the counters; update then advances _curLetter from -1 to the last
 * index and calls finish, while finishText jumps straight to the end. finishedText is the gate:
 * once it is set, update only runs the base class, until set_text or resetDialogue clears it.
 */
#include "TypedAlphabet.h"

#include "Paths.h"

#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>

TypedAlphabet::TypedAlphabet(double nx, double ny, const std::string& newText, double newDelay, bool isBold)
    : Alphabet(nx, ny, "", isBold) {
    // The base built an empty text; this one is typed.
    set_text(newText);
    delay = newDelay;
}

std::string TypedAlphabet::set_text(const std::string& value) {
    std::string v = Alphabet::set_text(value);
    _curLetter = -1;
    finishedText = false;
    _timeToUpdate = 0;
    for (const Ref<AlphaCharacter>& l : letters->items)
        if (l) l->set_visible(false);
    return v;
}

void TypedAlphabet::showCharacterUpTo(int upTo) {
    // The clamp makes an empty text show nothing; update still finishes it on the first step,
    // since 0 >= -1.
    int last = std::min(upTo, letters->length() - 1);
    for (int i = std::max(_curLetter, 0); i <= last; ++i)
        if (Ref<AlphaCharacter> l = letters->items[static_cast<size_t>(i)]) l->set_visible(true);
}

void TypedAlphabet::playSound() {
    if (sound.empty() || !FlxG::sound) return;
    FlxG::sound->play(Paths::sound(sound), volume);
}

void TypedAlphabet::finish() {
    // Set before the callback runs, so a callback that calls finishText returns at once instead of
    // recursing.
    finishedText = true;
    if (onFinish) {
        auto done = onFinish;  // the callback may replace it
        done();
    }
}

void TypedAlphabet::update(double elapsed) {
    if (!finishedText) {
        _timeToUpdate += elapsed;
        bool playedSound = false;
        while (_timeToUpdate >= delay && !finishedText) {
            showCharacterUpTo(_curLetter + 1);
            // _curLetter is still the index before this step, so fast text is silent on its first
            // letter (-1 % 2 is -1) and sounds on its second (0).
            if (!playedSound && (delay > 0.025 || _curLetter % 2 == 0)) playSound();
            playedSound = true;
            // Advancing before finish lets a callback that sets a new text keep its rewound -1.
            ++_curLetter;
            if (_curLetter >= letters->length() - 1) finish();
            _timeToUpdate = 0;
            if (delay > 0) break;
        }
    }
    Alphabet::update(elapsed);
}

void TypedAlphabet::finishText() {
    if (finishedText) return;
    showCharacterUpTo(letters->length() - 1);
    playSound();
    finish();
    _timeToUpdate = 0;
}

// Rewinds the counters but leaves the letters as visible as they were; hiding them is done in
// set_text.
void TypedAlphabet::resetDialogue() {
    _curLetter = -1;
    finishedText = false;
    _timeToUpdate = 0;
}

REFLECT_CLASS(TypedAlphabet, Alphabet, "TypedAlphabet") {
    c.field("onFinish", &TypedAlphabet::onFinish);
    c.field("finishedText", &TypedAlphabet::finishedText);
    c.field("delay", &TypedAlphabet::delay);
    c.field("sound", &TypedAlphabet::sound);
    c.field("volume", &TypedAlphabet::volume);
    c.field("_curLetter", &TypedAlphabet::_curLetter);
    c.field("_timeToUpdate", &TypedAlphabet::_timeToUpdate);
    c.method("set_text", &TypedAlphabet::set_text);
    c.method("update", &TypedAlphabet::update);
    c.method("showCharacterUpTo", &TypedAlphabet::showCharacterUpTo);
    c.method("finishText", &TypedAlphabet::finishText);
    c.method("resetDialogue", &TypedAlphabet::resetDialogue);
    c.ctor<double, double, std::string, double, bool>({"", 0.05, false});
}
