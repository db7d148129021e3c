#include "audio/OggDecoder.h"

#include "audio/Mixer.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {
struct MemSource {
    const unsigned char* data;
    size_t size;
    size_t pos;
};
size_t memRead(void* out, size_t size, size_t n, void* src) {
    auto* m = static_cast<MemSource*>(src);
    size_t want = size * n;
    size_t left = m->size - m->pos;
    size_t k = std::min(want, left);
    std::memcpy(out, m->data + m->pos, k);
    m->pos += k;
    return size ? k / size : 0;
}
int memSeek(void* src, ogg_int64_t off, int whence) {
    auto* m = static_cast<MemSource*>(src);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                                                   : static_cast<ogg_int64_t>(m->size);
    ogg_int64_t p = base + off;
    if (p < 0 || p > static_cast<ogg_int64_t>(m->size)) return -1;
    m->pos = static_cast<size_t>(p);
    return 0;
}
long memTell(void* src) { return static_cast<long>(static_cast<MemSource*>(src)->pos); }

size_t fileRead(void* out, size_t size, size_t n, void* f) { return std::fread(out, size, n, static_cast<FILE*>(f)); }
int fileSeek(void* f, ogg_int64_t off, int whence) {
    return fseeko(static_cast<FILE*>(f), static_cast<off_t>(off), whence);
}
long fileTell(void* f) { return static_cast<long>(ftello(static_cast<FILE*>(f))); }

std::shared_ptr<PcmData> decode(OggVorbis_File& vf, std::string& error) {
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1) {
        error = "no audio stream";
        return nullptr;
    }
    auto pcm = std::make_shared<PcmData>();
    int srcChannels = info->channels;
    pcm->channels = std::min(srcChannels, 2);
    pcm->sampleRate = static_cast<int>(info->rate);
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    // The header's length is only a hint (a damaged file may claim anything).
    constexpr ogg_int64_t maxReserve = 48000LL * 60 * 20;
    if (total > 0) pcm->samples.reserve(static_cast<size_t>(std::min(total, maxReserve)) * static_cast<size_t>(pcm->channels));
    std::vector<char> buf(64 * 1024);
    int section = 0;
    for (;;) {
        long got = ov_read(&vf, buf.data(), static_cast<int>(buf.size()), 0, 2, 1, &section);
        if (got == OV_HOLE) continue;
        if (got < 0) {
            error = "corrupt stream";
            break;  // keep what decoded
        }
        if (got == 0) break;
        vorbis_info* now = ov_info(&vf, section);
        int ch = now ? now->channels : srcChannels;
        auto* s = reinterpret_cast<const int16_t*>(buf.data());
        size_t frames = static_cast<size_t>(got) / 2 / static_cast<size_t>(ch);
        for (size_t f = 0; f < frames; ++f) {
            pcm->samples.push_back(s[f * static_cast<size_t>(ch)]);
            if (pcm->channels == 2) pcm->samples.push_back(s[f * static_cast<size_t>(ch) + (ch > 1 ? 1 : 0)]);
        }
    }
    return OggDecoder::resample(std::move(pcm), Mixer::RATE);
}

// Decodes an opened stream and closes it, whatever happens.
std::shared_ptr<PcmData> decodeAndClose(OggVorbis_File& vf, std::string& error) {
    std::shared_ptr<PcmData> pcm;
    try {
        pcm = decode(vf, error);
    } catch (const std::bad_alloc&) {
        error = "too large to decode";
    }
    ov_clear(&vf);
    return pcm;
}
}  // namespace

std::shared_ptr<PcmData> OggDecoder::resample(std::shared_ptr<PcmData> pcm, int rate) {
    if (!pcm || pcm->sampleRate == rate || pcm->sampleRate <= 0) return pcm;
    auto out = std::make_shared<PcmData>();
    out->channels = pcm->channels;
    out->sampleRate = rate;
    int64_t inFrames = pcm->frames();
    int64_t outFrames = inFrames * rate / pcm->sampleRate;
    out->samples.resize(static_cast<size_t>(outFrames * out->channels));
    double step = static_cast<double>(pcm->sampleRate) / rate;
    for (int64_t f = 0; f < outFrames; ++f) {
        double src = static_cast<double>(f) * step;
        auto i0 = static_cast<int64_t>(src);
        int64_t i1 = std::min(i0 + 1, inFrames - 1);
        double t = src - static_cast<double>(i0);
        for (int c = 0; c < out->channels; ++c) {
            double a = pcm->samples[static_cast<size_t>(i0 * out->channels + c)];
            double b = pcm->samples[static_cast<size_t>(i1 * out->channels + c)];
            out->samples[static_cast<size_t>(f * out->channels + c)] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

std::shared_ptr<PcmData> OggDecoder::decodeFile(const std::string& path, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "file not found";
        return nullptr;
    }
    OggVorbis_File vf;
    ov_callbacks cb{fileRead, fileSeek, [](void* h) { return std::fclose(static_cast<FILE*>(h)); }, fileTell};
    if (ov_open_callbacks(f, &vf, nullptr, 0, cb) != 0) {
        std::fclose(f);
        error = "not an OGG Vorbis file";
        return nullptr;
    }
    return decodeAndClose(vf, error);
}

std::shared_ptr<PcmData> OggDecoder::decodeMemory(const void* data, size_t size, std::string& error) {
    MemSource src{static_cast<const unsigned char*>(data), size, 0};
    OggVorbis_File vf;
    ov_callbacks cb{memRead, memSeek, nullptr, memTell};
    if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) != 0) {
        error = "not an OGG Vorbis file";
        return nullptr;
    }
    return decodeAndClose(vf, error);
}
