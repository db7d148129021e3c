#include "openfl/media/Sound.h"

#include "audio/OggDecoder.h"
#include "core/Reflect.h"
#include "core/Trace.h"

double Sound::get_length() const {
    if (!buffer || !buffer->pcm() || buffer->get_sampleRate() <= 0) return 0;
    return static_cast<double>(buffer->frames()) * 1000.0 / buffer->get_sampleRate();
}

Ref<Sound> Sound::fromFile(const std::string& path) {
    auto s = make<Sound>();
    s->url = path;
    std::string error;
    auto pcm = OggDecoder::decodeFile(path, error);
    if (!pcm) {
        TRACE("Could not load sound \"", path, "\": ", error);
        return s;
    }
    if (!error.empty()) TRACE("Sound \"", path, "\": ", error, "; keeping what decoded");
    s->buffer = make<AudioBuffer>(std::move(pcm));
    return s;
}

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
