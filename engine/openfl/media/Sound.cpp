/*
 * Turns OGG files into shareable sounds, decoding on demand or ahead of time. preload hands a list
 * of paths to one program-wide queue whose work function is decode; fromFile first tries to take
 * the path's result from it and decodes on the spot if it gets none. Both ways run the same
 * function, and a failure travels as a null pcm with an error text.
 */
#include "openfl/media/Sound.h"

#include "audio/OggDecoder.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "openfl/utils/DecodeAhead.h"

double Sound::get_length() const {
    if (!buffer || !buffer->pcm() || buffer->get_sampleRate() <= 0) return 0;
    // The cast to double keeps the fraction: 1000 frames at 44100 per second give about 22.68 ms.
    return static_cast<double>(buffer->frames()) * 1000.0 / buffer->get_sampleRate();
}

namespace {
struct Decoded {
    std::shared_ptr<PcmData> pcm;
    std::string error;
};

// Returns a value even on failure, which is what lets fromFile dereference the direct call.
std::optional<Decoded> decode(const std::string& path) {
    Decoded d;
    d.pcm = OggDecoder::decodeFile(path, d.error);
    return d;
}

openfl::DecodeAhead<Decoded>& preloadQueue() {
    static openfl::DecodeAhead<Decoded> preload(&decode, 2);
    return preload;
}
}  // namespace

Ref<Sound> Sound::fromFile(const std::string& path) {
    auto s = make<Sound>();
    // Set before decoding, so a sound that failed to load still tells which file it was.
    s->url = path;
    std::optional<Decoded> taken = preloadQueue().take(path);
    Decoded decoded = taken ? std::move(*taken) : *decode(path);
    std::string& error = decoded.error;
    auto& pcm = decoded.pcm;
    if (!pcm) {
        TRACE("Could not load sound \"", path, "\": ", error);
        return s;
    }
    if (!error.empty()) TRACE("Sound \"", path, "\": ", error, "; keeping what decoded");
    s->buffer = make<AudioBuffer>(std::move(pcm));
    return s;
}

void Sound::preload(const std::vector<std::string>& paths) { preloadQueue().start(paths); }
void Sound::dropPreloaded() { preloadQueue().drop(); }
int Sound::preloadedCount() { return preloadQueue().count(); }
bool Sound::waitPreloaded(double ms) { return preloadQueue().waitDone(std::chrono::duration<double, std::milli>(ms)); }

Ref<Sound> Sound::fromAudioBuffer(const Ref<AudioBuffer>& buffer) {
    auto s = make<Sound>();
    s->buffer = buffer;
    return s;
}

Ref<Sound> Sound::fromPcm(std::shared_ptr<const PcmData> pcm) {
    return fromAudioBuffer(make<AudioBuffer>(std::move(pcm)));
}

REFLECT_CLASS(Sound, Object, "openfl.media.Sound") {
    c.getter("length", &Sound::get_length);
    c.readOnly("url", &Sound::url);
    c.readOnly("buffer", &Sound::buffer);
    c.staticMethod("fromFile", [](const std::string& p) { return Sound::fromFile(p); });
    c.contentPaths("fromFile", {0});
    c.staticMethod("fromAudioBuffer", [](const Ref<AudioBuffer>& b) { return Sound::fromAudioBuffer(b); });
}
