// The content set's test mod (tests/data/mods/jivvin-test-mod, made by
// tools/content/testmod.py) played on the tutorial and drawn headless through
// GL: its stage script, note-type script, event script and custom substate
// each put a block of their colour in its own place on the screen, so the
// picture differs from the unmodded one there and not where nothing of the
// mod is drawn. The
// pictures are left in build/testmod-{plain,modded}.png for review.
#include "LuaFixture.h"

#include "Conductor.h"
#include "flixel/addons/transition/FlxTransitionableState.h"

#include "openfl/display/BitmapData.h"
#include "platform/Window.h"
#include "render/GLRenderer.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

struct Mark {
    const char* what;
    int x, y, w, h;
    uint32_t rgb;
};

// As tools/content/testmod.py places them.
const Mark kMarks[] = {
    {"stage script's panel", 580, 170, 120, 100, 0xFF8800},
    {"custom substate's badge", 1080, 40, 160, 90, 0x3366FF},
    {"note-type script's mark", 40, 560, 160, 90, 0x33CC66},
    {"event script's mark", 1080, 560, 160, 90, 0xFFCC00},
};

bool near(uint32_t argb, uint32_t rgb) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((argb >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 8) return false;
    return true;
}

class TestModPicture : public LuaTest {
protected:
    std::unique_ptr<platform::Window> window;
    void TearDown() override {
        if (FlxG::game) FlxG::game->renderer = nullptr;
        LuaTest::TearDown();
        window.reset();
    }
    // The tutorial four seconds in, drawn.
    Ref<openfl::BitmapData> shot(const std::string& mod, Ref<PlayState>& play) {
        Paths::currentModDirectory = mod;
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
        play = start(chart("tutorial"));
        FlxG::game->attach(*window);
        for (int i = 0; i < 60 * 20 && Conductor::songPosition < 4000; ++i) step();
        step();
        return window->renderer().readPixels();
    }
};

}  // namespace

TEST_F(TestModPicture, ItsScriptsChangeWhatIsDrawnWhereTheyDraw) {
    // A copy: content that leads out of mods/ through a link is refused.
    std::filesystem::copy(std::string(JIVVIN_SOURCE_DIR) + "/tests/data/mods/jivvin-test-mod", "mods/jivvin-test-mod",
                          std::filesystem::copy_options::recursive);
    window = platform::Window::open(1280, 720, true);
    if (!window) GTEST_SKIP() << "no GL context here";

    Ref<PlayState> plainPlay, moddedPlay;
    Ref<openfl::BitmapData> plain = shot("", plainPlay);
    ASSERT_TRUE(plain);
    window->renderer().savePng(std::string(JIVVIN_BINARY_DIR) + "/testmod-plain.png");
    // Only the song's own dialogue script, which does nothing outside story mode.
    ASSERT_EQ(plainPlay->hub().luaArray->length(), 1);
    EXPECT_EQ(plainPlay->hub().luaArray->at(0)->scriptName, "assets/data/tutorial/dialogue.lua");

    Ref<openfl::BitmapData> modded = shot("jivvin-test-mod", moddedPlay);
    ASSERT_TRUE(modded);
    window->renderer().savePng(std::string(JIVVIN_BINARY_DIR) + "/testmod-modded.png");
    std::vector<std::string> scripts;
    for (const Ref<JivvinLua>& h : moddedPlay->hub().luaArray->items) scripts.push_back(h->scriptName);
    EXPECT_EQ(scripts,
              (std::vector<std::string>{
                  "mods/jivvin-test-mod/stages/stage.lua", "mods/jivvin-test-mod/custom_notetypes/Glow Note.lua",
                  "mods/jivvin-test-mod/custom_events/Flash Panel.lua", "assets/data/tutorial/dialogue.lua"}));
    EXPECT_TRUE(debugLines().empty());

    for (const Mark& m : kMarks) {
        SCOPED_TRACE(m.what);
        int cx = m.x + m.w / 2, cy = m.y + m.h / 2;
        EXPECT_TRUE(near(modded->getPixel32(cx, cy), m.rgb)) << std::hex << modded->getPixel32(cx, cy);
        EXPECT_FALSE(near(plain->getPixel32(cx, cy), m.rgb)) << std::hex << plain->getPixel32(cx, cy);
    }
    // Elsewhere (away from the note lanes, whose notes the note type tints) both pictures agree.
    for (auto [x, y] : {std::pair{640, 120}, {640, 400}, {600, 500}, {700, 540}, {1260, 300}, {20, 300}})
        EXPECT_EQ(modded->getPixel32(x, y), plain->getPixel32(x, y)) << x << "," << y;
}
