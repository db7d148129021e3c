// Every built-in stage drawn headless through GL a little after its
// countdown: the picture is not blank, the scenery shows in it, and the
// stage put its number of layers behind the singers. The pictures are left
// in build/stage-<name>.png for review.
#include "PlayStageFixture.h"

#include "platform/Window.h"
#include "render/GLRenderer.h"

#include <map>
#include <memory>

namespace {

class StagePicture : public PlayStageTest, public ::testing::WithParamInterface<BuiltInStage> {
protected:
    std::unique_ptr<platform::Window> window;
    void TearDown() override {
        if (FlxG::game) FlxG::game->renderer = nullptr;
        PlayStageTest::TearDown();
        window.reset();
    }
    // Share of the picture taken by its most common colour, and how many
    // colours it has (channels cut to 5 bits).
    static std::pair<double, size_t> spread(const openfl::BitmapData& b) {
        std::map<uint32_t, int> counts;
        for (int y = 0; y < b.height; y += 2)
            for (int x = 0; x < b.width; x += 2) counts[b.getPixel32(x, y) & 0xF8F8F8u]++;
        int most = 0, all = 0;
        for (const auto& [c, n] : counts) {
            most = std::max(most, n);
            all += n;
        }
        return {all ? double(most) / all : 1.0, counts.size()};
    }
    static int differing(const openfl::BitmapData& a, const openfl::BitmapData& b) {
        int n = 0;
        for (int y = 0; y < a.height; y += 2)
            for (int x = 0; x < a.width; x += 2)
                if ((a.getPixel32(x, y) & 0xF0F0F0u) != (b.getPixel32(x, y) & 0xF0F0F0u)) ++n;
        return n;
    }
};

TEST_P(StagePicture, DrawsItsSceneryBehindTheSingers) {
    const BuiltInStage& s = GetParam();
    Ref<PlayState> ps = startSong(s.song);
    ASSERT_TRUE(ps);
    ASSERT_EQ(PlayState::curStage, s.stage);
    stepTo(1500);
    window = platform::Window::open(1280, 720, true);
    if (!window) GTEST_SKIP() << "no GL context here";
    FlxG::game->attach(*window);
    step();
    Ref<openfl::BitmapData> shot = window->renderer().readPixels();
    ASSERT_TRUE(shot);
    window->renderer().savePng(std::string(JIVVIN_BINARY_DIR) + "/stage-" + s.stage + ".png");

    std::vector<Ref<FlxBasic>> layers = layersBehindSingers(*ps);
    EXPECT_EQ(static_cast<int>(layers.size()), s.layers);
    auto [most, colours] = spread(*shot);
    EXPECT_LT(most, 0.6) << "one colour fills the picture";
    EXPECT_GT(colours, 40u);

    // Without the scenery much of the picture changes.
    for (const Ref<FlxBasic>& b : layers) b->visible = false;
    step();
    Ref<openfl::BitmapData> bare = window->renderer().readPixels();
    EXPECT_GT(differing(*shot, *bare), shot->width * shot->height / 4 / 5) << "the scenery barely shows";
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StagePicture, ::testing::ValuesIn(builtInStages()), stageTestName);

}  // namespace
