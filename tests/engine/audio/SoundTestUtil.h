#pragma once
// Shared helpers of the sound tests: generated tones and a fixed-step driver.
#include "audio/Mixer.h"
#include "openfl/media/Sound.h"
#include "host/FrameHooks.h"

#include <cmath>
#include <memory>

namespace soundtest {

// A stereo tone of `seconds` at `amp` (0..1), starting at `phase` radians.
inline std::shared_ptr<PcmData> tonePcm(double freq, double seconds, double amp, double phase = 0.5) {
    auto p = std::make_shared<PcmData>();
    auto n = static_cast<int64_t>(seconds * Mixer::RATE);
    p->samples.resize(static_cast<size_t>(n) * 2);
    for (int64_t i = 0; i < n; ++i) {
        auto s = static_cast<int16_t>(std::lround(amp * 32767 * std::sin(2 * M_PI * freq * i / Mixer::RATE + phase)));
        p->samples[static_cast<size_t>(2 * i)] = s;
        p->samples[static_cast<size_t>(2 * i + 1)] = s;
    }
    return p;
}
inline Ref<Sound> tone(double freq, double seconds, double amp = 0.5, double phase = 0.5) {
    return Sound::fromPcm(tonePcm(freq, seconds, amp, phase));
}

// One game tick in manual-clock mode: the mixer advances dt, then the frame
// hooks run (input, tweens, sound callbacks).
inline void tick(double dt = 1.0 / 60) {
    static double debt = 0;
    debt += dt * Mixer::RATE;
    auto frames = static_cast<int64_t>(debt);
    debt -= static_cast<double>(frames);
    Mixer::get().advance(frames);
    FrameHooks::runPreUpdate(dt);
    FrameHooks::runPostUpdate(dt);
}

}  // namespace soundtest
