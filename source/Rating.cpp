/*
 * Derives a grade's image, counter and window names from its one name and adds hits to the play
 * state by that counter name.
 */
#include "Rating.h"

#include "PlaySession.h"

Rating::Rating(const std::string& name) : name(name), image(name), counter(name + "s") {
    Dynamic window;
    // For the name "good" this reads "goodWindow", and the counter is "goods". A missing class or
    // null value leaves the window at 0.
    if (const ClassInfo* prefs = Classes::find("ClientPrefs")) window = prefs->getStatic(name + "Window");
    hitWindow = window.isNull() ? Dynamic(0) : window;
}

void Rating::increase(int amount) {
    Object* current = PlaySession::current();
    // Without a running play state the call does nothing.
    if (!current) return;
    Object& play = *current;
    play.setField(counter, Dynamic(play.getField(counter).asInt() + amount));
}

REFLECT_CLASS(Rating, Object, "Rating") {
    c.field("name", &Rating::name);
    c.field("image", &Rating::image);
    c.field("counter", &Rating::counter);
    c.field("hitWindow", &Rating::hitWindow);
    c.field("ratingMod", &Rating::ratingMod);
    c.field("score", &Rating::score);
    c.field("noteSplash", &Rating::noteSplash);
    c.method("increase", &Rating::increase, {1});
    c.ctor<std::string>();
}
