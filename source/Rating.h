#pragma once
// One timing grade of a note hit. The window is copied from the settings
// member named after the grade ("<name>Window") when the grade is made.
#include "core/Reflect.h"

class Rating : public Object {
    REFLECT_CLASS_DECL(Rating)
public:
    explicit Rating(const std::string& name);

    std::string name;
    std::string image;
    std::string counter;
    Dynamic hitWindow = 0;  // ms; null means no window
    double ratingMod = 1;
    int score = 350;
    bool noteSplash = true;

    // Adds amount to the running play state's member named by counter.
    void increase(int amount = 1);
};
