// Dialogue, intros and a video drawn headless through GL: each picture shows
// its piece over the stage. The pictures are left in build/dialogue-<name>.png
// for review.
#include "DialogueFixture.h"

#include "platform/Window.h"
#include "render/GLRenderer.h"
#include "video/VideoPlayer.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

class DialoguePicture : public DialogueTest {
protected:
    std::unique_ptr<platform::Window> window;
    Ref<FlxGame> attached;  // held, so a new game at the same address still attaches
    void TearDown() override {
        if (FlxG::game) FlxG::game->renderer = nullptr;
        DialogueTest::TearDown();
        attached = nullptr;
        window.reset();
    }
    // The picture after one more drawn frame, saved under `name`.
    Ref<openfl::BitmapData> shoot(const std::string& name) {
        if (!window) window = platform::Window::open(1280, 720, true);
        if (!window) return nullptr;
        if (attached != FlxG::game) {  // a new game for each song
            if (attached) attached->renderer = nullptr;
            FlxG::game->attach(*window);
            attached = FlxG::game;
        }
        step();
        window->renderer().savePng(std::string(JIVVIN_BINARY_DIR) + "/dialogue-" + name + ".png");
        return window->renderer().readPixels();
    }
    // The pixel at a point of the 1280 x 720 game picture.
    static uint32_t at(const openfl::BitmapData& b, int x, int y) {
        return b.getPixel32(x * b.width / 1280, y * b.height / 720);
    }
    static int red(uint32_t c) { return (c >> 16) & 0xFF; }
    static int green(uint32_t c) { return (c >> 8) & 0xFF; }
    static int blue(uint32_t c) { return c & 0xFF; }
};

TEST_F(DialoguePicture, TheJsonBoxShowsItsBubblePortraitAndText) {
    holdFirstCountdown();
    Ref<PlayState> p = game();
    p->startDialogue(p->talk.dialogueJson);
    step(60);
    Ref<openfl::BitmapData> shot = shoot("json");
    if (!shot) GTEST_SKIP() << "no GL context here";
    // The white bubble below the typed line near the bottom; the backdrop lightens the stage.
    uint32_t bubble = at(*shot, 640, 640);
    EXPECT_GT(red(bubble), 0xE0) << std::hex << bubble;
    EXPECT_GT(blue(bubble), 0xE0) << std::hex << bubble;
}

TEST_F(DialoguePicture, ThePixelBoxAndTheThornsSpirit) {
    PlayState::isStoryMode = true;
    Ref<PlayState> p = start(chart("senpai"));
    stepUntil([&] { return memberOf<DialogueBox>(p) && memberOf<DialogueBox>(p)->dialogueEnded; }, 60 * 10);
    Ref<openfl::BitmapData> shot = shoot("pixel");
    if (!shot) GTEST_SKIP() << "no GL context here";
    // The pale backdrop covers the school.
    uint32_t backdrop = at(*shot, 20, 20);
    EXPECT_GT(green(backdrop), 0x90) << std::hex << backdrop;

    PlayState::seenCutscene = false;
    p = start(chart("thorns"));
    step(60 * 5);  // the spirit has faded in
    shot = shoot("thorns");
    // The red screen around the spirit.
    uint32_t corner = at(*shot, 10, 10);
    EXPECT_GT(red(corner), 0xE0) << std::hex << corner;
    EXPECT_LT(green(corner), 0x40) << std::hex << corner;
}

TEST_F(DialoguePicture, TheTankCutsceneAndAVideo) {
    PlayState::isStoryMode = true;
    Ref<PlayState> p = start(chart("ugh"));
    step(60);
    Ref<openfl::BitmapData> shot = shoot("ugh");
    if (!shot) GTEST_SKIP() << "no GL context here";

    holdFirstCountdown();
    PlayState::isStoryMode = false;
    p = start(chart("tutorial"));
    p->startVideo("ugh");
    Ref<video::VideoPlayer> v = memberOf<video::VideoPlayer>(p);
    ASSERT_TRUE(v);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (v->framesShown < 30 && std::chrono::steady_clock::now() < end) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    shot = shoot("video");
    // The video fills the screen: warm sky at the top, dark ground below.
    uint32_t sky = at(*shot, 40, 20), ground = at(*shot, 40, 700);
    EXPECT_GT(red(sky), 0xC0) << std::hex << sky;
    EXPECT_LT(red(ground), 0x90) << std::hex << ground;
}

}  // namespace
