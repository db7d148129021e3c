/*
 * Bounds-checked reads of shared 16-bit samples, by byte or by frame and channel, with their
 * script bindings; a buffer without PCM reads as zeros.
 */
#include "lime/media/AudioBuffer.h"

#include "core/Reflect.h"

int AudioBuffer::byteAt(int index) const {
    if (!pcm_ || index < 0 || static_cast<size_t>(index) >= pcm_->samples.size() * 2) return 0;
    auto s = static_cast<uint16_t>(pcm_->samples[static_cast<size_t>(index / 2)]);
    // Even indices give the low byte, odd ones the high byte: a first sample of 0x1234 reads as
    // 0x34 at index 0 and 0x12 at index 1.
    return index % 2 == 0 ? (s & 0xFF) : (s >> 8);
}

int AudioBuffer::sampleAt(int64_t frame, int channel) const {
    if (!pcm_ || frame < 0 || frame >= pcm_->frames() || channel < 0 || channel >= pcm_->channels) return 0;
    return pcm_->samples[static_cast<size_t>(frame * pcm_->channels + channel)];
}

REFLECT_CLASS(AudioBuffer, Object, "lime.media.AudioBuffer") {
    c.getter("sampleRate", &AudioBuffer::get_sampleRate);
    c.getter("channels", &AudioBuffer::get_channels);
    c.getter("bitsPerSample", &AudioBuffer::get_bitsPerSample);
    c.getter("dataLength", &AudioBuffer::get_dataLength);
    c.method("byteAt", &AudioBuffer::byteAt);
    c.method("sampleAt",
             [](AudioBuffer& b, double frame, int ch) { return b.sampleAt(static_cast<int64_t>(frame), ch); });
}
