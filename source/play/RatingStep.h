#pragma once
// One row of the play state's ratingStuff: a rating name and its accuracy
// threshold (by name a class of its own).
#include "core/Reflect.h"

#include <string>

class RatingStep : public Object {
    REFLECT_CLASS_DECL(RatingStep)
public:
    RatingStep(const std::string& name = "", double threshold = 0) : name(name), threshold(threshold) {}
    std::string name;
    double threshold = 0;
};
