// The video player over libvlc, on a content video, under the headless
// drivers. libvlc plays in real time, so the tests wait (with a long limit)
// for what they expect.
#include "video/VideoPlayer.h"

#include "audio/Mixer.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "platform/InputInjector.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include <unistd.h>

namespace {

const char* const kVideo = "assets/videos/ugh.mp4";  // 640 x 360, 3 s

// Runs a whole game around the player, with the mixer on its dummy driver and trace lines gathered
// in traces, so a test can demand a message or demand silence.
class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mixer::get().restart("dummy");
        FlxG::game = make<FlxGame>(1280, 720, [] { return make<FlxState>(); });
        // player() adds to FlxG::state, so the game is stepped once before any test body runs.
        FlxG::game->step(1.0 / 60);
        prevSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
    }
    void TearDown() override {
        // The installed sink captures this fixture, so the old one goes back before the fixture
        // dies.
        setTraceSink(prevSink);
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        for (const std::string& f : scratch) std::remove(f.c_str());
    }

    // The callback holds the caller's counter by reference, so no step that could end the video
    // may run once that counter is out of scope.
    Ref<video::VideoPlayer> player(int& finished) {
        auto p = make<video::VideoPlayer>();
        p->finishCallback = [&finished] { ++finished; };
        FlxG::state->add(p);
        return p;
    }
    // Steps the game at 60 fps in real time until done() holds; false after `limit` seconds.
    static bool stepUntil(const std::function<bool()>& done, double limit = 30) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        // done() is asked before the clock, so a condition that already holds succeeds even with
        // no time left.
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            FlxG::game->step(1.0 / 60);
            // A round advances the game by 1/60 s but sleeps only 5 ms, so game time can outrun
            // the clock libvlc plays by. Wait for pictures or callbacks, not for a number of
            // steps.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) FlxG::game->step(1.0 / 60);
    }
    bool traced(const std::string& part) const {
        for (const std::string& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Keeps the first 200 bytes, enough for the file to open as a video, and overwrites the rest
    // with noise. The fixed seed gives the same damage on every run, and TearDown deletes the copy
    // through scratch.
    std::string damagedCopy() {
        std::ifstream in(kVideo, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::mt19937 rng(7);
        for (size_t i = 200; i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng() & 0xFF);
        std::string path = testing::TempDir() + "damaged-" + std::to_string(::getpid()) + ".mp4";
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        scratch.push_back(path);
        return path;
    }

    std::vector<std::string> traces;
    std::vector<std::string> scratch;
    TraceSink prevSink;
};

TEST_F(VideoPlayerTest, PlaysFullScreenOnTopToItsEndAndCallsTheEndOnce) {
    int finished = 0;
    auto p = player(finished);
    ASSERT_TRUE(p->playVideo(kVideo));
    // Its camera is the topmost one, black behind the picture.
    ASSERT_TRUE(p->videoCamera());
    EXPECT_EQ(FlxG::cameras->list->at(FlxG::cameras->list->length() - 1), p->videoCamera());
    EXPECT_EQ(p->videoCamera()->bgColor.value, 0xFF000000u);

    // At 24 fps this is one second into the 3 s video: a picture is there to inspect, and the end
    // is still far enough off for finished to be 0 below.
    ASSERT_TRUE(stepUntil([&] { return p->framesShown >= 24; }));
    // The picture reached the sprite, fitted to the screen (16:9 fills it).
    ASSERT_TRUE(p->graphic && p->graphic->bitmap);
    EXPECT_EQ(p->graphic->bitmap->width, 640);
    EXPECT_EQ(p->graphic->bitmap->height, 360);
    EXPECT_NEAR(p->width, 1280, 0.5);
    EXPECT_NEAR(p->height, 720, 0.5);
    // The generated video has a warm sky at the top and dark ground below.
    uint32_t sky = p->graphic->bitmap->getPixel32(20, 10), ground = p->graphic->bitmap->getPixel32(20, 340);
    // Pixels are ARGB, so a sky of 0xFFE08040 would give alpha FF and red E0. A bright top and a
    // darker bottom also show that the rows are not upside down.
    EXPECT_EQ(sky >> 24, 0xFFu);
    EXPECT_GT((sky >> 16) & 0xFF, 0xC0u) << std::hex << sky;
    EXPECT_LT((ground >> 16) & 0xFF, 0x90u) << std::hex << ground;
    EXPECT_EQ(finished, 0);

    ASSERT_TRUE(stepUntil([&] { return finished > 0; }));
    EXPECT_GE(p->framesShown, 48);               // 72 pictures at 24 fps; a loaded machine may drop some
    // RATE sample frames make one second, so this asks for more than two of the track's three.
    EXPECT_GT(p->soundFrames, 2 * Mixer::RATE);  // the 3 s track went to the mixer
    EXPECT_FALSE(p->videoCamera());
    // Half a second of further steps would bring out a second end callback.
    step(30);
    EXPECT_EQ(finished, 1);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(traces.empty()) << traces.front();
}

TEST_F(VideoPlayerTest, EnterOrSpaceSkipsOnlyWhileSkippingIsAllowed) {
    for (int key : {FlxKey::ENTER, FlxKey::SPACE}) {
        SCOPED_TRACE(key);
        int finished = 0;
        auto p = player(finished);
        ASSERT_TRUE(p->playVideo(kVideo));
        ASSERT_TRUE(stepUntil([&] { return p->framesShown > 0; }));
        p->canSkip = false;
        InputInjector::keyDown(key);
        step(1);
        // The key is released and a step run before skipping is allowed, so the next keyDown is a
        // new press and not one held over.
        InputInjector::keyUp(key);
        step(1);
        EXPECT_EQ(finished, 0);
        p->canSkip = true;
        InputInjector::keyDown(key);
        step(1);
        EXPECT_EQ(finished, 1);
        // After the skip, twenty more steps may bring neither another callback nor another
        // picture.
        int shown = p->framesShown;
        InputInjector::keyUp(key);
        step(20);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(p->framesShown, shown);
        // The next key gets a player of its own in the same state, so this one is taken out first.
        FlxG::state->remove(p, true);
        p->destroy();
    }
}

TEST_F(VideoPlayerTest, MissingOrDamagedFilesEndWithATraceLine) {
    struct Row {
        std::string path;
        // What playVideo returns: the damaged file opens and fails only later, in decoding.
        bool opens;
        const char* trace;
    };
    const Row rows[] = {
        {"assets/videos/no-such-video.mp4", false, "cannot be played"},
        {"assets/videos", false, "cannot be played"},  // a folder
        {damagedCopy(), true, "could not be decoded"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        // The first row's line holds both "assets/videos" and "cannot be played", so left in place
        // it would satisfy the second row as well.
        traces.clear();
        int finished = 0;
        auto p = player(finished);
        EXPECT_EQ(p->playVideo(r.path), r.opens);
        // The end callback is due even where playVideo returned false, so a caller waiting on it
        // does not hang.
        ASSERT_TRUE(stepUntil([&] { return finished > 0; }));
        EXPECT_TRUE(traced(r.path) && traced(r.trace)) << (traces.empty() ? "" : traces.back());
        EXPECT_EQ(p->framesShown, 0);
        step(5);
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(VideoPlayerTest, DestroyedWhilePlayingStopsWithoutCallingTheEnd) {
    int finished = 0;
    auto p = player(finished);
    ASSERT_TRUE(p->playVideo(kVideo));
    ASSERT_TRUE(stepUntil([&] { return p->framesShown > 0; }));
    // Taken out of the state before destroy(), so the steps below no longer update it.
    FlxG::state->remove(p, true);
    p->destroy();
    EXPECT_FALSE(p->videoCamera());
    step(10);
    EXPECT_EQ(finished, 0);
    // The player's sound stream must leave the mixer along with it.
    EXPECT_EQ(Mixer::get().streamCount(), 0u);
}

}  // namespace
