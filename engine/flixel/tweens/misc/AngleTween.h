#pragma once
// Moves a sprite's `angle` (a property write) from one value to another.
#include "flixel/tweens/FlxTween.h"

class AngleTween : public FlxTween {
    REFLECT_CLASS_DECL(AngleTween)
public:
    explicit AngleTween(const TweenOptions& options, FlxTweenManager* manager = nullptr) : FlxTween(options, manager) {}

    double angle = 0;
    void tweenAngle(const Dynamic& sprite, double from, double to);
    bool isTweenOf(const Object* object, std::string_view field) const override;

protected:
    void apply() override;
    void releaseTargets() override { sprite_ = nullptr; }

private:
    Ref<Object> sprite_;
    double start_ = 0;
    double end_ = 0;
};
