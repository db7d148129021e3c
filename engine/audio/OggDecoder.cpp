/*
 * Turns an OGG Vorbis stream, from a file or a memory block, into 16-bit PCM at the mixer's rate.
 * Both entry points wrap their source in vorbisfile callbacks and hand the opened stream to
 * decodeAndClose, which runs decode and then releases the stream. Samples go straight into the
 * result when the rates match; otherwise they pass through a Resampler, which is flushed as data
 * arrives and finished once at the end. On success `error` is left untouched, so callers that test
 * it should pass an empty string.
 */
#include "audio/OggDecoder.h"

#include "audio/Mixer.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct MemSource {
    const unsigned char* data;
    size_t size;
    size_t pos;
};
// Copies at most what is left, so a short count marks the end of the data. `pos` never exceeds
// `size` (memSeek refuses such targets), which keeps the unsigned subtraction from wrapping.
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
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                            : static_cast<ogg_int64_t>(m->size);
    // A target equal to `size` is accepted, since vorbisfile seeks to the end to learn the length:
    // with 100 bytes, SEEK_END and 0 gives 100.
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

bool usable(const vorbis_info* info, std::string& error) {
    if (!info || info->channels < 1 || info->channels > OggDecoder::MAX_CHANNELS) {
        error = "unsupported channel count " + std::to_string(info ? info->channels : 0);
        return false;
    }
    if (info->rate < OggDecoder::MIN_RATE || info->rate > OggDecoder::MAX_RATE) {
        error = "unsupported sample rate " + std::to_string(info->rate) + " Hz";
        return false;
    }
    return true;
}

// Linear resampling of frames as they arrive (output frame f reads source
// position f * srcRate / rate), holding only the source frames the next
// output frames still read.
class Resampler {
public:
    // `out` must already have its rate and channel count set and must outlive this object, which
    // keeps a reference and reads both again later.
    Resampler(PcmData& out, int srcRate)
        : out_(out), srcRate_(srcRate), step_(static_cast<double>(srcRate) / out.sampleRate) {}

    void push(int16_t left, int16_t right) {
        src_.push_back(left);
        if (out_.channels == 2) src_.push_back(right);
        ++total_;
    }
    // Writes every frame whose source frames have arrived.
    void flush() { emit(false); }
    // Writes the last frames (which read the stream's last frame).
    void finish() {
        emit(true);
        int64_t frames = total_ * out_.sampleRate / srcRate_;
        // A flush can write a frame too many when the rate drops: from 192000 to 44100 Hz, 4
        // source frames give 4 * 44100 / 192000 = 0 whole frames, yet frame 0 was already written.
        // The resize trims it.
        out_.samples.resize(static_cast<size_t>(std::min<int64_t>(frames, out_.frames()) * out_.channels));
    }

private:
    PcmData& out_;
    int srcRate_;
    double step_;
    std::vector<int16_t> src_;  // source frames from `base_` on
    int64_t base_ = 0, total_ = 0, next_ = 0;

    void emit(bool atEnd) {
        const int ch = out_.channels;
        const int64_t last = total_ * out_.sampleRate / srcRate_;
        for (;; ++next_) {
            // The position is computed afresh from the frame number, so rounding errors do not add
            // up. From 22050 to 44100 Hz the step is 0.5: output frame 3 reads 1.5, halfway
            // between source frames 1 and 2.
            double src = static_cast<double>(next_) * step_;
            auto i0 = static_cast<int64_t>(src);
            // While data still arrives, a frame needs both neighbours; at the end the frame count
            // decides, and `i1` is clamped to repeat the last source frame.
            if (atEnd ? next_ >= last : i0 + 1 >= total_) break;
            int64_t i1 = std::min(i0 + 1, total_ - 1);
            double t = src - static_cast<double>(i0);
            for (int c = 0; c < ch; ++c) {
                double a = src_[static_cast<size_t>((i0 - base_) * ch + c)];
                double b = src_[static_cast<size_t>((i1 - base_) * ch + c)];
                out_.samples.push_back(static_cast<int16_t>(std::lround(a + (b - a) * t)));
            }
        }
        // When the rate drops, the next position can lie past the frames received, so it is capped
        // before erasing. Waiting for more than 4096 spare frames avoids shifting the vector on
        // each flush.
        auto keepFrom = std::min(static_cast<int64_t>(static_cast<double>(next_) * step_), total_);
        if (keepFrom - base_ > 4096) {
            src_.erase(src_.begin(), src_.begin() + static_cast<std::ptrdiff_t>((keepFrom - base_) * ch));
            base_ = keepFrom;
        }
    }
};

std::shared_ptr<PcmData> decode(OggVorbis_File& vf, std::string& error, const OggDecoder::Limits& limits) {
    vorbis_info* info = ov_info(&vf, -1);
    if (!usable(info, error)) return nullptr;
    // A chained stream can change layout from link to link, so each link is checked before
    // decoding starts.
    for (int link = 0; link < ov_streams(&vf); ++link)
        if (!usable(ov_info(&vf, link), error)) return nullptr;
    auto pcm = std::make_shared<PcmData>();
    int srcChannels = info->channels;
    int srcRate = static_cast<int>(info->rate);
    pcm->channels = std::min(srcChannels, 2);
    pcm->sampleRate = Mixer::RATE;
    const auto maxFrames = static_cast<int64_t>(limits.maxSeconds * srcRate);
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    // The header's length is only a hint (a damaged file may claim anything).
    if (total > 0) {
        int64_t hint = std::min<int64_t>(total, maxFrames) * Mixer::RATE / srcRate;
        pcm->samples.reserve(static_cast<size_t>(std::max<int64_t>(hint, 0)) * static_cast<size_t>(pcm->channels));
    }
    std::unique_ptr<Resampler> resampler;
    if (srcRate != Mixer::RATE) resampler = std::make_unique<Resampler>(*pcm, srcRate);
    std::vector<char> buf(64 * 1024);
    int section = 0;
    int64_t frames = 0;
    for (;;) {
        // Asks for signed little-endian 16-bit samples, which are then read in place as int16_t.
        // `section` receives the link the data came from.
        long got = ov_read(&vf, buf.data(), static_cast<int>(buf.size()), 0, 2, 1, &section);
        if (got == OV_HOLE) continue;
        if (got < 0) {
            error = "corrupt stream";
            break;  // keep what decoded
        }
        if (got == 0) break;
        vorbis_info* now = ov_info(&vf, section);
        // The frame size follows the current link, which may differ from the first: 4096 bytes
        // hold 1024 stereo frames or 2048 mono ones.
        int ch = now && now->channels > 0 ? now->channels : srcChannels;
        auto* s = reinterpret_cast<const int16_t*>(buf.data());
        auto n = static_cast<size_t>(got) / 2 / static_cast<size_t>(ch);
        bool cut = false;
        // A stream of exactly maxFrames passes without an error; the first frame beyond it
        // triggers the cut.
        if (frames + static_cast<int64_t>(n) > maxFrames) {
            // Longer than the bound: the first maxSeconds are kept.
            n = static_cast<size_t>(std::max<int64_t>(maxFrames - frames, 0));
            char text[64];
            std::snprintf(text, sizeof text, "longer than %g seconds", limits.maxSeconds);
            error = text;
            cut = true;
        }
        frames += static_cast<int64_t>(n);
        for (size_t f = 0; f < n; ++f) {
            int16_t left = s[f * static_cast<size_t>(ch)];
            int16_t right = s[f * static_cast<size_t>(ch) + (ch > 1 ? 1 : 0)];
            if (resampler) {
                resampler->push(left, right);
            } else {
                pcm->samples.push_back(left);
                if (pcm->channels == 2) pcm->samples.push_back(right);
            }
        }
        if (resampler) resampler->flush();
        if (cut) break;
    }
    // Runs after a cut or a corrupt stream too, so the tail held back by flush is still written.
    if (resampler) resampler->finish();
    return pcm;
}

// Decodes an opened stream and closes it, whatever happens.
std::shared_ptr<PcmData> decodeAndClose(OggVorbis_File& vf, std::string& error, const OggDecoder::Limits& limits) {
    std::shared_ptr<PcmData> pcm;
    try {
        // If memory runs out, the assignment never happens and null is returned, with the stream
        // still closed below.
        pcm = decode(vf, error, limits);
    } catch (const std::bad_alloc&) {
        error = "too large to decode";
    }
    ov_clear(&vf);
    return pcm;
}
}  // namespace

// Returns the very same object when there is nothing to convert, so a caller must not assume a
// private copy.
std::shared_ptr<PcmData> OggDecoder::resample(std::shared_ptr<PcmData> pcm, int rate) {
    if (!pcm || pcm->sampleRate == rate || pcm->sampleRate <= 0 || rate <= 0) return pcm;
    auto out = std::make_shared<PcmData>();
    out->channels = pcm->channels;
    out->sampleRate = rate;
    Resampler r(*out, pcm->sampleRate);
    int ch = pcm->channels;
    for (int64_t f = 0; f < pcm->frames(); ++f) {
        auto i = static_cast<size_t>(f * ch);
        r.push(pcm->samples[i], ch > 1 ? pcm->samples[i + 1] : 0);
        if (f % 4096 == 0) r.flush();
    }
    r.finish();
    return out;
}

std::shared_ptr<PcmData> OggDecoder::decodeFile(const std::string& path, std::string& error, const Limits& limits) {
    // Regular files only, opened without blocking (a FIFO would wait for a writer).
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    // The check uses the opened descriptor, so it concerns the same file that is read later.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        error = fd < 0 ? "file not found" : "not a regular file";
        return nullptr;
    }
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        error = "file not found";
        return nullptr;
    }
    OggVorbis_File vf;
    ov_callbacks cb{fileRead, fileSeek, [](void* h) { return std::fclose(static_cast<FILE*>(h)); }, fileTell};
    if (ov_open_callbacks(f, &vf, nullptr, 0, cb) != 0) {
        // vorbisfile leaves the source open when opening fails; after a success, ov_clear closes
        // it through the callback.
        std::fclose(f);
        error = "not an OGG Vorbis file";
        return nullptr;
    }
    return decodeAndClose(vf, error, limits);
}

std::shared_ptr<PcmData> OggDecoder::decodeMemory(const void* data, size_t size, std::string& error,
                                                  const Limits& limits) {
    // The bytes are read in place, so `data` must stay valid until this returns. With no close
    // callback, ov_clear leaves the source alone.
    MemSource src{static_cast<const unsigned char*>(data), size, 0};
    OggVorbis_File vf;
    ov_callbacks cb{memRead, memSeek, nullptr, memTell};
    if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) != 0) {
        error = "not an OGG Vorbis file";
        return nullptr;
    }
    return decodeAndClose(vf, error, limits);
}
