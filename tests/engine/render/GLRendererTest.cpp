// Rendering through GL under the offscreen driver, compared with pictures
// computed on the CPU from the same placement rules.
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/addons/display/FlxGridOverlay.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/graphics/tile/FlxGraphicsShader.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxGradient.h"
#include "openfl/filters/ShaderFilter.h"
#include "openfl/Lib.h"
#include "openfl/display/FPS.h"
#include "platform/Window.h"
#include "render/GLRenderer.h"
#include "render/PngWriter.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {

// Draws scenes through the GL renderer and compares the pixels read back with fixed colours or
// with a picture worked out on the CPU. For the latter, referencePicture takes each output pixel
// through the cameras, asks sample() for the colour of each sprite there, and blends the results
// in premultiplied form. The tests share one window and the global state in FlxG, so the fixture
// resets the cameras around each test, and tests that set a game clear it themselves. Sprites are
// drawn first, which queues quads in the cameras' draw lists; render() then submits and empties
// those lists.
struct Px {
    double r = 0, g = 0, b = 0, a = 0;  // premultiplied, 0..1
};

// A colour with zero alpha becomes all zeros, so a transparent camera background adds nothing when
// its layer is laid over the stage.
Px premul(uint32_t argb) {
    double a = ((argb >> 24) & 255) / 255.0;
    return {((argb >> 16) & 255) / 255.0 * a, ((argb >> 8) & 255) / 255.0 * a, (argb & 255) / 255.0 * a, a};
}
// The source already carries its alpha, so only the destination is scaled: half-transparent white
// (0.5, 0.5, 0.5, 0.5) over opaque red gives (1, 0.5, 0.5, 1).
Px over(Px dst, Px src) {
    return {src.r + dst.r * (1 - src.a), src.g + dst.g * (1 - src.a), src.b + dst.b * (1 - src.a),
            src.a + dst.a * (1 - src.a)};
}
Px add(Px dst, Px src) {
    return {std::min(1.0, dst.r + src.r), std::min(1.0, dst.g + src.g), std::min(1.0, dst.b + src.b),
            std::min(1.0, dst.a + src.a)};
}

// One sprite as the CPU reference sees it (no rotation; nearest sampling).
struct RefSprite {
    Ref<FlxSprite> s;
    // Stands in for the sprite's fragment shader; it gets the premultiplied colour after tint and
    // alpha. Null means no custom shader.
    std::function<Px(Px)> shade;
};

// The sprite's premultiplied colour at camera-space point (px, py), if covered.
bool sample(const RefSprite& rs, const FlxCamera& cam, double px, double py, Px& out) {
    const FlxSprite& s = *rs.s;
    const FlxFrame& f = *s.frame;
    double sx = s.x - s.offset->x - cam.scroll->x * s.scrollFactor->x;
    double sy = s.y - s.offset->y - cam.scroll->y * s.scrollFactor->y;
    // Undoes the scaling, which is done about the origin: at scale 2 a point 10 pixels right of
    // the origin reads the frame 5 pixels right of it. The scale must not be zero.
    double lx = (px - sx - s.origin->x) / s.scale->x + s.origin->x;
    double ly = (py - sy - s.origin->y) / s.scale->y + s.origin->y;
    // Mirrors within the whole untrimmed frame, before the trim offset is taken off below, so that
    // the trimmed margins change sides with the picture.
    if (s.flipX) lx = s.frameWidth - lx;
    if (s.flipY) ly = s.frameHeight - ly;
    bool rot = f.angle == FlxFrameAngle::ANGLE_NEG_90;
    // A frame stored turned has its sides swapped in the sheet: a region of 12 x 16 covers 16 x 12
    // on the sprite.
    double dw = rot ? f.frame->height : f.frame->width, dh = rot ? f.frame->width : f.frame->height;
    double ax = lx - f.offset->x, ay = ly - f.offset->y;
    // The far edges are excluded, so a point on the border between two touching sprites belongs to
    // just one of them.
    if (ax < 0 || ay < 0 || ax >= dw || ay >= dh) return false;
    int tx, ty;
    if (rot) {
        // In a turned frame, moving right on the sprite moves down in the sheet, and moving down
        // moves left from the region's last column. For a region at (20, 0) that is 12 wide, the
        // top left point reads texel (31, 0) and the bottom row reads column 20.
        tx = static_cast<int>(f.frame->x + f.frame->width - 1 - std::floor(ay));
        ty = static_cast<int>(f.frame->y + std::floor(ax));
    } else {
        tx = static_cast<int>(f.frame->x + std::floor(ax));
        ty = static_cast<int>(f.frame->y + std::floor(ay));
    }
    auto& bmp = *s.graphic->bitmap;
    // A region that reaches past the bitmap repeats the edge texel instead of reading outside it.
    tx = std::clamp(tx, 0, bmp.width - 1);
    ty = std::clamp(ty, 0, bmp.height - 1);
    Px c = premul(bmp.getPixel32(tx, ty));
    // Texts carry their colour in their pixels and draw untinted.
    bool untinted = dynamic_cast<const FlxText*>(&s) != nullptr;
    double mr = untinted ? 1 : s.color.redFloat(), mg = untinted ? 1 : s.color.greenFloat(),
           mb = untinted ? 1 : s.color.blueFloat();
    // The tint scales the colour channels, while the sprite's alpha scales all four, as the colour
    // is premultiplied.
    c = {c.r * mr * s.alpha, c.g * mg * s.alpha, c.b * mb * s.alpha, c.a * s.alpha};
    out = rs.shade ? rs.shade(c) : c;
    return true;
}

struct RefCamera {
    Ref<FlxCamera> cam;
    // In painting order: a later sprite is blended onto the earlier ones.
    std::vector<RefSprite> sprites;
    // Applied once to the finished layer, background included, before the layer goes over the
    // cameras below. Null leaves the layer as it is.
    std::function<Px(Px)> filter;
};

Ref<openfl::BitmapData> referencePicture(const std::vector<RefCamera>& cams, int W, int H) {
    auto out = make<openfl::BitmapData>(W, H, true, 0xFF000000u);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The stage behind the cameras is opaque black, and shows wherever no camera covers
            // the pixel.
            Px px = premul(0xFF000000u);
            for (const auto& rc : cams) {
                const FlxCamera& cam = *rc.cam;
                // Takes the middle of the pixel, so the lookup does not land on the border between
                // two texels at whole-number positions.
                double gx = x + 0.5 - cam.x, gy = y + 0.5 - cam.y;
                if (gx < 0 || gy < 0 || gx >= cam.width || gy >= cam.height) continue;
                double cx = cam.width / 2.0, cy = cam.height / 2.0;
                // Zoom works about the camera's middle: at zoom 2 and width 1280, the pixel centre
                // 0.5 maps to 320.25, so the camera shows x from 320 to 960.
                double wx = (gx - cx) / cam.zoom + cx, wy = (gy - cy) / cam.zoom + cy;
                Px layer = premul(cam.bgColor.value);
                for (const auto& rs : rc.sprites) {
                    Px c;
                    if (!sample(rs, cam, wx, wy, c)) continue;
                    layer = rs.s->blend == BlendMode::ADD ? add(layer, c) : over(layer, c);
                }
                if (rc.filter) layer = rc.filter(layer);
                px = over(px, layer);
            }
            // Rounds to the nearest 8-bit step; truncating would darken values that fall just
            // short of a whole step.
            auto ch = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
            out->setPixel32(x, y, 0xFF000000u | ch(px.r) << 16 | ch(px.g) << 8 | ch(px.b));
        }
    return out;
}

// Count of pixels whose channels differ by more than `tol`.
int differingPixels(const openfl::BitmapData& a, const openfl::BitmapData& b, int tol, std::string* first = nullptr) {
    int bad = 0;
    // The bounds come from a, so b must be at least as large.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            // Compares blue, green and red; alpha is left out.
            for (int sh : {0, 8, 16})
                if (std::abs(static_cast<int>((p >> sh) & 255) - static_cast<int>((q >> sh) & 255)) > tol) {
                    if (bad == 0 && first) {
                        char buf[96];
                        std::snprintf(buf, sizeof buf, "(%d,%d) got %08X want %08X", x, y, p, q);
                        *first = buf;
                    }
                    ++bad;
                    // One differing channel is enough, so a pixel is counted once however many
                    // channels are off.
                    break;
                }
        }
    return bad;
}

class GLRender : public ::testing::Test {
protected:
    // One window for the whole suite, so anything a test changes on it, such as its size, must be
    // put back for the next test.
    static std::unique_ptr<platform::Window> window;
    static void SetUpTestSuite() { window = platform::Window::open(1280, 720, true); }
    static void TearDownTestSuite() { window.reset(); }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests may use the window
        // without checking it. TearDown still runs, and touches only the cameras.
        if (!window) GTEST_SKIP() << "no GL context here";
        FlxG::cameras->reset();
    }
    void TearDown() override {
        // Drops quads that were queued but not rendered, for instance by a test that stopped at a
        // failed ASSERT.
        for (auto& c : FlxG::cameras->list->items) c->drawList.clear();
        FlxG::cameras->reset();
    }
    render::GLRenderer& gl() { return window->renderer(); }
    // Because the lists are emptied here, each call shows only what was drawn since the one
    // before. The pixels returned are those of the game's picture, not of the window, which may
    // show it scaled or not at all.
    Ref<openfl::BitmapData> render() {
        int w = 0, h = 0;
        window->drawableSize(w, h);
        FlxCamera::renderCameras(gl(), FlxG::cameras->list->items, w, h);
        for (auto& c : FlxG::cameras->list->items) c->drawList.clear();
        return gl().readPixels();
    }
};
std::unique_ptr<platform::Window> GLRender::window;

// A bitmap whose every pixel has its own colour.
Ref<openfl::BitmapData> uniqueColours(int w, int h) {
    // Works up to 64 x 42: from x = 64 or y = 43 on, the product passes 255 and spills into the
    // next channel. Neighbouring texels differ by 4 or 6, more than the tolerance of 3 used below,
    // so a lookup one texel off is noticed when drawn untinted.
    auto b = make<openfl::BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->setPixel32(x, y,
                          0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 6) << 8 | 0x80u);
    return b;
}

// Swaps red and blue. The scene test repeats this on the CPU as swapRB, so the two must change
// together.
const char* kSwapRB = R"(#pragma header
void main(void) {
	vec4 c = flixel_texture2D(bitmap, openfl_TextureCoordv);
	gl_FragColor = c.bgra;
})";

// Mixes toward vec4(c.a), which is white at the pixel's own coverage, so transparent pixels stay
// transparent. With amount 0.5 an opaque red of 0.2 becomes 0.6.
const char* kTowardWhite = R"(#pragma header
uniform float amount;
void main(void) {
	vec4 c = flixel_texture2D(bitmap, openfl_TextureCoordv);
	gl_FragColor = mix(c, vec4(c.a), amount);
})";

TEST_F(GLRender, SceneMatchesTheReferencePicture) {
    auto game = FlxG::camera;
    game->zoom = 2;
    game->bgColor = 0xFF203040u;
    auto hud = make<FlxCamera>(0, 0, 1280, 720);
    // A transparent background lets the game camera show through wherever the HUD draws nothing.
    hud->bgColor = 0;
    // With false the HUD is no default target: sprites reach it only when their cameras list names
    // it, as those further down do.
    FlxG::cameras->add(hud, false);
    auto swap = make<FlxGraphicsShader>();
    swap->set_glFragmentSource(kSwapRB);
    hud->setFilters(newDynArray({Dynamic(make<openfl::ShaderFilter>(swap))}));

    // An animated atlas sprite: a trimmed frame, then a rotated one.
    const char* xml = R"(<TextureAtlas imagePath="a.png">
  <SubTexture name="dance0000" x="0" y="0" width="16" height="12" frameX="-2" frameY="-3" frameWidth="20" frameHeight="18"/>
  <SubTexture name="dance0001" x="20" y="0" width="12" height="16" rotated="true" frameX="-4" frameY="-1" frameWidth="20" frameHeight="18"/>
</TextureAtlas>)";
    auto frames = FlxAtlasFrames::fromSparrow(Dynamic(uniqueColours(40, 20)), xml);
    ASSERT_TRUE(frames);
    auto dancer = make<FlxSprite>(600, 330);
    dancer->set_frames(frames);
    dancer->animation->addByPrefix("dance", "dance", 10, false);
    dancer->animation->play("dance");
    // At 10 frames a second each frame lasts 0.1 s, so 0.15 s lands on the second frame, the one
    // stored turned in the sheet.
    dancer->update(0.15);
    ASSERT_EQ(dancer->frame->name, "dance0001");
    dancer->scale->set(2, 2);

    // Placed inside the area the enlarged dancer covers, so that adding has a picture underneath
    // and not just the background.
    auto glow = make<FlxSprite>(610, 335);
    glow->makeGraphic(16, 10, 0xFF404040u);
    glow->blend = BlendMode::ADD;

    // Tint, half alpha and a horizontal flip on one sprite check that the three work together.
    auto tinted = make<FlxSprite>(500, 300);
    tinted->loadGraphic(Dynamic(uniqueColours(30, 20)));
    tinted->color = 0xFF80FF80u;
    tinted->alpha = 0.5;
    tinted->flipX = true;
    auto whiten = make<FlxGraphicsShader>();
    whiten->set_glFragmentSource(kTowardWhite);
    whiten->setFloat("amount", 0.5);
    auto shaded = make<FlxSprite>(700, 300);
    shaded->loadGraphic(Dynamic(uniqueColours(20, 20)));
    shaded->shader = whiten;

    auto band = FlxGradient::createGradientFlxSprite(1280, 64, {FlxColor(0xFF0000FFu), FlxColor(0xFFFF0000u)});
    band->cameras = newArray<Ref<FlxCamera>>({hud});
    auto badge = make<FlxSprite>(40, 600);
    // Alpha 0xC0 (about 0.75) on the transparent HUD layer checks that partial coverage survives
    // the filter and the blend over the game.
    badge->makeGraphic(50, 40, 0xC000FF00u);
    badge->cameras = newArray<Ref<FlxCamera>>({hud});

    auto label = make<FlxText>(300, 640, 0, "Grumb 123", 24);
    label->setFormat("", 24, 0xFFFFD040u, "left", FlxTextBorderStyle::OUTLINE, 0xFF000000u);
    label->set_borderSize(2);
    label->cameras = newArray<Ref<FlxCamera>>({hud});
    // The reference reads the same text bitmap as the renderer, so an empty text would match it;
    // this rules that out.
    ASSERT_GT(label->width, 40);

    // The reference below lists these sprites in another order. That is harmless only because no
    // two of them overlap except dancer and glow, whose order is the same in both; a sprite moved
    // onto another needs matching orders.
    for (auto& s : {dancer, glow, tinted, shaded}) s->draw();
    label->draw();
    band->draw();
    badge->draw();
    auto got = render();

    // The same sum as kTowardWhite with its amount at 0.5.
    auto half = [](Px c) { return Px{c.r + (c.a - c.r) * 0.5, c.g + (c.a - c.g) * 0.5, c.b + (c.a - c.b) * 0.5, c.a}; };
    auto swapRB = [](Px c) { return Px{c.b, c.g, c.r, c.a}; };
    std::vector<RefCamera> ref = {
        {game, {{tinted, nullptr}, {dancer, nullptr}, {glow, nullptr}, {shaded, half}}, nullptr},
        {hud, {{band, nullptr}, {badge, nullptr}, {label, nullptr}}, swapRB},
    };
    auto want = referencePicture(ref, 1280, 720);
    std::string first;
    // Three steps of 255 leave room for rounding differences between the GPU and the CPU sums.
    int bad = differingPixels(*got, *want, 3, &first);
    if (bad || std::getenv("JIVVIN_SAVE_RENDERS")) {
        render::writePng(*got, "build/render-scene-got.png");
        render::writePng(*want, "build/render-scene-want.png");
    }
    EXPECT_EQ(bad, 0) << first;
    // A few spot checks that do not depend on the reference code.
    EXPECT_EQ(got->getPixel32(5, 700), 0xFF203040u);  // game camera background
    EXPECT_EQ(got->getPixel32(640, 0), 0xFFFF0000u);  // gradient top: blue, shown red by the filter
    int outline = 0, fill = 0;                        // the text shows both its outline and its fill
    for (int y = 640; y < 640 + static_cast<int>(label->height); ++y)
        for (int x = 300; x < 300 + static_cast<int>(label->width); ++x) {
            uint32_t p = got->getPixel32(x, y);
            // Black stays black under the swap of red and blue. Exact matches leave out the
            // blended pixels at the glyph edges, so only solid outline and fill are counted.
            if (p == 0xFF000000u) ++outline;
            if (p == 0xFF40D0FFu) ++fill;  // 0xFFD040 with red and blue swapped
        }
    EXPECT_GT(outline, 20);
    EXPECT_GT(fill, 20);
}

TEST_F(GLRender, CameraAngleAlphaAndFlashOverlay) {
    auto cam = FlxG::camera;
    cam->bgColor = 0xFFFF0000u;
    // The camera blends over the black stage, so full red comes out at 255 * 0.5, about 128.
    cam->alpha = 0.5;
    auto got = render();
    EXPECT_NEAR(static_cast<int>((got->getPixel32(100, 100) >> 16) & 255), 128, 2);
    cam->alpha = 1;
    cam->flash(0xFFFFFFFFu, 1);
    // Half of the one-second flash has passed, so the white overlay is at about half strength and
    // lifts the green channel from 0 to about 128.
    cam->update(0.5);
    got = render();
    uint32_t p = got->getPixel32(100, 100);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 128, 2);  // half-faded white over red
    // Ends the flash, which would otherwise still lighten the exact colours checked next.
    cam->stopFX();
    // Turned about its middle, the camera is 720 pixels wide on screen and covers x from 280 to
    // 1000, which leaves (10, 10) bare and the centre covered.
    cam->angle = 90;  // a 1280 x 720 camera turned: the corners show the stage
    got = render();
    EXPECT_EQ(got->getPixel32(10, 10), 0xFF000000u);
    EXPECT_EQ(got->getPixel32(640, 360), 0xFFFF0000u);
}

TEST_F(GLRender, BrokenShadersAreReportedAndDrawWithTheDefault) {
    std::vector<std::string> lines;
    auto old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    // The first source names something undeclared and fails to compile. The second is valid by
    // itself, but reads a varying the vertex shader does not supply, so it fails only when the
    // program is linked.
    struct Case {
        const char* name;
        const char* frag;
    } cases[] = {
        {"compile", "#pragma header\nvoid main(void) { gl_FragColor = nope; }"},
        {"link",
         "#pragma header\nvarying vec3 missingInVertex;\nvoid main(void) { gl_FragColor = vec4(missingInVertex, 1.0); "
         "}"},
    };
    for (const auto& c : cases) {
        lines.clear();
        auto sh = make<FlxGraphicsShader>();
        sh->set_glFragmentSource(c.frag);
        auto s = make<FlxSprite>(0, 0);
        s->makeGraphic(20, 20, 0xFF00FF00u);
        s->shader = sh;
        s->draw();
        auto got = render();
        EXPECT_EQ(got->getPixel32(10, 10), 0xFF00FF00u) << c.name;
        EXPECT_TRUE(sh->failed) << c.name;
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find("Shader failed to build"), std::string::npos);
        // Draws again with the same failed shader: the line count must stay at 1, so the failure
        // is not reported once per frame.
        s->draw();
        render();
        EXPECT_EQ(lines.size(), 1u) << "reported once";
    }
    setTraceSink(old);
}

TEST_F(GLRender, IdenticalShaderTextsShareOneProgramAndParametersAreLists) {
    auto a = make<FlxGraphicsShader>(), b = make<FlxGraphicsShader>();
    a->set_glFragmentSource(kTowardWhite);
    b->set_glFragmentSource(kTowardWhite);
    // Both builds are confirmed first, so the comparison below is between programs that were
    // really made.
    ASSERT_TRUE(gl().programFor(a.get()));
    ASSERT_TRUE(gl().programFor(b.get()));
    EXPECT_EQ(a->program, b->program);
    // Taken before setFloat, so the later check also shows that a parameter object already handed
    // out follows new values. Even a single float reads back as a list.
    Dynamic amount = Dynamic(a).get("data").get("amount");
    ASSERT_FALSE(amount.isNull());
    EXPECT_EQ(amount.get("type").toString(), "FLOAT");
    a->setFloat("amount", 0.25);
    EXPECT_EQ(amount.get("value").toString(), "[0.25]");
    EXPECT_FALSE(Dynamic(a).get("data").get("bitmap").isNull());
}

TEST_F(GLRender, GameStepDrawsTheStateAndBatchesByTexture) {
    auto game = make<FlxGame>(1280, 720, [] { return make<FlxState>(); });
    FlxG::game = game;
    game->attach(*window);
    // Steps once before the sprites are made, so that FlxG::state is there to receive them.
    game->step(1.0 / 60);
    auto sheet = FlxG::bitmap->add(Dynamic(uniqueColours(32, 32)));
    // The sprites share one sheet, which is what lets them go out as a single batch.
    for (int i = 0; i < 50; ++i) {
        auto s = make<FlxSprite>(i * 20.0, 100);
        s->loadGraphic(Dynamic(sheet));
        FlxG::state->add(s);
    }
    game->step(1.0 / 60);
    EXPECT_EQ(gl().drawCalls(), 3);  // camera background, one batch, the window blit
    // The 50 sprites and the quad of the camera background.
    EXPECT_EQ(gl().quadsDrawn(), 51u);
    auto got = gl().readPixels();
    // Sprites are 32 wide but 20 apart, so they overlap. Sprite 1 starts at x = 20 and lies over
    // sprite 0, so screen (21, 101) shows its texel (1, 1).
    EXPECT_EQ(got->getPixel32(21, 101), sheet->bitmap->getPixel32(1, 1));
    // Unhooks the game from the shared window's renderer and destroys the state before the global
    // pointers to both are cleared, so the next test finds neither.
    game->renderer = nullptr;
    FlxG::state->destroy();
    FlxG::game = nullptr;
    FlxG::state = nullptr;
}

TEST_F(GLRender, FullScreenGoesToTheWindowTheGameDrawsInto) {
    auto game = make<FlxGame>(1280, 720, [] { return make<FlxState>(); });
    FlxG::game = game;
    FlxG::set_fullscreen(true);  // not drawing anywhere yet: only remembered
    EXPECT_FALSE(window->fullscreen());
    game->attach(*window);  // takes the remembered state
    // A driver may refuse full screen, so its answer decides which checks follow. Leaving full
    // screen must work either way.
    bool supported = window->fullscreen();
    FlxG::set_fullscreen(false);
    EXPECT_FALSE(window->fullscreen());
    if (supported) {
        FlxG::set_fullscreen(true);
        EXPECT_TRUE(window->fullscreen());
        FlxG::set_fullscreen(false);
        EXPECT_FALSE(window->fullscreen());
    }
    game->renderer = nullptr;
    FlxG::game = nullptr;
    FlxG::state = nullptr;
    // Skips only at the end, after the checks that hold on any driver and the clean-up of the
    // globals have run.
    if (!supported) GTEST_SKIP() << "this video driver has no full screen";
}

TEST_F(GLRender, FrameCounterDrawsAboveTheGame) {
    auto game = make<FlxGame>(1280, 720, [] { return make<FlxState>(); });
    FlxG::game = game;
    game->attach(*window);
    auto fps = make<openfl::FPS>(10, 3, 0xFFFFFF);
    openfl::Lib::current()->addChild(fps);
    // Three steps give the counter three frames to count, which the next line expects it to show.
    for (int i = 0; i < 3; ++i) game->step(1.0 / 60);
    EXPECT_EQ(fps->currentFPS, 3);
    auto got = gl().readPixels();
    int lit = 0;
    // Counts bright pixels in the blue channel over the area where the counter's text stands; the
    // empty state leaves the rest black.
    for (int y = 3; y < 25; ++y)
        for (int x = 10; x < 80; ++x)
            if ((got->getPixel32(x, y) & 0xFF) > 200) ++lit;
    EXPECT_GT(lit, 20);
    fps->visible = false;
    game->step(1.0 / 60);
    got = gl().readPixels();
    EXPECT_EQ(got->getPixel32(12, 10), 0xFF000000u);
    // The counter was added to the shared Lib::current(), so it must come off again or it would
    // show in later tests.
    openfl::Lib::current()->removeChild(fps);
    game->renderer = nullptr;
    FlxG::state->destroy();
    FlxG::game = nullptr;
    FlxG::state = nullptr;
}

TEST_F(GLRender, TallGridRepeatsItsCellsWithoutATallTexture) {
    auto grid = FlxGridOverlay::create(40, 40, 320, 23040);
    EXPECT_EQ(grid->height, 23040);
    // Two rows of 40 are one full period of the checker pattern, so a texture 80 high is enough
    // for all 576 rows.
    EXPECT_LE(grid->get_pixels()->height, 80);
    auto cam = FlxG::camera;
    cam->scroll->set(0, 20000);  // row 500 of cells at the top of the screen
    grid->draw();
    auto got = render();
    // Cell (col, row) has the first colour when col + row is even.
    for (int row = 500; row < 517; ++row)
        for (int col = 0; col < 8; ++col) {
            uint32_t want = (col + row) % 2 == 0 ? 0xFFE7E6E6u : 0xFFD9D5D5u;
            // Reads the middle of each cell, away from its edges. Row 500 is even, so the cell at
            // the top left has the first colour.
            ASSERT_EQ(got->getPixel32(col * 40 + 20, (row - 500) * 40 + 20), want) << col << "," << row;
        }
    EXPECT_EQ(got->getPixel32(330, 100), 0xFF000000u);  // right of the grid: camera background
    cam->scroll->set(0, 0);
}

// Asks the window to quit from inside its fifth update, so the loop ends itself and the test can
// check that no sixth update follows.
class QuitAfter : public FlxState {
public:
    int updates = 0;
    void update(double e) override {
        FlxState::update(e);
        if (++updates == 5) platform::Window::current()->quit();
    }
};

TEST_F(GLRender, RealTimeLoopRunsUpdatesAndDrawsUntilQuit) {
    // Made outside the game's factory so that the test can still read its update count after the
    // loop has ended.
    Ref<QuitAfter> st = make<QuitAfter>();
    auto game = make<FlxGame>(
        1280, 720, [st] { return Ref<FlxState>(st); }, 1, 240, 240);
    FlxG::game = game;
    game->run(*window);
    EXPECT_EQ(st->updates, 5);
    // How many frames are drawn depends on real time, so only a lower bound is checked, while the
    // number of updates is exact.
    EXPECT_GE(game->frameCount, 1);
    EXPECT_DOUBLE_EQ(FlxG::elapsed, 1.0 / 240);  // fixed steps of 1 / updateFramerate
    game->renderer = nullptr;
    st->destroy();
    FlxG::game = nullptr;
    FlxG::state = nullptr;
    // The game above set the global rates to 240; later tests get 60 again.
    FlxG::set_updateFramerate(60);
    FlxG::set_drawFramerate(60);
}

TEST_F(GLRender, BlendModesOverAnOpaqueGrey) {
    // The expected colours follow from 0x40C020 on 0x808080. In red, MULTIPLY gives 64 * 128 / 255
    // = 32 (0x20) and SCREEN gives 64 + 128 - 32 = 160 (0xA0). In green, ADD passes 255 and stops
    // at 0xFF, while SUBTRACT gives 128 - 192 and stops at 0.
    struct Case {
        BlendMode mode;
        uint32_t want;
    } cases[] = {
        {BlendMode::NORMAL, 0xFF40C020u}, {BlendMode::ADD, 0xFFC0FFA0u},      {BlendMode::MULTIPLY, 0xFF206010u},
        {BlendMode::SCREEN, 0xFFA0E090u}, {BlendMode::SUBTRACT, 0xFF400060u}, {BlendMode::LIGHTEN, 0xFF80C080u},
        {BlendMode::DARKEN, 0xFF408020u},
    };
    FlxG::camera->bgColor = 0xFF808080u;
    for (const auto& c : cases) {
        auto s = make<FlxSprite>(10, 10);
        s->makeGraphic(20, 20, 0xFF40C020u);
        s->blend = c.mode;
        s->draw();
        uint32_t got = render()->getPixel32(20, 20);
        for (int sh : {0, 8, 16})
            EXPECT_NEAR(static_cast<int>((got >> sh) & 255), static_cast<int>((c.want >> sh) & 255), 2)
                << static_cast<int>(c.mode) << " channel " << sh;
    }
}

TEST_F(GLRender, ASolidBitmapDrawsAsItsPixelsWouldAndFollowsItsChanges) {
    FlxG::camera->bgColor = 0xFF203040u;
    const uint32_t colour = 0xC0B3DFD8u;
    // Rotation, scaling, smoothing and partial alpha together, with the sprite's edges in view,
    // make any difference in how a solid bitmap is sampled or blended show up.
    auto draw = [&](const Ref<openfl::BitmapData>& bmp) {
        auto s = make<FlxSprite>(-150, -100);
        s->loadGraphic(Dynamic(bmp));
        s->set_angle(10);
        s->scale->set(0.7, 0.8);
        s->set_alpha(0.6);
        s->antialiasing = true;
        s->draw();
        return render();
    };
    auto solid = make<openfl::BitmapData>(1664, 936, true, colour);
    auto buffered = make<openfl::BitmapData>(1664, 936, true, colour);
    // Asking for the pixels gives this bitmap a real buffer with the same content, which makes it
    // the yardstick for the solid one.
    buffered->mutableData();
    ASSERT_FALSE(buffered->isSolid());
    auto want = draw(buffered);
    auto got = draw(solid);
    EXPECT_TRUE(solid->isSolid());  // drawn without a pixel buffer
    std::string first;
    // No tolerance here: both pictures come from the same renderer and must be identical.
    EXPECT_EQ(differingPixels(*got, *want, 0, &first), 0) << first;
    // A whole fill keeps it solid; a part fill makes its pixels; both show.
    solid->fillRect(0, 0, 1664, 936, 0xFF00FF00u);
    EXPECT_TRUE(solid->isSolid());
    FlxG::camera->bgColor = 0xFF000000u;
    // Unscaled at (0, 0), so screen coordinates are also bitmap coordinates in the checks below.
    auto plain = [&](const Ref<openfl::BitmapData>& bmp) {
        auto s = make<FlxSprite>(0, 0);
        s->loadGraphic(Dynamic(bmp));
        s->draw();
        return render();
    };
    EXPECT_EQ(plain(solid)->getPixel32(600, 300), 0xFF00FF00u);
    solid->fillRect(0, 0, 100, 50, 0xFFFF0000u);
    EXPECT_FALSE(solid->isSolid());
    auto after = plain(solid);
    EXPECT_EQ(after->getPixel32(50, 25), 0xFFFF0000u);
    EXPECT_EQ(after->getPixel32(600, 300), 0xFF00FF00u);
}

TEST_F(GLRender, AnUploadedPictureFromAFileFreesItsPixelsAndDrawsTheSame) {
    // Blocks of colour: the file is far smaller than the pixels.
    auto picture = make<openfl::BitmapData>(256, 128, true, 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
            picture->setPixel32(x, y,
                                0xFF000000u | static_cast<uint32_t>(x / 32 * 30) << 16 |
                                    static_cast<uint32_t>(y / 16 * 30) << 8 | 0x60u);
    std::string file = (std::filesystem::temp_directory_path() /
                        ("gl-released-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png"))
                           .string();
    ASSERT_TRUE(render::writePng(*picture, file));
    auto bmp = openfl::BitmapData::fromFile(file);
    // Removed before the first draw, so the decoding further down cannot go back to the disk and
    // must work from what the bitmap kept.
    std::filesystem::remove(file);
    ASSERT_TRUE(bmp);
    FlxG::camera->bgColor = 0xFF000000u;
    auto draw = [&] {
        auto s = make<FlxSprite>(100, 50);
        s->loadGraphic(Dynamic(bmp));
        s->draw();
        return render();
    };
    auto first = draw();
    EXPECT_TRUE(bmp->pixelsReleased());  // the texture holds the picture
    EXPECT_EQ(first->getPixel32(100 + 40, 50 + 20), picture->getPixel32(40, 20));
    // The pixels are gone by now, so this draw has to use the texture that is already there.
    auto second = draw();
    std::string where;
    EXPECT_EQ(differingPixels(*second, *first, 0, &where), 0) << where;
    EXPECT_TRUE(bmp->pixelsReleased());  // nothing was uploaded again
    // Reading decodes them again; a change is drawn and its pixels stay.
    EXPECT_EQ(bmp->getPixel32(200, 100), picture->getPixel32(200, 100));
    EXPECT_FALSE(bmp->pixelsReleased());
    bmp->fillRect(0, 0, 10, 10, 0xFFFF0000u);
    // The bitmap no longer matches its file, so its pixels must be kept after the upload; decoding
    // the file again would lose the red corner.
    auto changed = draw();
    EXPECT_FALSE(bmp->pixelsReleased());
    EXPECT_EQ(changed->getPixel32(105, 55), 0xFFFF0000u);
    EXPECT_EQ(changed->getPixel32(100 + 40, 50 + 20), picture->getPixel32(40, 20));
}

TEST_F(GLRender, ResizedWindowShowsTheGameScaledWithBars) {
    SDL_SetWindowSize(window->sdl(), 640, 720);
    int w = 0, h = 0;
    window->drawableSize(w, h);
    // Some drivers ignore the request or settle on another size, and the positions below hold for
    // 640 x 720 only.
    if (w != 640) GTEST_SKIP() << "this video driver does not resize";
    FlxG::camera->bgColor = 0xFFFFFFFFu;
    render();
    // 1280 x 720 fits 640 x 720 at half size: a 360-pixel band in the middle.
    uint8_t px[4];
    // Framebuffer 0 is the window itself. render() reads the game's own picture, in which the bars
    // would not appear.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto at = [&](int x, int yFromTop) {
        // GL counts rows from the bottom, so the row from the top is turned round.
        glReadPixels(x, h - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return px[0];
    };
    // The picture is 360 high in a window of 720, which leaves bars of 180 above and below: y =
    // 100 and y = 620 fall in them.
    EXPECT_EQ(at(320, 100), 0);    // bar above
    EXPECT_EQ(at(320, 360), 255);  // the game
    EXPECT_EQ(at(320, 620), 0);    // bar below
    // Puts the shared window back to the size the other tests rely on.
    SDL_SetWindowSize(window->sdl(), 1280, 720);
}

TEST_F(GLRender, ShowsThePictureInTheOutputSizeItIsGiven) {
    // The window stays 1280 x 720; the frame names the size it is shown at.
    FlxG::camera->bgColor = 0xFFFFFFFFu;
    uint8_t px[4];
    auto at = [&](int x, int yFromTop) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadPixels(x, 719 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return px[0];
    };
    FlxCamera::renderCameras(gl(), FlxG::cameras->list->items, 640, 720);
    EXPECT_EQ(at(320, 100), 0);    // bar above the half-size picture
    EXPECT_EQ(at(320, 360), 255);  // the game
    // The output ends at x = 640, so this part of the larger window must stay unpainted.
    EXPECT_EQ(at(960, 360), 0);    // outside the output
    // No output size: the picture is drawn but shown nowhere.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1280, 720);
    // Blue occurs nowhere in the game's picture or its bars, so any drawing into the window would
    // replace it.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    FlxCamera::renderCameras(gl(), FlxG::cameras->list->items, 0, 0);
    // Called to fill px, whose red and blue are both checked: a white picture would have red at
    // 255.
    at(640, 360);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(gl().readPixels()->getPixel32(640, 360), 0xFFFFFFFFu);
    // This test calls renderCameras directly, so it has to empty the lists that render() would
    // have emptied.
    for (auto& c : FlxG::cameras->list->items) c->drawList.clear();
}

TEST_F(GLRender, ExtraSamplersAndVectorUniformsReachTheShader) {
    auto sh = make<FlxGraphicsShader>();
    sh->set_glFragmentSource(R"(#pragma header
uniform sampler2D extra;
uniform vec2 mixes[2];
void main(void) {
	vec4 base = flixel_texture2D(bitmap, openfl_TextureCoordv);
	vec4 other = texture2D(extra, vec2(0.5, 0.5));
	gl_FragColor = base * mixes[0].x + other * mixes[1].y;
})");
    sh->setSampler("extra", make<openfl::BitmapData>(4, 4, true, 0xFFFF00FFu));
    // Splits into mixes[0] = (0, 0) and mixes[1] = (0, 1). The sprite's own green is weighted by
    // mixes[0].x = 0 and the extra bitmap by mixes[1].y = 1, so the result is pure magenta only if
    // both elements and the sampler arrive.
    sh->setFloatList("mixes", {0, 0, 0, 1});  // an array uniform handed as one longer list
    auto s = make<FlxSprite>(0, 0);
    s->makeGraphic(20, 20, 0xFF00FF00u);
    s->shader = sh;
    s->draw();
    EXPECT_EQ(render()->getPixel32(10, 10), 0xFFFF00FFu);
    EXPECT_EQ(Dynamic(sh).get("data").get("mixes").get("value").length(), 4);
}

TEST_F(GLRender, TintedAndUntintedSpritesOfOneTextureShareOneCallAndMatchTheReference) {
    // Untinted quads are stored apart from tinted ones; a batch holding both,
    // and then a frame of untinted ones only, must still draw as before.
    auto game = FlxG::camera;
    game->bgColor = 0xFF102030u;
    auto sheet = uniqueColours(30, 20);
    std::vector<Ref<FlxSprite>> sprites;
    for (int i = 0; i < 4; ++i) {
        // 40 apart and 30 wide, so the sprites do not overlap and each can be judged alone.
        auto s = make<FlxSprite>(100 + i * 40.0, 100 + i * 5.0);
        s->loadGraphic(Dynamic(sheet));
        sprites.push_back(s);
    }
    sprites[1]->color = 0xFF80FF80u;
    sprites[2]->alpha = 0.5;
    sprites[3]->color = 0xFFFF4040u;
    for (bool withTints : {true, false}) {
        SCOPED_TRACE(withTints ? "tinted and untinted" : "untinted only");
        // The third sprite keeps its alpha of 0.5, as alpha is not a colour change and the quads
        // still count as untinted.
        if (!withTints) sprites[1]->color = sprites[3]->color = 0xFFFFFFFFu;
        std::vector<RefSprite> refs;
        for (auto& s : sprites) {
            s->draw();
            refs.push_back({s, nullptr});
        }
        auto got = render();
        EXPECT_EQ(gl().drawCalls(), 3);  // background, one batch, the window blit
        std::string first;
        EXPECT_EQ(differingPixels(*got, *referencePicture({{game, refs, nullptr}}, 1280, 720), 3, &first), 0) << first;
    }
}

TEST_F(GLRender, ACustomVertexShaderSeesNoColourChangeOnAnUntintedSprite) {
    // The multiplier and offset attributes of an untinted quad read 1 and 0,
    // also right after a tinted quad has drawn.
    auto sh = make<FlxGraphicsShader>();
    sh->set_glVertexSource(R"(#pragma header
varying vec4 seenMul;
varying vec4 seenOff;
void main(void) {
	#pragma body
	seenMul = colorMultiplier;
	seenOff = colorOffset;
})");
    // Gives white only if the multiplier is 1 and the offset 0 in each colour channel; any other
    // value, unless the two cancel out, darkens the result.
    sh->set_glFragmentSource(R"(#pragma header
varying vec4 seenMul;
varying vec4 seenOff;
void main(void) {
	gl_FragColor = vec4(seenMul.rgb - seenOff.rgb / 255.0, 1.0);
})");
    auto tinted = make<FlxSprite>(0, 0);
    tinted->makeGraphic(20, 20, 0xFFFFFFFFu);
    tinted->color = 0xFF204060u;
    auto plain = make<FlxSprite>(40, 0);
    plain->makeGraphic(20, 20, 0xFFFFFFFFu);
    plain->shader = sh;
    // The tinted sprite goes first, so a multiplier left over from it would show on the plain one
    // as 0x204060 instead of white.
    tinted->draw();
    plain->draw();
    auto got = render();
    EXPECT_EQ(got->getPixel32(10, 10), 0xFF204060u);
    EXPECT_EQ(got->getPixel32(50, 10), 0xFFFFFFFFu);
}

}  // namespace
