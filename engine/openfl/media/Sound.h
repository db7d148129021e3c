#pragma once
// A loaded sound ("openfl.media.Sound"): decoded OGG Vorbis shared by every
// FlxSound that plays it. A file that is missing or cannot be decoded gives an
// empty sound (no buffer, length 0) and a trace line, never an error.
#include "lime/media/AudioBuffer.h"

#include <string>
#include <vector>

class Sound : public Object {
    REFLECT_CLASS_DECL(Sound)
public:
    Sound() = default;

    // Length in milliseconds.
    double get_length() const;
    Ref<AudioBuffer> buffer;
    std::string url;

    static Ref<Sound> fromFile(const std::string& path);
    // Files that will be loaded soon, decoded on worker threads now: fromFile
    // takes a file's decoded sound from there (waiting for it, or decoding it
    // itself when no worker has reached it), the same as decoding it then. A
    // new list replaces the one before.
    static void preload(const std::vector<std::string>& paths);
    static void dropPreloaded();
    static int preloadedCount();
    // Waits at most `ms` for the workers to be through the list; answers whether they are.
    static bool waitPreloaded(double ms);
    static Ref<Sound> fromAudioBuffer(const Ref<AudioBuffer>& buffer);
    static Ref<Sound> fromPcm(std::shared_ptr<const PcmData> pcm);
};
