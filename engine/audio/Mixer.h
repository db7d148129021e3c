#pragma once
// The mixer: every playing voice summed in one SDL audio callback from one
// sample counter, so tracks started in the same tick stay sample-locked (a
// start takes effect at the next mix, for every voice started before it).
//
// Modes:
//  Device  an SDL audio device pulls the mix (the dummy and disk drivers too).
//  Silent  no device opened: pump() mixes (and discards) as much audio as real
//          time has passed, so positions and completions still advance.
//  Manual  tests: nothing advances except advance(frames).
//  Stepped tests of the game: every tick mixes exactly the tick's elapsed
//          time (pump(elapsed)), so the song clock follows the fixed time step.
//
// Positions: a voice's position is what has been heard. Every mix goes on one
// output timeline (frames mixed so far). In Device mode the frame at the
// speaker is taken as the first frame of the last callback's buffer, less
// what the device still held then (its queue), moved on at the device rate
// by the time since that callback; it never goes back and never passes what
// was mixed. A voice maps output frames to its own frames one to one from
// where it was placed, so a looped voice wraps and an ended one stops at its
// end. Mixing runs ahead of hearing by that difference (the lead); a seek or
// start at heard position T places the voice at T + lead on the mix timeline,
// so `b.time = a.time` lines b up with a to within a frame, and all starts
// asked for between two callbacks share one lead (started together, they
// stay sample-locked). A start at frame 0 takes no lead: it plays from its
// first frame at the next mix and reads 0 until that frame is heard. Reading
// right after a seek or start gives the frame asked for. The other modes
// have no device: what is mixed is heard.
//
// The queue: the dummy and disk drivers hold nothing (they drop or write
// each buffer at once and wait as long as it plays); another driver is taken
// to hold one more buffer of the size it was opened with.
//
// Threads: voices are created, changed and read on the game thread under the
// mixer's lock; the callback takes the same lock. End and loop events are
// queued for the game thread (takeEvents), never run on the audio thread.
//
// Streams: sound that arrives while it plays (a video's track) is pushed from
// any thread into a stream's ring of stereo frames and mixed as it comes, under
// the master gain like every voice. A full ring drops its oldest frames; an
// empty one adds silence.
#include "audio/PcmData.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Voice {
    std::shared_ptr<const PcmData> pcm;
    // Game thread only: an opaque tag of whoever plays the voice (the sound
    // layer's object; null once released). The mixer never reads it.
    void* owner = nullptr;

    // Guarded by the mixer lock.
    int64_t pos = 0;  // the next frame to mix
    float gainL = 1, gainR = 1;
    bool playing = false;
    bool startPending = false;
    bool looped = false;
    uint32_t token = 0;  // bumped by play/seek/stop: older events are stale
    // On the output timeline (started, playing or ended since): output frame
    // `anchorOut` plays frame `anchorPos`; readings never precede `minPos`,
    // the frame last asked for. Otherwise the position is `pos`.
    bool anchored = false;
    int64_t anchorOut = 0;
    int64_t anchorPos = 0;
    int64_t minPos = 0;
    int64_t frames() const { return pcm ? pcm->frames() : 0; }
};

// Guarded by the mixer lock.
struct Stream {
    std::vector<int16_t> ring;  // stereo frames
    size_t head = 0;            // first unread frame
    size_t count = 0;           // frames waiting
    float gain = 1;
    int64_t mixedFrames = 0;  // frames taken by the mix so far
};

class Mixer {
public:
    static constexpr int RATE = 44100;
    static constexpr int BUFFER_FRAMES = 512;
    enum class Mode { Device, Silent, Manual, Stepped };
    struct Event {
        std::shared_ptr<Voice> voice;
        enum Kind { Ended, Looped } kind;
        uint32_t token;
    };

    // Made (and its device opened) on first use.
    static Mixer& get();
    // Null until something used the mixer.
    static Mixer* existing();

    std::shared_ptr<Voice> createVoice(std::shared_ptr<const PcmData> pcm);
    void releaseVoice(const std::shared_ptr<Voice>& v);

    // Starts at `frame` with the next mix.
    void play(const std::shared_ptr<Voice>& v, int64_t frame);
    void pause(const std::shared_ptr<Voice>& v);
    void seek(const std::shared_ptr<Voice>& v, int64_t frame);
    void setGain(const std::shared_ptr<Voice>& v, float left, float right);
    void setLooped(const std::shared_ptr<Voice>& v, bool looped);
    bool isPlaying(const std::shared_ptr<Voice>& v);
    // The interpolated position in frames (fractional).
    double position(const std::shared_ptr<Voice>& v);

    // A stream holding at most `capacityFrames` frames (at least one buffer).
    std::shared_ptr<Stream> createStream(int capacityFrames = RATE);
    void releaseStream(const std::shared_ptr<Stream>& s);
    // Any thread: appends `frames` frames of `channels` interleaved samples
    // (one channel is copied to both sides, more than two keep the first two).
    void pushStream(const std::shared_ptr<Stream>& s, const int16_t* samples, int frames, int channels = 2);
    void clearStream(const std::shared_ptr<Stream>& s);
    void setStreamGain(const std::shared_ptr<Stream>& s, float gain);
    // Frames waiting, and frames mixed so far.
    size_t streamQueued(const std::shared_ptr<Stream>& s);
    int64_t streamMixed(const std::shared_ptr<Stream>& s);

    void setMasterGain(float g);
    float masterGain();

    Mode mode() const { return mode_; }
    const std::string& driver() const { return driver_; }
    // Silent mode: mixes the time passed since the last pump; Stepped mode:
    // mixes `elapsed` seconds.
    void pump(double elapsed = 0);
    std::vector<Event> takeEvents();

    // Tests and benchmarks. useManualClock closes any device; restart closes
    // and reopens with a named SDL driver ("dummy", "disk"; "" = default),
    // falling back to Silent when it fails. advance mixes `frames` frames,
    // appending the output (stereo S16) when asked.
    void useManualClock();
    void useSteppedClock();
    bool restart(const std::string& driver);
    // Device mode without an SDL device: the caller's own thread calls mix(),
    // as a device does that holds `queuedFrames` frames still to play each
    // time it asks for a buffer.
    void useExternalDevice(int queuedFrames);
    // Frames the device holds ahead of each buffer it asks for.
    int deviceQueue() const { return deviceQueue_; }
    void advance(int64_t frames, std::vector<int16_t>* out = nullptr);
    size_t voiceCount();
    size_t streamCount();

    // The mix itself (the callback body): `frames` stereo S16 frames.
    void mix(int16_t* out, int frames);

private:
    Mixer();
    ~Mixer();
    void openDevice();
    void closeDevice();
    void mixLocked(int16_t* out, int frames);
    void resetClockLocked();
    double secondsSince(uint64_t stamp) const;
    double heardOutLocked();
    int64_t leadLocked();
    double heardLocked(const Voice& v);
    void placeLocked(Voice& v, int64_t target);

    std::mutex lock_;
    void mixStreamsLocked(int frames);
    std::vector<std::shared_ptr<Voice>> voices_;
    std::vector<std::shared_ptr<Stream>> streams_;
    std::vector<Event> events_;
    std::vector<float> acc_;
    float master_ = 1;
    Mode mode_ = Mode::Silent;
    std::string driver_;
    uint32_t device_ = 0;
    uint64_t lastMixStamp_ = 0;  // performance counter at the last callback
    uint64_t lastPump_ = 0;
    uint64_t mixIndex_ = 0;
    int64_t outFrames_ = 0;     // frames mixed so far, in every mode
    int64_t lastMixStart_ = 0;  // outFrames_ when the last callback began
    bool deviceMixed_ = false;  // a callback ran since the device opened
    double heardOut_ = 0;       // the last output frame reported heard
    int deviceQueue_ = 0;
    uint64_t leadMix_ = UINT64_MAX;
    int64_t lead_ = 0;
    double pumpDebt_ = 0;
};
