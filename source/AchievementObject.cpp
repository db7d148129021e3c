#include "AchievementObject.h"

#include "flixel/FlxCamera.h"

AchievementObject::AchievementObject(const std::string& name, const Ref<FlxCamera>& camera) : name(name) {
    if (camera) set_cameras(newArray<Ref<FlxCamera>>({camera}));
}

void AchievementObject::update(double elapsed) {
    FlxBasic::update(elapsed);
    if (timeLeft <= 0) return;
    timeLeft -= elapsed;
    if (timeLeft > 0) return;
    kill();
    if (onFinish) {
        auto done = onFinish;  // the callback may drop this object
        done();
    }
}

REFLECT_CLASS(AchievementObject, FlxBasic, "AchievementObject") {
    c.field("name", &AchievementObject::name);
    c.field("timeLeft", &AchievementObject::timeLeft);
}
