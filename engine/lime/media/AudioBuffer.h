#pragma once
// Decoded PCM of a sound ("lime.media.AudioBuffer"): sampleRate, channels and
// 16-bit little-endian interleaved data; byte (n * channels + c) * 2 is the low
// byte of frame n, channel c. The samples are shared with the mixer, not copied.
#include "audio/PcmData.h"
#include "core/Dynamic.h"

#include <memory>

class AudioBuffer : public Object {
    REFLECT_CLASS_DECL(AudioBuffer)
public:
    explicit AudioBuffer(std::shared_ptr<const PcmData> pcm = nullptr) : pcm_(std::move(pcm)) {}

    int get_sampleRate() const { return pcm_ ? pcm_->sampleRate : 0; }
    int get_channels() const { return pcm_ ? pcm_->channels : 0; }
    int get_bitsPerSample() const { return 16; }
    // Length of `data` in bytes.
    int get_dataLength() const { return pcm_ ? static_cast<int>(pcm_->samples.size() * 2) : 0; }
    int64_t frames() const { return pcm_ ? pcm_->frames() : 0; }
    // One byte of `data` (0 out of range).
    int byteAt(int index) const;
    // One sample (0 out of range).
    int sampleAt(int64_t frame, int channel) const;

    const std::shared_ptr<const PcmData>& pcm() const { return pcm_; }

private:
    std::shared_ptr<const PcmData> pcm_;
};
