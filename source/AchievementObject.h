#pragma once
// The achievement pop-up: a black box at (60, 50) with the achievement's icon
// (two thirds of its size), name and description, on the given camera (null:
// the default cameras). It saves the settings when built, fades in over 0.5 s,
// stays 2.5 s, fades out over 0.5 s and then calls onFinish once. It stays in
// its screen, transparent, until its owner removes it. Destroying it earlier
// stops it without calling onFinish. An id that is not in the table shows the
// id as its name and no description.
#include "core/Reflect.h"
#include "flixel/group/FlxSpriteGroup.h"

#include <functional>

class FlxCamera;
class FlxTween;

class AchievementObject : public FlxTypedSpriteGroup<FlxSprite> {
    REFLECT_CLASS_DECL(AchievementObject)
public:
    explicit AchievementObject(const std::string& name = "", const Ref<FlxCamera>& camera = nullptr);

    std::function<void()> onFinish;
    Ref<FlxTween> alphaTween;

    void destroy() override;

private:
    void fadeOut();
};
