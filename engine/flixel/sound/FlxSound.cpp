/*
 * Plays one loaded sound through a mixer voice. The voice holds the position and the playing
 * state, while paused_, timeSet_ and resumeOnFocus_ record what the mixer state alone does not
 * tell: why the sound is silent and where the next play() should begin. loadEmbedded has to create
 * the voice before the playback calls have an effect. Volume and pan reach the voice through
 * updateGain, and the end and loop events of the mixer arrive in handleEnded and handleLooped.
 */
#include "flixel/sound/FlxSound.h"

#include "audio/Mixer.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>
#include <cmath>

FlxSound::FlxSound() = default;

FlxSound::~FlxSound() {
    // A fade still running finds the handle empty (no call into the tween
    // manager here: at exit it may be gone already).
    *handle_ = nullptr;
    dropVoice();
}

// The flags describe the voice being released, so they are cleared with it and do not carry over
// to the next sound loaded.
void FlxSound::dropVoice() {
    if (voice_) {
        Mixer::get().releaseVoice(voice_);
        voice_.reset();
    }
    paused_ = timeSet_ = resumeOnFocus_ = false;
}

Ref<FlxSound> FlxSound::loadEmbedded(const Dynamic& sound, bool looped_, bool autoDestroy_,
                                     std::function<void()> onComplete_) {
    // The old voice goes first, so a failed load leaves the object silent instead of still playing
    // the previous sound.
    dropVoice();
    _sound = nullptr;
    if (auto* s = sound.as<Sound>()) _sound = Ref<Sound>(s);
    else if (auto* fs = sound.as<FlxSound>()) _sound = fs->_sound;
    else if (sound.isString()) _sound = FlxG::sound ? FlxG::sound->cache(sound.str()) : Sound::fromFile(sound.str());
    looped = looped_;
    autoDestroy = autoDestroy_;
    onComplete = std::move(onComplete_);
    if (_sound && _sound->buffer && _sound->buffer->pcm()) {
        voice_ = Mixer::get().createVoice(_sound->buffer->pcm());
        voice_->owner = this;
        Mixer::get().setLooped(voice_, looped);
        // A new voice knows nothing of a volume or pan set before loading, so they are applied
        // here.
        updateGain();
    }
    exists = true;
    return Ref<FlxSound>(this);
}

Ref<FlxSound> FlxSound::play(bool forceRestart, double startTime) {
    Ref<FlxSound> self(this);
    if (!voice_ || !exists) return self;
    if (get_playing() && !forceRestart) return self;
    // Comes before the start position is worked out: resuming a paused sound ignores startTime.
    if (paused_ && !forceRestart) return resume();
    int64_t len = voice_->frames();
    // Positions are in sample frames, so 500 ms is RATE / 2 frames. A time set earlier counts just
    // when startTime is 0 and the call is not forced.
    int64_t start = (timeSet_ && startTime == 0 && !forceRestart)
                        ? static_cast<int64_t>(std::llround(Mixer::get().position(voice_)))
                        : static_cast<int64_t>(std::llround(startTime * Mixer::RATE / 1000.0));
    start = std::clamp<int64_t>(start, 0, len);
    paused_ = timeSet_ = false;
    if (!looped && start >= len) {
        Mixer::get().pause(voice_);
        Mixer::get().seek(voice_, 0);
        return self;
    }
    updateGain();
    Mixer::get().play(voice_, start);
    return self;
}

Ref<FlxSound> FlxSound::pause() {
    // Pausing a sound that is not playing leaves paused_ alone, so a later resume() does not start
    // a stopped sound.
    if (voice_ && get_playing()) {
        Mixer::get().pause(voice_);
        paused_ = true;
    }
    return Ref<FlxSound>(this);
}

Ref<FlxSound> FlxSound::resume() {
    if (voice_ && paused_) {
        paused_ = false;
        updateGain();
        Mixer::get().play(voice_, static_cast<int64_t>(std::llround(Mixer::get().position(voice_))));
    }
    return Ref<FlxSound>(this);
}

Ref<FlxSound> FlxSound::stop() {
    // Holds a reference so that the object can still be returned after destroy().
    Ref<FlxSound> self(this);
    if (voice_) {
        Mixer::get().pause(voice_);
        Mixer::get().seek(voice_, 0);
    }
    paused_ = timeSet_ = false;
    if (autoDestroy) destroy();
    return self;
}

Ref<FlxSound> FlxSound::fadeIn(double duration, double from, double to, TweenCallback done) {
    // play() also resumes a paused sound, so the fade can begin in the middle of it.
    if (!get_playing()) play();
    if (fadeTween) fadeTween->cancel();
    set_volume(from);
    TweenOptions opts;
    opts.onComplete = std::move(done);
    // The tween callback shares handle_ rather than the sound itself. It therefore does not keep
    // the sound alive, and after the destructor has emptied the handle it does nothing.
    fadeTween = FlxTween::num(from, to, duration, opts, [h = handle_](double v) {
        if (*h) (*h)->set_volume(v);
    });
    return Ref<FlxSound>(this);
}

Ref<FlxSound> FlxSound::fadeOut(double duration, double to, TweenCallback done) {
    if (fadeTween) fadeTween->cancel();
    TweenOptions opts;
    opts.onComplete = std::move(done);
    fadeTween = FlxTween::num(volume, to, duration, opts, [h = handle_](double v) {
        if (*h) (*h)->set_volume(v);
    });
    return Ref<FlxSound>(this);
}

double FlxSound::get_time() const {
    if (!voice_) return 0;
    return Mixer::get().position(voice_) * 1000.0 / Mixer::RATE;
}

double FlxSound::set_time(double ms) {
    if (!voice_) return 0;
    if (!std::isfinite(ms)) ms = 0;
    Mixer::get().seek(voice_, static_cast<int64_t>(std::llround(ms * Mixer::RATE / 1000.0)));
    // Remembered for the next unforced play(), which would otherwise start at 0. While playing,
    // the seek alone is enough.
    if (!get_playing()) timeSet_ = true;
    return ms;
}

double FlxSound::get_length() const {
    if (!voice_) return 0;
    return static_cast<double>(voice_->frames()) * 1000.0 / Mixer::RATE;
}

bool FlxSound::get_playing() const { return voice_ && Mixer::get().isPlaying(voice_); }

// The finite check is needed because clamp lets NaN through; a value that is not finite becomes 0,
// which is silence.
double FlxSound::set_volume(double v) {
    volume = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
    updateGain();
    return volume;
}

double FlxSound::set_pan(double p) {
    pan = std::isfinite(p) ? std::clamp(p, -1.0, 1.0) : 0.0;
    updateGain();
    return pan;
}

bool FlxSound::set_looped(bool l) {
    looped = l;
    if (voice_) Mixer::get().setLooped(voice_, l);
    return l;
}

void FlxSound::updateGain() {
    if (!voice_) return;
    auto v = static_cast<float>(volume);
    float l = v * static_cast<float>(pan > 0 ? 1 - pan : 1);
    float r = v * static_cast<float>(pan < 0 ? 1 + pan : 1);
    Mixer::get().setGain(voice_, l, r);
}

// Nothing to do per tick, since the position is read from the mixer on request.
void FlxSound::update(double) {}

void FlxSound::kill() {
    FlxBasic::kill();
    if (voice_) {
        Mixer::get().pause(voice_);
        // Once this is cleared, resume() no longer restarts the killed sound.
        paused_ = false;
    }
}

void FlxSound::destroy() {
    if (fadeTween) {
        fadeTween->cancel();
        fadeTween = nullptr;
    }
    dropVoice();
    _sound = nullptr;
    onComplete = nullptr;
    exists = false;
    FlxBasic::destroy();
}

void FlxSound::onFocusLost() {
    resumeOnFocus_ = get_playing();
    if (resumeOnFocus_) pause();
}

void FlxSound::onFocus() {
    // If the game stopped the sound while the focus was away, paused_ is already false and
    // resume() does nothing.
    if (resumeOnFocus_) {
        resumeOnFocus_ = false;
        resume();
    }
}

// The flags and position are reset before the callback, so it can call play() again from a clean
// start. keep holds the object should the callback drop the last other reference, and the callback
// is copied because it may replace or clear onComplete while running. The playing test afterwards
// spares a sound the callback restarted.
void FlxSound::handleEnded() {
    Ref<FlxSound> keep(this);
    paused_ = timeSet_ = false;
    if (voice_) Mixer::get().seek(voice_, 0);
    if (auto cb = onComplete) cb();
    if (autoDestroy && !get_playing()) destroy();
}

void FlxSound::handleLooped() {
    Ref<FlxSound> keep(this);
    if (auto cb = onComplete) cb();
    // looped and voice_ are tested after the callback, which may have turned looping off or
    // destroyed the sound.
    if (looped && voice_ && !get_playing()) play(true, 0);
}

REFLECT_CLASS(FlxSound, FlxBasic, "flixel.sound.FlxSound") {
    // Bound with setters so that script writes are clamped and reach the voice, which a plain
    // field would skip.
    c.prop("volume", &FlxSound::volume, &FlxSound::set_volume);
    c.prop("pan", &FlxSound::pan, &FlxSound::set_pan);
    c.prop("looped", &FlxSound::looped, &FlxSound::set_looped);
    c.field("persist", &FlxSound::persist);
    c.field("autoDestroy", &FlxSound::autoDestroy);
    c.field("name", &FlxSound::name);
    c.field("onComplete", &FlxSound::onComplete);
    c.field("fadeTween", &FlxSound::fadeTween);
    c.readOnly("_sound", &FlxSound::_sound);
    c.computed("time", &FlxSound::get_time, &FlxSound::set_time);
    c.getter("length", &FlxSound::get_length);
    c.getter("playing", &FlxSound::get_playing);
    c.method("loadEmbedded", &FlxSound::loadEmbedded, {false, false, nullptr});
    c.contentPaths("loadEmbedded", {0});
    c.method("play", &FlxSound::play, {false, 0});
    c.method("pause", &FlxSound::pause);
    c.method("resume", &FlxSound::resume);
    c.method("stop", &FlxSound::stop);
    c.method("fadeIn", &FlxSound::fadeIn, {1, 0, 1, nullptr});
    c.method("fadeOut", &FlxSound::fadeOut, {1, 0, nullptr});
}
