/*
 * Sums voices and streams into interleaved stereo 16-bit audio and works out how much of it has
 * been heard. Mixing is driven by mix() on a device's thread, or by pump() or advance(), and all
 * three end in mixLocked, which moves outFrames_ and the position of each voice it plays.
 * placeLocked ties a voice to that output count and heardLocked reads the tie backwards to get a
 * position. Methods ending in Locked expect the caller to hold lock_, which is not recursive. A
 * mode change closes the device first and then resets the clock.
 */
#include "audio/Mixer.h"

#include "core/Trace.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {
void audioCallback(void* self, Uint8* stream, int len) {
    // len is in bytes and a stereo 16-bit frame takes 4, so 2048 bytes are 512 frames.
    static_cast<Mixer*>(self)->mix(reinterpret_cast<int16_t*>(stream), len / 4);
}
}  // namespace

namespace {
Mixer* instance = nullptr;
}

Mixer& Mixer::get() {
    // Never destroyed: sounds held by statics release their voices at exit.
    if (!instance) instance = new Mixer();
    return *instance;
}

Mixer* Mixer::existing() { return instance; }

Mixer::Mixer() { openDevice(); }

Mixer::~Mixer() { closeDevice(); }

void Mixer::openDevice() {
    closeDevice();
    driver_.clear();
    // SDL picks the driver from SDL_AUDIODRIVER, else tries each in turn.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !SDL_GetCurrentAudioDriver()) {
        TRACE("Audio unavailable (", SDL_GetError(), "); running with a silent clock");
        mode_ = Mode::Silent;
        // Stamped here so that the first pump() counts time from this moment and not from a stale
        // or zero stamp.
        lastPump_ = SDL_GetPerformanceCounter();
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = BUFFER_FRAMES;
    want.callback = audioCallback;
    want.userdata = this;
    // With no allowed changes SDL converts to the hardware's format itself, so the mixer can rely
    // on RATE, stereo and 16-bit samples.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        TRACE("Audio device unavailable (", SDL_GetError(), "); running with a silent clock");
        mode_ = Mode::Silent;
        lastPump_ = SDL_GetPerformanceCounter();
        return;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    {
        std::lock_guard<std::mutex> g(lock_);
        mode_ = Mode::Device;
        deviceQueue_ = driver_ == "dummy" || driver_ == "disk" ? 0 : have.samples;
        resetClockLocked();
    }
    // SDL opens a device paused, so the callback first runs after mode, queue and clock have been
    // set.
    SDL_PauseAudioDevice(device_, 0);
}

void Mixer::closeDevice() {
    if (device_ != 0) {
        // Closing waits for the audio thread, which takes lock_ in mix(), so calling this with
        // lock_ held could deadlock.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

std::shared_ptr<Voice> Mixer::createVoice(std::shared_ptr<const PcmData> pcm) {
    auto v = std::make_shared<Voice>();
    // The voice is filled in before it joins voices_, where the callback can first see it.
    v->pcm = std::move(pcm);
    std::lock_guard<std::mutex> g(lock_);
    voices_.push_back(v);
    return v;
}

void Mixer::releaseVoice(const std::shared_ptr<Voice>& v) {
    if (!v) return;
    // Events already queued keep the voice alive and may still be handed out by takeEvents, by
    // then with a null owner.
    v->owner = nullptr;
    std::lock_guard<std::mutex> g(lock_);
    v->playing = v->startPending = false;
    std::erase(voices_, v);
}

double Mixer::secondsSince(uint64_t stamp) const {
    uint64_t now = SDL_GetPerformanceCounter();
    // The counts are unsigned, so a stamp later than now would otherwise wrap to an enormous time.
    if (now <= stamp) return 0;
    return static_cast<double>(now - stamp) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Treats everything mixed so far as heard. outFrames_ itself keeps counting, since the voices'
// anchors refer to it, and the impossible index in leadMix_ forces leadLocked to compute afresh.
void Mixer::resetClockLocked() {
    lastMixStart_ = outFrames_;
    heardOut_ = static_cast<double>(outFrames_);
    deviceMixed_ = false;
    leadMix_ = UINT64_MAX;
}

double Mixer::heardOutLocked() {
    auto mixed = static_cast<double>(outFrames_);
    // Before the first callback there is no stamp to measure from, so the mixed count serves as
    // the heard one.
    if (mode_ != Mode::Device || !deviceMixed_) return heardOut_ = mixed;
    // With a last start of 1024, a queue of 512 and 5 ms passed, this is 1024 - 512 + 220.5 =
    // 732.5.
    double h = static_cast<double>(lastMixStart_ - deviceQueue_) + secondsSince(lastMixStamp_) * RATE;
    // The inner limit holds the estimate at the mixed count when a callback is late; the outer one
    // keeps it from stepping back when a callback comes early.
    heardOut_ = std::max(heardOut_, std::min(h, mixed));
    return heardOut_;
}

int64_t Mixer::leadLocked() {
    if (mode_ != Mode::Device) return 0;
    // mixIndex_ changes only when something is mixed, so later starts before the next mix reuse
    // this lead. Computing it again would give a smaller value as time passes and set the voices
    // some frames apart.
    if (leadMix_ == mixIndex_) return lead_;
    // Rounding the heard frame down rounds the lead up to whole frames: 1536 mixed and 732.5 heard
    // give 804.
    lead_ = std::max<int64_t>(0, outFrames_ - static_cast<int64_t>(std::floor(heardOutLocked())));
    leadMix_ = mixIndex_;
    return lead_;
}

double Mixer::heardLocked(const Voice& v) {
    if (mode_ != Mode::Device || !v.anchored) return static_cast<double>(v.pos);
    double f = static_cast<double>(v.anchorPos) + (heardOutLocked() - static_cast<double>(v.anchorOut));
    // After a start at frame 0 the heard frame is still behind anchorOut, so f is negative and the
    // reading stays at 0.
    if (f < static_cast<double>(v.minPos)) return static_cast<double>(v.minPos);
    auto len = static_cast<double>(v.frames());
    // The test for len > 0 also keeps fmod from dividing by zero.
    if (len > 0 && f >= len) f = v.looped ? std::fmod(f, len) : len;
    return f;
}

void Mixer::placeLocked(Voice& v, int64_t target) {
    int64_t len = v.frames();
    // A target equal to len is allowed; if the voice is started or playing, the next mix ends or
    // wraps it.
    target = std::clamp<int64_t>(target, 0, len);
    int64_t lead = 0;
    if (v.startPending) {
        // A start from the top plays its very first frame (one-shots keep their
        // attack); a start further in continues a timeline and takes the lead.
        lead = target > 0 ? leadLocked() : 0;
    } else if (v.playing) {
        // Keep the voice on the mix timeline: what was mixed and not heard yet
        // is still to come, so mixing resumes that far ahead.
        if (mode_ == Mode::Device)
            lead = std::max<int64_t>(0, outFrames_ - static_cast<int64_t>(std::floor(heardOutLocked())));
    } else {
        // An idle voice is not tied to the output, so its position is simply pos until play()
        // places it.
        v.pos = target;
        v.anchored = false;
        return;
    }
    // Near the end the lead can reach past the last frame, so pos stops at len.
    v.pos = std::min(target + lead, len);
    // A start at 1000 with lead 804 and 1536 frames mixed sets anchorPos to 1804 and anchorOut to
    // 1536. With 732.5 heard, heardLocked then gives 1804 + 732.5 - 1536 = 1000.5.
    v.anchored = true;
    v.anchorOut = outFrames_;
    v.anchorPos = v.pos;
    v.minPos = target;
}

void Mixer::play(const std::shared_ptr<Voice>& v, int64_t frame) {
    std::lock_guard<std::mutex> g(lock_);
    // Both flags are set before placing, so that even a voice already playing takes the start
    // branch in placeLocked, with its shared lead.
    v->playing = false;
    v->startPending = true;
    placeLocked(*v, frame);
    ++v->token;
}

void Mixer::pause(const std::shared_ptr<Voice>& v) {
    std::lock_guard<std::mutex> g(lock_);
    // Keep the position the listener last heard, not the mixed-ahead one.
    double heard = heardLocked(*v);
    int64_t len = v->frames();
    auto h = static_cast<int64_t>(heard);
    v->pos = len > 0 ? std::clamp<int64_t>(h, 0, len) : 0;
    // Cleared only after heardLocked has run, because it needs anchored to map the heard frame;
    // from here on pos alone is the position.
    v->playing = v->startPending = v->anchored = false;
    ++v->token;
}

void Mixer::seek(const std::shared_ptr<Voice>& v, int64_t frame) {
    std::lock_guard<std::mutex> g(lock_);
    // The playing flags are left alone: a playing voice goes on from the new frame, and an idle
    // one stays idle there.
    placeLocked(*v, frame);
    ++v->token;
}

void Mixer::setGain(const std::shared_ptr<Voice>& v, float left, float right) {
    std::lock_guard<std::mutex> g(lock_);
    v->gainL = left;
    v->gainR = right;
}

void Mixer::setLooped(const std::shared_ptr<Voice>& v, bool looped) {
    std::lock_guard<std::mutex> g(lock_);
    // This also changes readings past the end, which heardLocked wraps for a looped voice and
    // holds at the length otherwise.
    v->looped = looped;
}

bool Mixer::isPlaying(const std::shared_ptr<Voice>& v) {
    std::lock_guard<std::mutex> g(lock_);
    // A pending start counts, so this is true right after play(), before anything has been mixed.
    return v->playing || v->startPending;
}

double Mixer::position(const std::shared_ptr<Voice>& v) {
    std::lock_guard<std::mutex> g(lock_);
    return heardLocked(*v);
}

std::shared_ptr<Stream> Mixer::createStream(int capacityFrames) {
    auto s = std::make_shared<Stream>();
    // Two samples per frame. The minimum also keeps the capacity above zero, which the ring's
    // modulo needs.
    s->ring.assign(static_cast<size_t>(std::max(capacityFrames, BUFFER_FRAMES)) * 2, 0);
    std::lock_guard<std::mutex> g(lock_);
    streams_.push_back(s);
    return s;
}

void Mixer::releaseStream(const std::shared_ptr<Stream>& s) {
    if (!s) return;
    std::lock_guard<std::mutex> g(lock_);
    s->count = 0;
    std::erase(streams_, s);
}

void Mixer::pushStream(const std::shared_ptr<Stream>& s, const int16_t* samples, int frames, int channels) {
    if (!s || !samples || frames <= 0 || channels <= 0) return;
    std::lock_guard<std::mutex> g(lock_);
    const size_t cap = s->ring.size() / 2;
    if (cap == 0) return;
    for (int i = 0; i < frames; ++i) {
        const int16_t* f = samples + static_cast<size_t>(i) * channels;
        if (s->count == cap) {  // full: the oldest frame goes
            s->head = (s->head + 1) % cap;
            --s->count;
        }
        // The first free slot, wrapped: with cap 4, head 3 and count 2 it is 5 % 4 = 1.
        size_t at = (s->head + s->count) % cap;
        s->ring[at * 2] = f[0];
        s->ring[at * 2 + 1] = channels > 1 ? f[1] : f[0];
        ++s->count;
    }
}

void Mixer::clearStream(const std::shared_ptr<Stream>& s) {
    if (!s) return;
    std::lock_guard<std::mutex> g(lock_);
    // mixedFrames is kept, so streamMixed goes on counting across a clear.
    s->head = s->count = 0;
}

void Mixer::setStreamGain(const std::shared_ptr<Stream>& s, float gain) {
    if (!s) return;
    std::lock_guard<std::mutex> g(lock_);
    s->gain = gain;
}

size_t Mixer::streamQueued(const std::shared_ptr<Stream>& s) {
    std::lock_guard<std::mutex> g(lock_);
    return s ? s->count : 0;
}

int64_t Mixer::streamMixed(const std::shared_ptr<Stream>& s) {
    std::lock_guard<std::mutex> g(lock_);
    return s ? s->mixedFrames : 0;
}

// Adds onto acc_, so it must run after mixLocked has sized and zeroed that buffer.
void Mixer::mixStreamsLocked(int frames) {
    for (auto& s : streams_) {
        const size_t cap = s->ring.size() / 2;
        // When fewer frames wait than are asked for, only those are added and counted, so
        // mixedFrames stands still while the stream is dry.
        int k = static_cast<int>(std::min<size_t>(s->count, static_cast<size_t>(frames)));
        const float gain = s->gain / 32768.0f;
        for (int i = 0; i < k; ++i) {
            size_t at = (s->head + static_cast<size_t>(i)) % cap;
            acc_[static_cast<size_t>(i) * 2] += s->ring[at * 2] * gain;
            acc_[static_cast<size_t>(i) * 2 + 1] += s->ring[at * 2 + 1] * gain;
        }
        s->head = (s->head + static_cast<size_t>(k)) % cap;
        s->count -= static_cast<size_t>(k);
        s->mixedFrames += k;
    }
}

void Mixer::setMasterGain(float g) {
    std::lock_guard<std::mutex> l(lock_);
    master_ = g;
}
float Mixer::masterGain() {
    std::lock_guard<std::mutex> l(lock_);
    return master_;
}

void Mixer::mix(int16_t* out, int frames) {
    std::lock_guard<std::mutex> g(lock_);
    // The stamp and lastMixStart_ tie this buffer's first frame to the clock, so lastMixStart_
    // must be read before mixLocked adds to outFrames_.
    lastMixStamp_ = SDL_GetPerformanceCounter();
    lastMixStart_ = outFrames_;
    deviceMixed_ = true;
    mixLocked(out, frames);
}

void Mixer::mixLocked(int16_t* out, int frames) {
    // A new index makes the lead cached by leadLocked out of date.
    ++mixIndex_;
    outFrames_ += frames;
    acc_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    for (auto& v : voices_) {
        if (v->startPending) {
            v->startPending = false;
            v->playing = true;
        }
        if (!v->playing || !v->pcm) continue;
        const PcmData& p = *v->pcm;
        int64_t len = p.frames();
        // Ended at once even when looped, because wrapping an empty sound would never fill the
        // buffer.
        if (len == 0) {
            v->playing = false;
            events_.push_back({v, Event::Ended, v->token});
            continue;
        }
        const int16_t* s = p.samples.data();
        const int ch = p.channels;
        const float gl = v->gainL / 32768.0f, gr = v->gainR / 32768.0f;
        int done = 0;
        // One buffer can hold several passes: a looped sound of 100 frames starting at 0 fills 512
        // frames in six runs, queues five Looped events and stops at pos 12.
        while (done < frames) {
            if (v->pos >= len) {
                if (v->looped) {
                    v->pos = 0;
                    events_.push_back({v, Event::Looped, v->token});
                } else {
                    v->playing = false;
                    events_.push_back({v, Event::Ended, v->token});
                    break;
                }
            }
            int k = static_cast<int>(std::min<int64_t>(frames - done, len - v->pos));
            float* a = acc_.data() + static_cast<size_t>(done) * 2;
            const int16_t* src = s + v->pos * ch;
            if (ch == 2) {
                for (int i = 0; i < k; ++i) {
                    a[2 * i] += src[2 * i] * gl;
                    a[2 * i + 1] += src[2 * i + 1] * gr;
                }
            } else if (ch > 2) {  // first two channels
                for (int i = 0; i < k; ++i) {
                    a[2 * i] += src[ch * i] * gl;
                    a[2 * i + 1] += src[ch * i + 1] * gr;
                }
            } else {
                // Mono feeds the same sample to both sides, each with its own gain.
                for (int i = 0; i < k; ++i) {
                    a[2 * i] += src[i] * gl;
                    a[2 * i + 1] += src[i] * gr;
                }
            }
            v->pos += k;
            done += k;
        }
        // A voice that ends exactly at the buffer's end reports it now.
        if (v->playing && v->pos >= len) {
            // Resetting pos or clearing playing here also keeps the next mix from reporting the
            // same end again.
            if (v->looped) {
                v->pos = 0;
                events_.push_back({v, Event::Looped, v->token});
            } else {
                v->playing = false;
                events_.push_back({v, Event::Ended, v->token});
            }
        }
    }
    mixStreamsLocked(frames);
    const float m = master_ * 32767.0f;
    for (size_t i = 0; i < acc_.size(); ++i) {
        // Limited before the master gain, so a sum of 1.5 at master 0.5 comes out near 16384, not
        // louder.
        float x = std::clamp(acc_[i], -1.0f, 1.0f) * m;
        out[i] = static_cast<int16_t>(std::lrint(x));
    }
}

void Mixer::pump(double elapsed) {
    // In Device mode the callback does the mixing and in Manual mode advance() does, so pumping as
    // well would count time twice.
    if (mode_ != Mode::Silent && mode_ != Mode::Stepped) return;
    uint64_t now = SDL_GetPerformanceCounter();
    double secs = static_cast<double>(now - lastPump_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastPump_ = now;
    if (mode_ == Mode::Stepped) secs = std::max(0.0, elapsed);
    // At most one second is added per call, so a long stall does not throw the positions far
    // ahead.
    pumpDebt_ += std::min(secs, 1.0) * RATE;
    auto frames = static_cast<int64_t>(pumpDebt_);
    // The fraction carries over: steps of 1/64 s are 689.0625 frames, so 689 are mixed each time
    // and one more on the sixteenth.
    pumpDebt_ -= static_cast<double>(frames);
    std::vector<int16_t> scratch(static_cast<size_t>(BUFFER_FRAMES) * 2);
    std::lock_guard<std::mutex> g(lock_);
    while (frames > 0) {
        int k = static_cast<int>(std::min<int64_t>(frames, BUFFER_FRAMES));
        mixLocked(scratch.data(), k);
        frames -= k;
    }
}

std::vector<Mixer::Event> Mixer::takeEvents() {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<Event> out;
    // Swapping empties the queue in one step under the lock. The events come out in the order they
    // were queued, each keeping its voice alive.
    out.swap(events_);
    return out;
}

void Mixer::useManualClock() {
    closeDevice();
    mode_ = Mode::Manual;
    driver_.clear();
    std::lock_guard<std::mutex> g(lock_);
    resetClockLocked();
}

void Mixer::useSteppedClock() {
    closeDevice();
    mode_ = Mode::Stepped;
    driver_.clear();
    // Dropping the leftover fraction lets a stepped run begin on a whole frame.
    pumpDebt_ = 0;
    std::lock_guard<std::mutex> g(lock_);
    resetClockLocked();
}

bool Mixer::restart(const std::string& driver) {
    closeDevice();
    // SDL reads SDL_AUDIODRIVER when the audio subsystem starts, so it is shut down here and the
    // variable set before openDevice starts it again.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (!driver.empty()) SDL_setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    openDevice();
    return mode_ == Mode::Device;
}

void Mixer::useExternalDevice(int queuedFrames) {
    closeDevice();
    driver_.clear();
    std::lock_guard<std::mutex> g(lock_);
    mode_ = Mode::Device;
    deviceQueue_ = std::max(0, queuedFrames);
    // Until the caller's first mix(), readings treat all mixed frames as heard.
    resetClockLocked();
}

void Mixer::advance(int64_t frames, std::vector<int16_t>* out) {
    std::vector<int16_t> buf(static_cast<size_t>(BUFFER_FRAMES) * 2);
    while (frames > 0) {
        int k = static_cast<int>(std::min<int64_t>(frames, BUFFER_FRAMES));
        {
            std::lock_guard<std::mutex> g(lock_);
            // Skips the time stamps that mix() takes: outside Device mode heardOutLocked uses only
            // the mixed count.
            mixLocked(buf.data(), k);
        }
        // Only k * 2 samples are copied, as the last block can be short: 1200 frames go as 512,
        // 512 and 176.
        if (out) out->insert(out->end(), buf.begin(), buf.begin() + k * 2);
        frames -= k;
    }
}

size_t Mixer::voiceCount() {
    std::lock_guard<std::mutex> g(lock_);
    return voices_.size();
}

size_t Mixer::streamCount() {
    std::lock_guard<std::mutex> g(lock_);
    return streams_.size();
}
