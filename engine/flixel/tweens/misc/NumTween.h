#pragma once
// Moves a number from one value to another and hands each value to a function.
#include "flixel/tweens/FlxTween.h"

#include <functional>

class NumTween : public FlxTween {
    REFLECT_CLASS_DECL(NumTween)
public:
    explicit NumTween(const TweenOptions& options, FlxTweenManager* manager = nullptr) : FlxTween(options, manager) {}

    double value = 0;
    void tweenNum(double from, double to, std::function<void(double)> fn);

protected:
    void begin() override { value = from_; }
    void apply() override;
    void releaseTargets() override { fn_ = nullptr; }

private:
    double from_ = 0;
    double to_ = 0;
    std::function<void(double)> fn_;
};
