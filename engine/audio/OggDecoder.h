#pragma once
// OGG Vorbis decoding (libvorbisfile) of a whole file into PCM at the mixer's
// rate (other rates are resampled linearly as the stream decodes). Channels
// beyond two are dropped. On failure returns null and sets `error`.
//
// Damaged or hostile files stay within bounds: a stream whose sample rate is
// outside 8..192 kHz or whose channel count is outside 1..8 is refused; one
// that decodes to more than `Limits::maxSeconds` keeps its first maxSeconds
// (with `error` "longer than <maxSeconds> seconds"), so memory never grows past
// that length at the mixer's rate. A damaged stream keeps what decoded before
// the damage ("corrupt stream"). A result with a non-empty `error` is usable.
#include "audio/PcmData.h"

#include <memory>
#include <string>

namespace OggDecoder {
struct Limits {
    double maxSeconds = 20 * 60;
};
constexpr int MIN_RATE = 8000, MAX_RATE = 192000, MAX_CHANNELS = 8;

std::shared_ptr<PcmData> decodeFile(const std::string& path, std::string& error, const Limits& limits = {});
std::shared_ptr<PcmData> decodeMemory(const void* data, size_t size, std::string& error, const Limits& limits = {});
// Linear resampling to `rate` (in place of a new buffer when rates differ).
std::shared_ptr<PcmData> resample(std::shared_ptr<PcmData> pcm, int rate);
}  // namespace OggDecoder
