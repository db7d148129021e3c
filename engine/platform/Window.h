#pragma once
// The one game window and its OpenGL context, and the real-time loop.
//
// The window is 1280 x 720 (or the requested size), resizable, 32-bit colour
// with 24-bit depth and 8-bit stencil, no vertical sync, titled "Grumb Face
// Jivvin'". The context is OpenGL 2.1 compatibility (GLSL 1.20, the dialect
// game and mod shaders are written in). On resize the logical game picture is
// scaled to fit the window, keeping its aspect ratio, with black bars.
//
// Headless runs use SDL's offscreen driver (SDL_VIDEODRIVER=offscreen): the
// same code path, nothing shown. Only an explicit request runs headless: with
// no display at all (no X server, no Wayland, no driver chosen) open() fails
// with a message saying so, instead of running unseen.
#include "core/Object.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
class FlxGame;

namespace render {
class GLRenderer;
}

namespace platform {

class Window {
public:
    // Opens the window and context; null (with a trace line, also kept as
    // lastError()) when it cannot.
    static std::unique_ptr<Window> open(int width = 1280, int height = 720, bool hidden = false,
                                        const std::string& title = "Grumb Face Jivvin'");
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    static Window* current() { return current_; }
    static const std::string& lastError();
    // A headless driver that the video driver setting (hint or environment)
    // did not name.
    static bool headlessWithoutAsking(const char* driver, const char* asked);
    SDL_Window* sdl() const { return window_; }
    render::GLRenderer& renderer() { return *renderer_; }

    // Attaches the game so its draws go to this window.
    void attach(FlxGame& game);
    // Handles pending events (quit, focus, resize; the rest goes to the frame
    // hooks). False once the window was asked to close.
    bool pollEvents();
    void present();
    void setFullscreen(bool on);
    bool fullscreen() const;
    void drawableSize(int& w, int& h) const;

    // Runs the loop until the window closes or quit() is called. Updates run at
    // FlxG.updateFramerate (fixed steps of 1 / rate while FlxG.fixedTimestep,
    // else one step of the real frame time); frames are paced by sleeping,
    // since vertical sync is off.
    void run(FlxGame& game);
    void quit() { quit_ = true; }

    // A modal message box (traced instead when no display is shown).
    static void alert(const std::string& message, const std::string& title);
    // A modal message box on the open window; false when none could be shown
    // (no window, a headless driver, or SDL failed).
    static bool showMessageBox(const std::string& message, const std::string& title, bool error);

private:
    Window() = default;
    static Window* current_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<render::GLRenderer> renderer_;
    Ref<FlxGame> game_;
    bool quit_ = false;
    bool headless_ = false;
};

}  // namespace platform
