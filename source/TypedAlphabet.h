#pragma once
// An Alphabet whose letters appear one at a time, with a typing sound.
//
// Each update adds the frame time; once `delay` seconds have gathered the
// next letter shows (at most one per frame while delay > 0, the rest of the
// time dropped; a delay of 0 or less shows the whole line in one frame). The
// sound plays on the first reveal of a frame when `sound` is not "" and the
// delay is above 0.025 or the letter index before the step is even. When the
// last letter shows, finishedText is set and onFinish runs once.
// `_curLetter` counts letters, not characters.
#include "Alphabet.h"

#include <functional>

class TypedAlphabet : public Alphabet {
    REFLECT_CLASS_DECL(TypedAlphabet)
public:
    TypedAlphabet(double x, double y, const std::string& text = "", double delay = 0.05, bool bold = false);

    std::function<void()> onFinish;
    bool finishedText = false;
    double delay = 0.05;
    std::string sound = "dialogue";
    double volume = 1;
    int _curLetter = -1;
    double _timeToUpdate = 0;

    std::string set_text(const std::string& value) override;
    void update(double elapsed) override;
    void showCharacterUpTo(int upTo);
    void finishText();
    void resetDialogue();

private:
    void playSound();
    void finish();
};
