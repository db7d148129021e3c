#pragma once
// A playable sound ("flixel.sound.FlxSound") over one mixer voice.
//
// Rules (times in milliseconds):
//  - Nothing loaded (or a sound that failed to load): length 0, time 0,
//    playing false; every call is accepted and does nothing audible.
//  - play(force, startTime): while playing and not forced, nothing. A paused
//    sound resumes where it was, unless forced. Otherwise it starts at
//    startTime, or, when startTime is 0 and `time` was set since the sound
//    last stopped, at that time. A non-looped sound started at or past its end
//    stays stopped (no sound, no onComplete).
//  - time: read gives the interpolated mixer position; write seeks (sample
//    accurate) while playing, paused or stopped.
//  - stop(): stops and rewinds to 0; an autoDestroy sound is destroyed.
//  - End: the position rewinds to 0, then onComplete runs (game thread); an
//    autoDestroy sound not restarted by it is then destroyed. Looped: the mixer
//    wraps seamlessly; onComplete runs, and a sound the callback paused or
//    stopped is restarted from 0.
//  - volume is clamped to 0..1 and applied at once, with pan (-1..1) and the
//    global volume and mute.
//  - fadeIn(d, from, to) plays the sound if needed and replaces a running fade;
//    fadeOut(d, to) fades from the current volume and does not stop the sound.
//    fadeTween holds the running fade.
#include "flixel/FlxBasic.h"
#include "flixel/tweens/FlxTween.h"
#include "openfl/media/Sound.h"

#include <functional>
#include <memory>

struct Voice;

class FlxSound : public FlxBasic {
    REFLECT_CLASS_DECL(FlxSound)
public:
    FlxSound();
    ~FlxSound() override;

    double volume = 1;
    double pan = 0;
    bool looped = false;
    bool persist = false;
    bool autoDestroy = false;
    std::string name;
    std::function<void()> onComplete;
    Ref<FlxTween> fadeTween;
    // The loaded sound (null when nothing is loaded).
    Ref<Sound> _sound;

    // `sound` is a Sound, an FlxSound (shares its data) or a file path.
    Ref<FlxSound> loadEmbedded(const Dynamic& sound, bool looped = false, bool autoDestroy = false,
                               std::function<void()> onComplete = {});
    Ref<FlxSound> play(bool forceRestart = false, double startTime = 0);
    Ref<FlxSound> pause();
    Ref<FlxSound> resume();
    Ref<FlxSound> stop();
    Ref<FlxSound> fadeIn(double duration = 1, double from = 0, double to = 1, TweenCallback onComplete = {});
    Ref<FlxSound> fadeOut(double duration = 1, double to = 0, TweenCallback onComplete = {});

    double get_time() const;
    double set_time(double ms);
    double get_length() const;
    bool get_playing() const;
    double set_volume(double v);
    double set_pan(double p);
    bool set_looped(bool l);

    void update(double elapsed) override;
    void kill() override;
    void destroy() override;

    // Pausing with the window focus (keeps sounds the game had paused paused).
    void onFocusLost();
    void onFocus();
    // Mixer events, on the game thread.
    void handleEnded();
    void handleLooped();
    const std::shared_ptr<Voice>& voice() const { return voice_; }
    // Re-applies volume and pan to the voice.
    void updateGain();

private:
    void dropVoice();
    std::shared_ptr<Voice> voice_;
    std::shared_ptr<FlxSound*> handle_ = std::make_shared<FlxSound*>(this);
    bool paused_ = false;
    bool timeSet_ = false;
    bool resumeOnFocus_ = false;
};
