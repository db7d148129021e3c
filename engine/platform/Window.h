#pragma once
// The one game window and its OpenGL context, host of the real-time loop.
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
//
// As a LoopHost it knows no game: it hands out its events with the moment
// each happened and presents frames; the loop itself (FlxGame::run) decides
// what to do with them. Events are read whenever the window waits, each one
// stamped as it arrives (no later than SDL's own stamp allows), so a key
// pressed between two frames keeps its own moment. Under X a key event takes
// the X server's own time of it (ServerKeyTime.h) when that time is on this
// machine's monotonic clock, so a key pressed while a frame updates or draws
// keeps its moment too; other drivers, and servers on another clock, keep
// the stamp on arrival.
#include "core/Object.h"
#include "platform/LoopHost.h"
#include "platform/ServerKeyTime.h"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace render {
class GLRenderer;
}

namespace platform {

class Window : public LoopHost {
public:
    // Opens the window and context; null (with a trace line, also kept as
    // lastError()) when it cannot.
    static std::unique_ptr<Window> open(int width = 1280, int height = 720, bool hidden = false,
                                        const std::string& title = "Grumb Face Jivvin'");
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    static Window* current() { return current_; }
    static const std::string& lastError();
    // A headless driver that the video driver setting (hint or environment)
    // did not name.
    static bool headlessWithoutAsking(const char* driver, const char* asked);
    SDL_Window* sdl() const { return window_; }
    render::GLRenderer& renderer() { return *renderer_; }

    // LoopHost. A quit event makes closing() true (it is still handed out).
    double now() override;
    bool nextEvent(SDL_Event& event, double& time) override;
    void waitUntil(double deadline) override;
    void present() override;
    bool closing() const override { return quit_; }
    void quit() override { quit_ = true; }
    render::Renderer* frameRenderer() override;
    void setFullscreen(bool on) override;
    bool fullscreen() const override;
    void whenClosed(const void* owner, std::function<void()> fn) override;
    void forget(const void* owner) override;
    void drawableSize(int& w, int& h) const override;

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
    // Takes what SDL has waiting into the queue, stamping each event.
    void pump();
    // Stamps one event from SDL and queues it (a raw X event only leaves its
    // key time for the event after it).
    void take(const SDL_Event& e);
    std::optional<ServerKeyTime> serverKey_;
    std::unique_ptr<render::GLRenderer> renderer_;
    std::deque<std::pair<SDL_Event, double>> queue_;
    std::vector<std::pair<const void*, std::function<void()>>> closed_;
    uint64_t start_ = 0;
    bool quit_ = false;
    bool headless_ = false;
};

}  // namespace platform
