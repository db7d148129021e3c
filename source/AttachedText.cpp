/*
 * Places an Alphabet beside a tracked sprite by writing position, visibility and alpha before the
 * base text update runs.
 */
#include "AttachedText.h"

AttachedText::AttachedText(const std::string& newText, double ox, double oy, bool isBold, double newScale)
    : Alphabet(0, 0, newText, isBold) {
    // The base constructor has already laid the text out, so the scale goes through the setters.
    set_scaleX(newScale);
    set_scaleY(newScale);
    // Keeps the menu-row glide from competing with the position taken from the tracker.
    isMenuItem = false;
    offsetX = ox;
    offsetY = oy;
}

void AttachedText::update(double elapsed) {
    if (sprTracker) {
        set_x(sprTracker->x + offsetX);
        set_y(sprTracker->y + offsetY);
        if (copyVisible) set_visible(sprTracker->visible);
        if (copyAlpha) set_alpha(sprTracker->alpha);
    }
    Alphabet::update(elapsed);
}

void AttachedText::destroy() {
    sprTracker = nullptr;
    Alphabet::destroy();
}

REFLECT_CLASS(AttachedText, Alphabet, "AttachedText") {
    c.field("offsetX", &AttachedText::offsetX);
    c.field("offsetY", &AttachedText::offsetY);
    c.field("sprTracker", &AttachedText::sprTracker);
    c.field("copyVisible", &AttachedText::copyVisible);
    c.field("copyAlpha", &AttachedText::copyAlpha);
    c.method("update", &AttachedText::update);
    c.ctor<std::string, double, double, bool, double>({"", 0, 0, false, 1});
}
