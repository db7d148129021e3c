#pragma once
// OGG Vorbis decoding (libvorbisfile) of a whole file into PCM at the mixer's
// rate (other rates are resampled linearly). Channels beyond two are dropped.
// On failure returns null and sets `error`.
#include "audio/PcmData.h"

#include <memory>
#include <string>

namespace OggDecoder {
std::shared_ptr<PcmData> decodeFile(const std::string& path, std::string& error);
std::shared_ptr<PcmData> decodeMemory(const void* data, size_t size, std::string& error);
// Linear resampling to `rate` (in place of a new buffer when rates differ).
std::shared_ptr<PcmData> resample(std::shared_ptr<PcmData> pcm, int rate);
}  // namespace OggDecoder
