#pragma once
// Blinks an object: its `visible` flag toggles every `interval` seconds for
// `duration` seconds (duration 0 or less: until stopped), then takes
// `endVisibility` and the completion callback runs. One flicker per object:
// flickering an object that already flickers restarts it when forceRestart is
// set and is ignored otherwise. Runs on a one-shot engine timer, so a state
// switch drops it.
#include "core/Object.h"

#include <functional>

class FlxBasic;
class FlxTimer;

class FlxFlicker : public Object {
    REFLECT_CLASS_DECL(FlxFlicker)
public:
    using Callback = std::function<void(Ref<FlxFlicker>)>;

    static Ref<FlxFlicker> flicker(const Ref<FlxBasic>& object, double duration = 1, double interval = 0.04,
                                   bool endVisibility = true, bool forceRestart = true,
                                   Callback completionCallback = {}, Callback progressCallback = {});
    static bool isFlickering(const Ref<FlxBasic>& object);
    static void stopFlickering(const Ref<FlxBasic>& object);

    Ref<FlxBasic> object;
    bool endVisibility = true;
    double duration = 0;
    double interval = 0;
    Callback completionCallback;
    Callback progressCallback;
    Ref<FlxTimer> timer;

    void stop();

private:
    void tick(const Ref<FlxTimer>& t);
};
