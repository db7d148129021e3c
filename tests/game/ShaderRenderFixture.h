#pragma once
// Draws one sprite through the GL renderer under the offscreen driver and
// reads the game picture back as RGBA bytes. The picture is opaque (cleared
// to black), so a premultiplied colour shows as its own channels.
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "platform/Window.h"
#include "render/GLRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

class ShaderRender : public ::testing::Test {
protected:
    static std::unique_ptr<platform::Window> window;
    static void SetUpTestSuite() { window = platform::Window::open(1280, 720, true); }
    static void TearDownTestSuite() { window.reset(); }
    void SetUp() override {
        if (!window) GTEST_SKIP() << "no GL context here";
        FlxG::cameras->reset();
        FlxG::camera->bgColor = 0;
    }
    void TearDown() override {
        if (!window) return;
        for (auto& c : FlxG::cameras->list->items) c->drawList.clear();
        FlxG::cameras->reset();
    }
    render::GLRenderer& gl() { return window->renderer(); }
    // Draws the sprites at their places and reads the picture.
    Ref<openfl::BitmapData> render(std::initializer_list<Ref<FlxSprite>> sprites) {
        for (auto& s : sprites) s->draw();
        int w = 0, h = 0;
        window->drawableSize(w, h);
        FlxCamera::renderCameras(gl(), FlxG::cameras->list->items, w, h);
        for (auto& c : FlxG::cameras->list->items) c->drawList.clear();
        return gl().readPixels();
    }
    // A sprite showing the bitmap pixel for pixel at (0, 0).
    static Ref<FlxSprite> spriteOf(const Ref<openfl::BitmapData>& bmp) {
        auto s = make<FlxSprite>(0, 0);
        s->loadGraphic(Dynamic(bmp));
        s->antialiasing = false;
        return s;
    }
    // The bytes of one pixel of a picture.
    static std::array<int, 4> rgba(const openfl::BitmapData& b, int x, int y) {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)) * 4;
        const auto& d = b.data();
        return {d[i], d[i + 1], d[i + 2], d[i + 3]};
    }
};
inline std::unique_ptr<platform::Window> ShaderRender::window;

// Channels equal within a tolerance.
inline ::testing::AssertionResult near(const std::array<int, 4>& got, const std::array<int, 4>& want, int tol = 2) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > tol)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << "," << got[1] << "," << got[2] << "," << got[3] << ") want (" << want[0]
                   << "," << want[1] << "," << want[2] << "," << want[3] << ")";
    return ::testing::AssertionSuccess();
}
