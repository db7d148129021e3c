/*
 * Plays a video file through libvlc and hands its pictures out as bitmaps and its sound to the
 * Mixer. open reads the picture size, registers the callbacks and starts playback; from then on
 * libvlc's threads fill a pair of buffers and swap them, and takeFrame copies out the newest
 * finished picture. Both sides meet in one Shared object whose raw address libvlc holds, so it has
 * to outlive the player's threads: stop ends those before anything is freed.
 */
#include "video/VideoDecoder.h"

#include "audio/Mixer.h"
#include "core/Trace.h"
#include "openfl/display/BitmapData.h"

#include <vlc/vlc.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace video {

namespace {

// Larger pictures are scaled down to fit these limits in setupFormat, which also bounds the
// buffers and the copy in takeFrame.
constexpr unsigned kMaxWidth = 1920;
constexpr unsigned kMaxHeight = 1080;
// How long opening waits for libvlc to read the picture size.
constexpr auto kParseWait = std::chrono::milliseconds(2000);

void dropLog(void*, int, const libvlc_log_t*, const char*, va_list) {}

// One libvlc instance for the whole run; null when libvlc cannot start.
libvlc_instance_t* instance() {
    // Set up once, on first use. A failed start is remembered as null and not tried again, so each
    // later open fails too.
    static libvlc_instance_t* inst = [] {
        // No windows, no text over the picture, no subtitle files looked up
        // beside the video, no hardware decoder probes, and no Lua modules
        // (libvlc's would bind to the game's own Lua library).
        const char* args[] = {
            "--intf=dummy", "--no-xlib", "--quiet",    "--no-video-title-show", "--no-sub-autodetect-file",
            "--no-osd",     "--no-spu",  "--no-stats", "--no-snapshot-preview", "--avcodec-hw=none",
            "--no-lua"};
        libvlc_instance_t* i = libvlc_new(static_cast<int>(std::size(args)), args);
        if (!i) {
            TRACE("Video playback unavailable: libvlc did not start");
            return i;
        }
        libvlc_log_set(i, dropLog, nullptr);
        return i;
    }();
    return inst;
}

// A 64-byte aligned picture buffer.
struct PictureBuffer {
    std::unique_ptr<uint8_t[]> raw;
    uint8_t* data = nullptr;
    // The 64 extra bytes leave room for the shift to an aligned address: a block starting 48 past
    // a multiple of 64 is moved on by 16, an aligned one by 0. The block is zeroed, and a second
    // call frees the previous one.
    void allocate(size_t bytes) {
        raw.reset(new uint8_t[bytes + 64]());
        auto p = reinterpret_cast<uintptr_t>(raw.get());
        data = raw.get() + ((64 - (p % 64)) % 64);
    }
};

}  // namespace

struct VideoDecoder::Shared {
    libvlc_media_player_t* player = nullptr;
    std::shared_ptr<Stream> sound;

    // Picture size asked of libvlc (0: take the one it proposes).
    unsigned wantWidth = 0, wantHeight = 0;

    // Guards the buffers, their indexes, `fresh` and the picture measures. libvlc fills the back
    // buffer without holding it; only the swap and the copy need to exclude each other.
    std::mutex lock;
    PictureBuffer buffers[2];
    int front = 0;  // the newest finished picture
    int back = 1;   // the one libvlc writes next
    // True from a swap until takeFrame has taken that picture.
    bool fresh = false;
    unsigned width = 0, height = 0, pitch = 0;

    // Set on libvlc's threads and read by the decoder's owner without the lock, hence atomic.
    std::atomic<bool> ended{false};
    std::atomic<bool> failed{false};
    std::atomic<long> pictures{0};
    std::atomic<long> soundFrames{0};

    std::mutex parseLock;
    std::condition_variable parsed;
    bool parseDone = false;
};

namespace {

using Shared = VideoDecoder::Shared;

// libvlc calls this before the first picture to agree on the format. Returning 0 refuses the
// video; 1 is the number of picture buffers reported.
unsigned setupFormat(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                     unsigned* lines) {
    auto* s = static_cast<Shared*>(*opaque);
    unsigned w = s->wantWidth ? s->wantWidth : *width;
    unsigned h = s->wantHeight ? s->wantHeight : *height;
    if (w == 0 || h == 0) return 0;
    if (w > kMaxWidth || h > kMaxHeight) {
        // The smaller factor keeps the aspect: 4096 x 2160 gives 0.46875, so 1920 x 1012 after
        // rounding down to even numbers. The floor of 2 keeps a very thin picture from vanishing.
        double k = std::min(static_cast<double>(kMaxWidth) / w, static_cast<double>(kMaxHeight) / h);
        w = std::max(2u, static_cast<unsigned>(w * k) & ~1u);
        h = std::max(2u, static_cast<unsigned>(h * k) & ~1u);
    }
    std::memcpy(chroma, "RV32", 4);
    // Rows are padded to a multiple of 32 bytes: a width of 854 needs 3416 bytes and gets 3424.
    // Readers must step by pitch, not by width * 4.
    unsigned pitch = (w * 4 + 31) & ~31u;
    *width = w;
    *height = h;
    pitches[0] = pitch;
    lines[0] = h;
    // takeFrame may be copying from the old buffers, so they are replaced under the lock; `fresh`
    // is cleared because the picture it announced is gone.
    std::lock_guard<std::mutex> g(s->lock);
    // A few spare rows: converters may write whole blocks.
    size_t bytes = static_cast<size_t>(pitch) * (h + 16);
    s->buffers[0].allocate(bytes);
    s->buffers[1].allocate(bytes);
    s->front = 0;
    s->back = 1;
    s->fresh = false;
    s->width = w;
    s->height = h;
    s->pitch = pitch;
    return 1;
}

void* lockPicture(void* opaque, void** planes) {
    auto* s = static_cast<Shared*>(opaque);
    std::lock_guard<std::mutex> g(s->lock);
    planes[0] = s->buffers[s->back].data;
    // No picture handle is needed, since displayPicture finds its buffer through `back`.
    return nullptr;
}

void displayPicture(void* opaque, void*) {
    auto* s = static_cast<Shared*>(opaque);
    {
        std::lock_guard<std::mutex> g(s->lock);
        // The finished picture becomes the front and the old front is written next. A picture not
        // taken by then is simply overwritten, so a slow reader skips pictures and never holds up
        // a queue.
        std::swap(s->front, s->back);
        s->fresh = true;
    }
    ++s->pictures;
}

void playSound(void* opaque, const void* samples, unsigned count, int64_t) {
    auto* s = static_cast<Shared*>(opaque);
    if (!s->sound) return;
    // `count` is per channel: 1024 means 2048 interleaved 16-bit values. The cast and the 2 must
    // match the format set in open.
    Mixer::get().pushStream(s->sound, static_cast<const int16_t*>(samples), static_cast<int>(count), 2);
    s->soundFrames += count;
}

// libvlc calls this when queued sound is no longer wanted, so what the stream still holds is
// dropped.
void flushSound(void* opaque, int64_t) {
    auto* s = static_cast<Shared*>(opaque);
    if (s->sound) Mixer::get().clearStream(s->sound);
}

// Only sets flags, because libvlc must not be called from within its own event callback.
void playerEvent(const libvlc_event_t* e, void* opaque) {
    auto* s = static_cast<Shared*>(opaque);
    if (e->type == libvlc_MediaPlayerEndReached) s->ended = true;
    else if (e->type == libvlc_MediaPlayerEncounteredError) s->failed = true;
}

void mediaParsed(const libvlc_event_t*, void* opaque) {
    auto* s = static_cast<Shared*>(opaque);
    std::lock_guard<std::mutex> g(s->parseLock);
    s->parseDone = true;
    s->parsed.notify_all();
}

// Checked before libvlc sees the path, so a folder, a device or a missing file gets a clear error.
bool readableFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// The visible picture size of the file's first video track (0 x 0 when
// libvlc cannot tell within the wait).
void readPictureSize(libvlc_media_t* media, Shared& s) {
    libvlc_event_manager_t* events = libvlc_media_event_manager(media);
    // Attached before parsing starts, or a quick parse could finish unnoticed. `parseDone` covers
    // an event that comes before the wait begins.
    libvlc_event_attach(events, libvlc_MediaParsedChanged, mediaParsed, &s);
    if (libvlc_media_parse_with_options(media, libvlc_media_parse_local, static_cast<int>(kParseWait.count())) == 0) {
        std::unique_lock<std::mutex> g(s.parseLock);
        s.parsed.wait_for(g, kParseWait, [&] { return s.parseDone; });
    }
    libvlc_event_detach(events, libvlc_MediaParsedChanged, mediaParsed, &s);
    // The event also comes when parsing fails or times out, so the status decides. On this way out
    // the wanted size stays 0 and setupFormat uses the size libvlc proposes.
    if (libvlc_media_get_parsed_status(media) != libvlc_media_parsed_status_done) {
        libvlc_media_parse_stop(media);
        return;
    }
    libvlc_media_track_t** tracks = nullptr;
    unsigned n = libvlc_media_tracks_get(media, &tracks);
    for (unsigned i = 0; i < n; ++i) {
        const libvlc_media_track_t* t = tracks[i];
        if (t->i_type != libvlc_track_video || !t->video || t->video->i_width == 0 || t->video->i_height == 0) continue;
        s.wantWidth = t->video->i_width;
        s.wantHeight = t->video->i_height;
        break;
    }
    libvlc_media_tracks_release(tracks, n);
}

}  // namespace

VideoDecoder::VideoDecoder() = default;

VideoDecoder::~VideoDecoder() { stop(); }

// Any video already open is closed first. True means that playback was started, not that a picture
// exists: later trouble shows in failed(). Reading the size can block the caller for about two
// seconds.
bool VideoDecoder::open(const std::string& path) {
    stop();
    error_.clear();
    if (!readableFile(path)) {
        error_ = "not a readable file";
        return false;
    }
    libvlc_instance_t* inst = instance();
    if (!inst) {
        error_ = "libvlc did not start";
        return false;
    }
    libvlc_media_t* media = libvlc_media_new_path(inst, path.c_str());
    if (!media) {
        error_ = "libvlc cannot open it";
        return false;
    }
    auto s = std::make_unique<Shared>();
    readPictureSize(media, *s);
    s->player = libvlc_media_player_new_from_media(media);
    // The player keeps its own reference to the media, so ours is released whether or not the
    // player was made.
    libvlc_media_release(media);
    if (!s->player) {
        error_ = "libvlc cannot play it";
        return false;
    }
    // Callbacks, formats and events must all be in place before play, since libvlc's threads may
    // use them at once.
    s->sound = Mixer::get().createStream(Mixer::RATE);
    libvlc_video_set_callbacks(s->player, lockPicture, nullptr, displayPicture, s.get());
    libvlc_video_set_format_callbacks(s->player, setupFormat, nullptr);
    libvlc_audio_set_callbacks(s->player, playSound, nullptr, nullptr, flushSound, nullptr, s.get());
    libvlc_audio_set_format(s->player, "S16N", Mixer::RATE, 2);
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(s->player);
    libvlc_event_attach(events, libvlc_MediaPlayerEndReached, playerEvent, s.get());
    libvlc_event_attach(events, libvlc_MediaPlayerEncounteredError, playerEvent, s.get());
    // Moving the pointer leaves the object where it is, so the address given to libvlc stays
    // valid. It has to be in the member by now for stop() to clean up if play fails.
    shared_ = std::move(s);
    if (libvlc_media_player_play(shared_->player) != 0) {
        stop();
        error_ = "libvlc cannot play it";
        return false;
    }
    return true;
}

void VideoDecoder::restart() {
    if (!shared_) return;
    // Stopping waits for libvlc's threads; the callbacks are quiet until play.
    libvlc_media_player_stop(shared_->player);
    // Cleared only after the stop, so an event from the old run cannot set them again. The picture
    // and sound counters are not reset and run on.
    shared_->ended = false;
    shared_->failed = false;
    if (shared_->sound) Mixer::get().clearStream(shared_->sound);
    if (libvlc_media_player_play(shared_->player) != 0) shared_->failed = true;
}

// Also called by the destructor and by open; with nothing open it does nothing. It must not be
// called from a libvlc callback, as it would wait for its own thread. The sound stream is released
// after the player, because playSound may push to it until the threads have ended.
void VideoDecoder::stop() {
    if (!shared_) return;
    std::unique_ptr<Shared> s = std::move(shared_);
    libvlc_media_player_stop(s->player);  // joins libvlc's threads
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(s->player);
    libvlc_event_detach(events, libvlc_MediaPlayerEndReached, playerEvent, s.get());
    libvlc_event_detach(events, libvlc_MediaPlayerEncounteredError, playerEvent, s.get());
    libvlc_media_player_release(s->player);
    s->player = nullptr;
    if (s->sound) Mixer::get().releaseStream(s->sound);
}

// Gives null when no new picture has come since the last call, so the caller keeps showing the old
// one. `into` is refilled and returned when its size fits; otherwise a new bitmap is made.
Ref<openfl::BitmapData> VideoDecoder::takeFrame(const Ref<openfl::BitmapData>& into) {
    if (!shared_) return nullptr;
    Shared& s = *shared_;
    // Held through the whole copy: a swap in the middle would let libvlc write into the buffer
    // being read.
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.fresh || s.width == 0 || s.height == 0) return nullptr;
    s.fresh = false;
    const int w = static_cast<int>(s.width), h = static_cast<int>(s.height);
    Ref<openfl::BitmapData> out = into;
    if (!out || out->width != w || out->height != h) out = make<openfl::BitmapData>(w, h, false, 0xFF000000u);
    std::vector<uint8_t>& dst = out->mutableData();
    const uint8_t* src = s.buffers[s.front].data;
    for (int y = 0; y < h; ++y) {
        // The source steps by pitch and the bitmap by width * 4, which leaves the row padding out.
        const uint8_t* row = src + static_cast<size_t>(y) * s.pitch;
        uint8_t* d = dst.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {  // B, G, R, X in memory
            d[4 * x] = row[4 * x + 2];
            d[4 * x + 1] = row[4 * x + 1];
            d[4 * x + 2] = row[4 * x];
            // The fourth source byte carries no alpha, so the pixel is made opaque.
            d[4 * x + 3] = 0xFF;
        }
    }
    return out;
}

bool VideoDecoder::isOpen() const { return shared_ != nullptr; }
bool VideoDecoder::ended() const { return shared_ && shared_->ended; }
bool VideoDecoder::failed() const { return shared_ && shared_->failed; }
bool VideoDecoder::playing() const {
    // Asks libvlc for its state at this moment, whereas ended and failed report flags that stay
    // set until restart or a new open.
    return shared_ && libvlc_media_player_get_state(shared_->player) == libvlc_Playing;
}
// Counts the pictures displayPicture announced, including those takeFrame never took; 0 when
// nothing is open.
long VideoDecoder::framesDecoded() const { return shared_ ? shared_->pictures.load() : 0; }
long VideoDecoder::soundFrames() const { return shared_ ? shared_->soundFrames.load() : 0; }

}  // namespace video
