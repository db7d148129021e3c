#pragma once
// An achievement icon: "achievements/<tag>" once the id is unlocked, else
// "achievements/lockedachievement", at scale 0.7. With a tracked sprite it
// sits at (tracker x - 130, tracker y + 25) after each update. It does not
// notice a later unlock until reloadAchievementImage or changeAchievement.
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"

class AttachedAchievement : public FlxSprite {
    REFLECT_CLASS_DECL(AttachedAchievement)
public:
    AttachedAchievement(double x = 0, double y = 0, const std::string& name = "");

    Ref<FlxSprite> sprTracker;
    std::string tag;  // the achievement id

    void changeAchievement(const std::string& tag);
    void reloadAchievementImage();
    void update(double elapsed) override;
    void destroy() override;
};
