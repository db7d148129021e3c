#pragma once
// The achievement pop-up; for now it stays on screen for its display time
// (2.5 s) and then calls onFinish. Its picture and text come later.
#include "core/Reflect.h"
#include "flixel/FlxBasic.h"

#include <functional>

class FlxCamera;

class AchievementObject : public FlxBasic {
    REFLECT_CLASS_DECL(AchievementObject)
public:
    AchievementObject(const std::string& name, const Ref<FlxCamera>& camera = nullptr);
    std::string name;
    std::function<void()> onFinish;
    double timeLeft = 2.5;
    void update(double elapsed) override;
};
