#pragma once
// Decoded audio: interleaved signed 16-bit samples at the mixer's rate.
#include <cstdint>
#include <vector>

struct PcmData {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<int16_t> samples;

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};
