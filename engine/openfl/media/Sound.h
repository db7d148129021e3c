#pragma once
// A loaded sound ("openfl.media.Sound"): decoded OGG Vorbis shared by every
// FlxSound that plays it. A file that is missing or cannot be decoded gives an
// empty sound (no buffer, length 0) and a trace line, never an error.
#include "lime/media/AudioBuffer.h"

#include <string>

class Sound : public Object {
    REFLECT_CLASS_DECL(Sound)
public:
    Sound() = default;

    // Length in milliseconds.
    double get_length() const;
    Ref<AudioBuffer> buffer;
    std::string url;

    static Ref<Sound> fromFile(const std::string& path);
    static Ref<Sound> fromAudioBuffer(const Ref<AudioBuffer>& buffer);
    static Ref<Sound> fromPcm(std::shared_ptr<const PcmData> pcm);
};
