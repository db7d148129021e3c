// An OGG Vorbis file decoded to the mixer's rate.
#include "FuzzSupport.h"

#include "audio/OggDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    OggDecoder::decodeMemory(data, size, error);
    return 0;
}
