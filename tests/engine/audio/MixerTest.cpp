#include "audio/Mixer.h"
#include "audio/OggDecoder.h"
#include "engine/audio/SoundTestUtil.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "lime/media/AudioBuffer.h"
#include "openfl/media/Sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <unistd.h>

namespace {
using namespace soundtest;

TEST(OggDecoderTest, DecodesToMixerRateWithReadablePcm) {
    struct Row {
        const char* file;
        int channels;
        double ms;
        double freq;
    };
    const Row rows[] = {
        {"tests/data/audio/tone440_stereo.ogg", 2, 1000, 440},
        {"tests/data/audio/tone300_mono22k.ogg", 1, 500, 300},  // resampled from 22050 Hz
    };
    for (const auto& r : rows) {
        auto s = Sound::fromFile(r.file);
        ASSERT_TRUE(s->buffer) << r.file;
        auto& b = *s->buffer;
        EXPECT_EQ(b.get_sampleRate(), 44100) << r.file;
        EXPECT_EQ(b.get_channels(), r.channels) << r.file;
        EXPECT_NEAR(s->get_length(), r.ms, 1) << r.file;
        // The samples follow the tone: count zero crossings over the whole file.
        int crossings = 0;
        for (int64_t f = 1; f < b.frames(); ++f)
            if ((b.sampleAt(f - 1, 0) < 0) != (b.sampleAt(f, 0) < 0)) ++crossings;
        EXPECT_NEAR(crossings, 2 * r.freq * r.ms / 1000, 4) << r.file;
        // Byte view: little-endian 16-bit, frame-major.
        int64_t f = b.frames() / 3;
        int c = r.channels - 1;
        int idx = static_cast<int>((f * r.channels + c) * 2);
        auto composed = static_cast<int16_t>(b.byteAt(idx) | (b.byteAt(idx + 1) << 8));
        EXPECT_EQ(composed, b.sampleAt(f, c));
    }
}

TEST(OggDecoderTest, MissingOrBadFilesGiveAnEmptySoundAndATrace) {
    std::vector<std::string> lines;
    auto old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    std::string bad = testing::TempDir() + "bad-" + std::to_string(::getpid()) + ".ogg";
    std::ofstream(bad) << "this is not an ogg file";
    for (const std::string& path : {std::string("assets/nothing/here.ogg"), bad}) {
        lines.clear();
        auto s = Sound::fromFile(path);
        EXPECT_FALSE(s->buffer);
        EXPECT_EQ(s->get_length(), 0);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    }
    setTraceSink(old);
    std::remove(bad.c_str());
}

// The bytes of an OGG file with its identification header changed to claim
// this channel count and sample rate (the page checksum is made right again).
std::vector<unsigned char> withHeader(const char* file, int channels, uint32_t rate) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t segments = b.at(26), packet = 27 + segments, pageEnd = packet;
    for (size_t i = 0; i < segments; ++i) pageEnd += b.at(27 + i);
    b.at(packet + 11) = static_cast<unsigned char>(channels);
    for (int i = 0; i < 4; ++i) b.at(packet + 12 + i) = static_cast<unsigned char>(rate >> (8 * i));
    for (int i = 22; i < 26; ++i) b[i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < pageEnd; ++i) {
        crc ^= static_cast<uint32_t>(b[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) b[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
    return b;
}

TEST(OggDecoderTest, RatesChannelsAndLengthsPastTheLimitsAreRefused) {
    struct Case {
        int channels;
        uint32_t rate;
        const char* error;
    };
    for (auto c : {Case{2, 1, "unsupported sample rate 1 Hz"}, Case{2, 7999, "unsupported sample rate 7999 Hz"},
                   Case{2, 192001, "unsupported sample rate 192001 Hz"}, Case{9, 44100, ""}}) {
        auto bytes = withHeader("tests/data/audio/tone440_stereo.ogg", c.channels, c.rate);
        std::string error;
        EXPECT_FALSE(OggDecoder::decodeMemory(bytes.data(), bytes.size(), error)) << c.rate;
        if (*c.error) EXPECT_EQ(error, c.error);
        else EXPECT_FALSE(error.empty());
    }
    // The unchanged header still decodes; the rates at the limits are taken.
    for (uint32_t rate : {8000u, 192000u}) {
        auto bytes = withHeader("tests/data/audio/tone440_stereo.ogg", 2, rate);
        std::string error;
        auto pcm = OggDecoder::decodeMemory(bytes.data(), bytes.size(), error);
        ASSERT_TRUE(pcm) << rate << " " << error;
        EXPECT_EQ(pcm->sampleRate, 44100);
    }
    // One second of tone decodes whole under a 2 s bound; under 0.5 s its
    // first half second is kept, and the error says why.
    std::string error;
    auto whole = OggDecoder::decodeFile("tests/data/audio/tone440_stereo.ogg", error, {2});
    ASSERT_TRUE(whole);
    EXPECT_EQ(error, "");
    auto cut = OggDecoder::decodeFile("tests/data/audio/tone440_stereo.ogg", error, {0.5});
    ASSERT_TRUE(cut);
    EXPECT_EQ(error, "longer than 0.5 seconds");
    EXPECT_NEAR(static_cast<double>(cut->frames()), 0.5 * cut->sampleRate, 2);
    EXPECT_EQ(std::vector<int16_t>(whole->samples.begin(), whole->samples.begin() + 1000),
              std::vector<int16_t>(cut->samples.begin(), cut->samples.begin() + 1000));
}

TEST(OggDecoderTest, ResamplingAsTheStreamDecodesMatchesWholeBufferResampling) {
    // 22050 Hz mono decoded in chunks gives the same frames as one pass over
    // the decoded source.
    std::string error;
    auto bytes = withHeader("tests/data/audio/tone300_mono22k.ogg", 1, 22050);
    auto streamed = OggDecoder::decodeMemory(bytes.data(), bytes.size(), error);
    auto source = withHeader("tests/data/audio/tone300_mono22k.ogg", 1, 44100);
    auto raw = OggDecoder::decodeMemory(source.data(), source.size(), error);
    ASSERT_TRUE(streamed && raw);
    raw->sampleRate = 22050;
    auto whole = OggDecoder::resample(raw, 44100);
    EXPECT_EQ(streamed->samples, whole->samples);
    EXPECT_EQ(streamed->frames(), raw->frames() * 2);
}

class ManualMixerTest : public ::testing::Test {
protected:
    void SetUp() override { Mixer::get().useManualClock(); }
    void TearDown() override { FlxG::sound->destroy(true); }
};

TEST_F(ManualMixerTest, TracksStartedTogetherStaySampleLockedForAMinute) {
    auto inst = make<FlxSound>();
    auto voices = make<FlxSound>();
    inst->loadEmbedded(tone(220, 61));
    voices->loadEmbedded(tone(330, 61));
    inst->play();
    tick(0.37);  // an odd start offset between the two starts
    voices->play(false, inst->get_time());
    for (int i = 0; i < 60 * 60; ++i) tick();
    EXPECT_EQ(inst->voice()->pos, voices->voice()->pos);
    EXPECT_NEAR(inst->get_time(), 60370, 1);
    EXPECT_DOUBLE_EQ(inst->get_time(), voices->get_time());
}

TEST(SteppedMixerTest, TheSongClockFollowsTheFixedTimeStep) {
    Mixer::get().useSteppedClock();
    auto s = make<FlxSound>();
    s->loadEmbedded(tone(440, 3));
    s->play();
    for (int i = 0; i < 90; ++i) {
        FrameHooks::runPreUpdate(1.0 / 60);
        FrameHooks::runPostUpdate(1.0 / 60);
    }
    EXPECT_NEAR(s->get_time(), 1500, 0.05);
    s->destroy();
    Mixer::get().restart("dummy");
}

TEST_F(ManualMixerTest, OutputIsTheGainedSumOfItsVoices) {
    auto a = tonePcm(440, 0.1, 0.5, 0.3);
    auto b = tonePcm(660, 0.1, 0.4, 1.1);
    auto sa = make<FlxSound>();
    auto sb = make<FlxSound>();
    sa->loadEmbedded(Sound::fromPcm(a));
    sb->loadEmbedded(Sound::fromPcm(b));
    sa->set_volume(0.5);
    sb->set_pan(-0.5);  // right side at half
    FlxG::sound->set_volume(0.8);
    sa->play();
    sb->play();
    std::vector<int16_t> out;
    Mixer::get().advance(4410 + 100, &out);
    FlxG::sound->set_volume(1);
    for (size_t f = 0; f < 4510; f += 7) {
        double l = 0, r = 0;
        if (f < 4410) {
            l = a->samples[2 * f] / 32768.0 * 0.5 + b->samples[2 * f] / 32768.0;
            r = a->samples[2 * f + 1] / 32768.0 * 0.5 + b->samples[2 * f + 1] / 32768.0 * 0.5;
        }
        EXPECT_NEAR(out[2 * f], std::clamp(l, -1.0, 1.0) * 0.8 * 32767, 1.01) << f;
        EXPECT_NEAR(out[2 * f + 1], std::clamp(r, -1.0, 1.0) * 0.8 * 32767, 1.01) << f;
    }
}

TEST_F(ManualMixerTest, AOneChannelVoiceSoundsAsItsTwoChannelCopyAtEveryPanAndVolume) {
    auto stereo = tonePcm(440, 0.05, 0.7, 0.2);
    auto mono = std::make_shared<PcmData>();
    mono->channels = 1;
    for (size_t i = 0; i < stereo->samples.size(); i += 2) mono->samples.push_back(stereo->samples[i]);
    auto render = [](const std::shared_ptr<PcmData>& pcm, double volume, double pan) {
        auto s = make<FlxSound>();
        s->loadEmbedded(Sound::fromPcm(pcm));
        s->set_volume(volume);
        s->set_pan(pan);
        s->play();
        std::vector<int16_t> out;
        Mixer::get().advance(2300, &out);
        s->destroy();
        return out;
    };
    struct Case {
        double volume, pan;
    };
    for (auto c : {Case{1, 0}, Case{0.6, -0.5}, Case{0.8, 0.75}, Case{1, -1}, Case{0.3, 1}}) {
        auto want = render(stereo, c.volume, c.pan);
        auto got = render(mono, c.volume, c.pan);
        EXPECT_EQ(got, want) << c.volume << " " << c.pan;
        // Not silence on the side the pan keeps.
        EXPECT_NE(*std::max_element(got.begin(), got.end()), 0) << c.volume << " " << c.pan;
    }
}

TEST_F(ManualMixerTest, StreamsMixWhatArrivedUnderTheMasterGainAndDropTheOldestWhenFull) {
    Mixer& m = Mixer::get();
    auto s = m.createStream(Mixer::BUFFER_FRAMES);
    std::vector<int16_t> in;
    for (int i = 0; i < 300; ++i) {
        in.push_back(static_cast<int16_t>(i * 10));
        in.push_back(static_cast<int16_t>(-i * 10));
    }
    m.pushStream(s, in.data(), 300);
    FlxG::sound->set_volume(0.5);
    std::vector<int16_t> out;
    m.advance(400, &out);
    FlxG::sound->set_volume(1);
    for (int f = 0; f < 400; f += 13) {
        double l = f < 300 ? f * 10 / 32768.0 : 0, r = -l;
        EXPECT_NEAR(out[2 * f], l * 0.5 * 32767, 1.01) << f;
        EXPECT_NEAR(out[2 * f + 1], r * 0.5 * 32767, 1.01) << f;
    }
    EXPECT_EQ(m.streamMixed(s), 300);
    EXPECT_EQ(m.streamQueued(s), 0u);

    // Muted: the frames are taken, silently.
    m.pushStream(s, in.data(), 100);
    FlxG::sound->set_muted(true);
    out.clear();
    m.advance(100, &out);
    FlxG::sound->set_muted(false);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));

    // One channel goes to both sides; a full ring keeps the newest frames.
    std::vector<int16_t> mono(Mixer::BUFFER_FRAMES + 10);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<int16_t>(i);
    m.pushStream(s, mono.data(), static_cast<int>(mono.size()), 1);
    EXPECT_EQ(m.streamQueued(s), static_cast<size_t>(Mixer::BUFFER_FRAMES));
    out.clear();
    m.advance(1, &out);
    EXPECT_NEAR(out[0], 10 / 32768.0 * 32767, 1.01);
    EXPECT_EQ(out[0], out[1]);
    m.releaseStream(s);
    EXPECT_EQ(m.streamCount(), 0u);
}

// The real driver paths (dummy and disk) run in real time: short sounds only.
// The audio thread runs late on a loaded machine, so the tests wait for what
// they expect (with a generous limit) instead of for a fixed time.
class DeviceMixerTest : public ::testing::Test {
protected:
    void TearDown() override {
        FlxG::sound->destroy(true);
        Mixer::get().restart("dummy");
    }
    static void pumpFrame() {
        FrameHooks::runPreUpdate(1.0 / 60);
        FrameHooks::runPostUpdate(1.0 / 60);
    }
    static void wait(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            pumpFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Pumps frames until done() holds; false when it still fails after `limit` seconds.
    static bool waitFor(const std::function<bool()>& done, double limit = 20) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        for (;;) {
            pumpFrame();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    static double msSince(std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    }
    // Frames of wall time a block took. Heard positions move on in real time,
    // so one read in the block and a seek later in it differ by that much.
    template <class F>
    static double framesTaken(F&& block) {
        auto t = std::chrono::steady_clock::now();
        block();
        return msSince(t) * Mixer::RATE / 1000.0;
    }
};

TEST_F(DeviceMixerTest, DummyDriverClockSeeksExactlyAndNeverGoesBack) {
    ASSERT_TRUE(Mixer::get().restart("dummy"));
    EXPECT_EQ(Mixer::get().deviceQueue(), 0);  // it holds nothing back
    auto a = make<FlxSound>();
    auto b = make<FlxSound>();
    a->loadEmbedded(tone(220, 5));
    b->loadEmbedded(tone(330, 5));
    a->play();
    b->play();
    double last = -1;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < 40 || (last <= 50 && std::chrono::steady_clock::now() < end); ++i) {
        double t = a->get_time();
        EXPECT_GE(t, last);
        last = t;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(last, 50);
    EXPECT_EQ(a->voice()->pos, b->voice()->pos);
    for (double target : {1234.5, 10.0, 4000.25}) {
        a->set_time(target);
        EXPECT_NEAR(a->get_time(), target, 1);
        a->pause();
        a->set_time(target + 100);
        EXPECT_NEAR(a->get_time(), target + 100, 1);
        a->play();
        EXPECT_NEAR(a->get_time(), target + 100, 1);
    }
}

TEST_F(DeviceMixerTest, TracksRealignedWhilePlayingLineUpOnTheMixTimeline) {
    ASSERT_TRUE(Mixer::get().restart("dummy"));
    auto inst = make<FlxSound>();
    auto voices = make<FlxSound>();
    inst->loadEmbedded(tone(220, 5));
    voices->loadEmbedded(tone(330, 5));
    // Same target, same tick: one shared lead (exact unless the machine stalls between the calls).
    double slack = framesTaken([&] {
        inst->play(false, 1000);
        voices->play(false, 1000);
    });
    wait(0.05);
    EXPECT_NEAR(static_cast<double>(inst->voice()->pos - voices->voice()->pos), 0, slack);
    auto gap = [&] { return static_cast<double>(inst->voice()->pos - voices->voice()->pos); };
    for (int round = 0; round < 5; ++round) {
        // The game's resync: seek while playing, and pause, seek, play.
        slack = framesTaken([&] {
            voices->set_time(inst->get_time() + 37);
            voices->set_time(inst->get_time());
        });
        wait(0.03);
        EXPECT_NEAR(gap(), 0, 2 + slack) << round;
        voices->pause();
        wait(0.02);
        double heardVoices = 0, heardInst = 0;
        slack = framesTaken([&] {
            voices->set_time(inst->get_time());
            voices->play();
            heardVoices = voices->get_time();
            heardInst = inst->get_time();
        });
        EXPECT_NEAR(heardVoices, heardInst, 1 + slack * 1000 / Mixer::RATE) << round;
        wait(0.03);
        EXPECT_NEAR(gap(), 0, 2 + slack) << round;
    }
}

TEST_F(DeviceMixerTest, CompletionRunsOnceOnTheGameThread) {
    ASSERT_TRUE(Mixer::get().restart("dummy"));
    auto s = make<FlxSound>();
    int calls = 0;
    std::thread::id where;
    s->loadEmbedded(tone(440, 0.05), false, false, [&] {
        ++calls;
        where = std::this_thread::get_id();
    });
    s->play();
    EXPECT_TRUE(waitFor([&] { return calls > 0; }));
    wait(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_FALSE(s->get_playing());
    EXPECT_EQ(s->get_time(), 0);

    // Looped: once per pass, and a callback that pauses does not stop the loop.
    int loops = 0;
    s->set_looped(true);
    s->onComplete = [&] {
        ++loops;
        s->pause();
    };
    s->play();
    EXPECT_TRUE(waitFor([&] { return loops >= 2; }));
    EXPECT_TRUE(s->get_playing());
}

TEST_F(DeviceMixerTest, WithoutAnyDriverASilentClockStillAdvances) {
    std::vector<std::string> lines;
    auto old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    auto opened = std::chrono::steady_clock::now();
    EXPECT_FALSE(Mixer::get().restart("no-such-driver"));
    setTraceSink(old);
    EXPECT_EQ(Mixer::get().mode(), Mixer::Mode::Silent);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("silent clock"), std::string::npos);
    auto s = make<FlxSound>();
    bool done = false;
    // One pump advances at most a second: the sound cannot end before the clock passes 80 ms.
    s->loadEmbedded(tone(440, 1.2), false, false, [&] { done = true; });
    s->play();
    auto played = std::chrono::steady_clock::now();
    double clock = 0, sincePlay = 0;
    ASSERT_TRUE(waitFor([&] {
        clock = s->get_time();
        sincePlay = msSince(played);
        return clock > 80;
    }));
    // The clock keeps wall time: no faster than since the device opened, not far behind since play.
    EXPECT_LE(clock, msSince(opened) + 1);
    EXPECT_GE(clock, sincePlay * 0.75 - 20);
    EXPECT_TRUE(s->get_playing());
    EXPECT_FALSE(done);
    EXPECT_TRUE(waitFor([&] { return done; }));
}

TEST_F(DeviceMixerTest, DiskDriverWritesTheMixOfTwoTones) {
    std::string file = testing::TempDir() + "mix-" + std::to_string(::getpid()) + ".raw";
    std::remove(file.c_str());
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_TRUE(Mixer::get().restart("disk"));
    EXPECT_EQ(Mixer::get().driver(), "disk");
    auto a = tonePcm(440, 0.2, 0.4, 0.7);
    auto b = tonePcm(554, 0.2, 0.3, 1.3);
    auto sa = make<FlxSound>();
    auto sb = make<FlxSound>();
    sa->loadEmbedded(Sound::fromPcm(a));
    sb->loadEmbedded(Sound::fromPcm(b));
    auto readPcm = [&] {
        std::vector<int16_t> pcm;
        std::ifstream raw(file, std::ios::binary);
        raw.seekg(0, std::ios::end);
        auto size = raw ? static_cast<size_t>(raw.tellg()) : 0;
        raw.seekg(0);
        pcm.resize(size / 2);
        raw.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
        return pcm;
    };
    auto firstSound = [](const std::vector<int16_t>& pcm) {
        size_t start = 0;
        while (start < pcm.size() && pcm[start] == 0) ++start;
        return start;
    };
    sa->play();
    sb->play();
    // Both tones and some silence after them, plus what the file buffer may still hold.
    waitFor([&] {
        auto pcm = readPcm();
        return firstSound(pcm) + 8820 * 2 + 8192 < pcm.size();
    });
    Mixer::get().useManualClock();  // closes the file
    std::vector<int16_t> pcm = readPcm();
    size_t start = firstSound(pcm);
    ASSERT_LT(start + 8820 * 2 + 2, pcm.size()) << "too little audio written";
    ASSERT_EQ(start % 2, 0u);
    size_t first = start / 2;
    for (size_t f = 0; f < 8820; ++f) {
        double l = a->samples[2 * f] / 32768.0 + b->samples[2 * f] / 32768.0;
        EXPECT_NEAR(pcm[2 * (first + f)], l * 32767, 1.01) << f;
        if (HasFailure()) break;
    }
    // Then silence.
    EXPECT_EQ(pcm[2 * (first + 8820) + 1], 0);
    std::remove(file.c_str());
}

// A device that still holds one buffer each time it asks for the next: the
// test calls the mixer as its callback, several times back to back as a
// device filling up does. What has been heard is the start of the last
// buffer less that queue, moved on by the time since.
class QueuedDeviceTest : public ::testing::Test {
protected:
    static constexpr int kQueue = Mixer::BUFFER_FRAMES;
    void SetUp() override { Mixer::get().useExternalDevice(kQueue); }
    void TearDown() override {
        for (auto& v : raw_) Mixer::get().releaseVoice(v);
        FlxG::sound->destroy(true);
        Mixer::get().restart("dummy");
    }
    void callbacks(int n) {
        std::vector<int16_t> buf(static_cast<size_t>(Mixer::BUFFER_FRAMES) * 2);
        last_ = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) Mixer::get().mix(buf.data(), Mixer::BUFFER_FRAMES);
    }
    // Frames of wall time since the last callbacks began: how far a reading
    // may have moved on past the frame heard at that moment.
    double late() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - last_).count() * Mixer::RATE;
    }
    void expectHeard(double got, double want, const char* what) {
        double slack = late();
        EXPECT_GE(got, want - 0.5) << what;
        EXPECT_LE(got, want + slack + 0.5) << what;
    }
    std::shared_ptr<Voice> raw(int64_t frames, bool looped) {
        auto v = Mixer::get().createVoice(tonePcm(440, static_cast<double>(frames) / Mixer::RATE, 0.5));
        Mixer::get().setLooped(v, looped);
        raw_.push_back(v);
        return v;
    }
    std::vector<std::shared_ptr<Voice>> raw_;
    std::chrono::steady_clock::time_point last_;
};

TEST_F(QueuedDeviceTest, TheClockIsWhatTheDeviceHasPlayedNotWhatWasMixed) {
    Mixer& m = Mixer::get();
    auto song = make<FlxSound>();
    song->loadEmbedded(tone(220, 5));
    auto loop = raw(700, true);
    auto shot = raw(1000, false);
    song->play();
    m.play(loop, 0);
    m.play(shot, 0);
    callbacks(1);  // the first buffer waits behind the device's queue
    expectHeard(m.position(song->voice()), 0, "first buffer");
    callbacks(2);  // 1536 frames mixed, the last buffer began at 1024: 512 heard
    expectHeard(m.position(song->voice()), 512, "song");
    expectHeard(song->get_time() * Mixer::RATE / 1000, 512, "song time");
    expectHeard(m.position(loop), 512, "looped, not wrapped yet");
    expectHeard(m.position(shot), 512, "ended in the mix, not yet heard to its end");
    EXPECT_FALSE(m.isPlaying(shot));
    callbacks(1);  // 1024 heard
    expectHeard(m.position(song->voice()), 1024, "song");
    expectHeard(m.position(loop), 1024 - 700, "looped, wrapped when heard");
    EXPECT_EQ(m.position(shot), 1000);    // its end has been heard
    EXPECT_EQ(song->voice()->pos, 2048);  // mixing is a buffer and the queue ahead
}

TEST_F(QueuedDeviceTest, SeeksStartsAndResumesAreHeardAtTheFrameAskedFor) {
    Mixer& m = Mixer::get();
    auto a = make<FlxSound>();
    auto b = make<FlxSound>();
    a->loadEmbedded(tone(220, 5));
    b->loadEmbedded(tone(330, 5));
    a->play();
    callbacks(3);  // 512 heard, 1536 mixed
    const int64_t T = 20000;
    m.seek(a->voice(), T);
    double lead = static_cast<double>(a->voice()->pos - T);
    expectHeard(m.position(a->voice()), T, "right after the seek");
    // The next mix is heard after what the device holds and the rest of the
    // last buffer: 1024 frames less the time since that buffer began.
    EXPECT_LE(lead, 1024);
    EXPECT_GE(lead, 1024 - late() - 1);
    // b started at a's time plays the same frames at the same moments.
    b->play(false, a->get_time());
    EXPECT_NEAR(static_cast<double>(b->voice()->pos - a->voice()->pos), 0, late() + 1);
    EXPECT_NEAR(m.position(b->voice()), m.position(a->voice()), late() + 1);
    callbacks(1);
    double heard = m.position(a->voice());
    EXPECT_GE(heard, T + 512 - 1);  // 512 frames were heard since the seek
    EXPECT_LE(heard, T + 512 + late() + 1);
    // Pause keeps what was heard; resuming goes on from there once the device plays it.
    a->pause();
    double paused = a->get_time();
    callbacks(2);
    EXPECT_EQ(a->get_time(), paused);
    a->resume();
    expectHeard(m.position(a->voice()), paused * Mixer::RATE / 1000, "resumed");
    // Set while stopped, read back exactly; a start from the top waits for its first frame.
    b->stop();
    b->set_time(1234.5);
    EXPECT_NEAR(b->get_time(), 1234.5, 1000.0 / Mixer::RATE);
    b->stop();
    b->play();
    callbacks(1);
    EXPECT_EQ(b->get_time(), 0);
}

TEST_F(QueuedDeviceTest, TheClockNeverGoesBackNorPassesWhatWasMixed) {
    Mixer& m = Mixer::get();
    auto s = raw(Mixer::RATE * 2, false);
    m.play(s, 0);
    callbacks(2);
    // A stalled device: after a buffer and the queue have played out, all that was mixed is heard.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(m.position(s), 1024);
    double last = m.position(s);
    // Callbacks that come late start again from their buffer less the queue:
    // the clock waits there instead of going back.
    for (int i = 0; i < 20; ++i) {
        callbacks(1);
        for (int k = 0; k < 3; ++k) {
            double p = m.position(s);
            EXPECT_GE(p, last) << i;
            EXPECT_LE(p, static_cast<double>(s->pos)) << i;
            last = p;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

}  // namespace
