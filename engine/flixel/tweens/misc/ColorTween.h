#pragma once
// Moves a colour from one ARGB value to another (per channel, alpha included,
// by FlxColor::interpolate). When the target is a sprite, each step sets its
// `color` and sets its `alpha` from the colour's alpha byte; any other target
// is ignored and the tween still runs and completes.
#include "flixel/tweens/FlxTween.h"

class ColorTween : public FlxTween {
    REFLECT_CLASS_DECL(ColorTween)
public:
    explicit ColorTween(const TweenOptions& options, FlxTweenManager* manager = nullptr) : FlxTween(options, manager) {}

    FlxColor color = 0;
    FlxColor startColor = 0;
    FlxColor endColor = 0;
    void tweenColor(const Dynamic& sprite, FlxColor from, FlxColor to);
    bool isTweenOf(const Object* object, std::string_view field) const override;

protected:
    void apply() override;
    void releaseTargets() override { sprite_ = nullptr; }

private:
    Ref<Object> sprite_;
};
