#pragma once
// An Alphabet that follows another sprite (`sprTracker`) each frame, before
// its own update: position plus (offsetX, offsetY), and, as the copy flags
// say, visibility and alpha. Built at (0, 0) and then rescaled to `scale`.
#include "Alphabet.h"

class AttachedText : public Alphabet {
    REFLECT_CLASS_DECL(AttachedText)
public:
    explicit AttachedText(const std::string& text = "", double offsetX = 0, double offsetY = 0, bool bold = false,
                          double scale = 1);

    double offsetX = 0;
    double offsetY = 0;
    Ref<FlxSprite> sprTracker;
    bool copyVisible = true;
    bool copyAlpha = false;

    void update(double elapsed) override;
    void destroy() override;
};
