#include "platform/Window.h"

#include "core/Trace.h"
#include "platform/ServerKeyTime.h"
#include "render/GLRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

// Ask hybrid-GPU drivers for the discrete GPU.
#ifdef _WIN32
#define JIVVIN_EXPORT __declspec(dllexport)
#else
#define JIVVIN_EXPORT __attribute__((visibility("default"), used))
#endif
extern "C" {
JIVVIN_EXPORT uint32_t NvOptimusEnablement = 1;
JIVVIN_EXPORT uint32_t AmdPowerXpressRequestHighPerformance = 1;
}

namespace platform {

Window* Window::current_ = nullptr;

namespace {
bool isHeadlessDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0);
}

std::string lastError_;

std::unique_ptr<Window> refuse(std::string why) {
    TRACE(why);
    lastError_ = std::move(why);
    return nullptr;
}
}  // namespace

bool Window::headlessWithoutAsking(const char* driver, const char* asked) {
    bool headless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return headless && !(asked && std::strstr(asked, driver));
}

const std::string& Window::lastError() { return lastError_; }

std::unique_ptr<Window> Window::open(int width, int height, bool hidden, const std::string& title) {
    lastError_.clear();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return refuse(std::string("Could not start video: ") + SDL_GetError());
    // With no display at all SDL falls back to a driver that shows nothing;
    // the game would run unseen. Only an explicit request runs that way.
    if (headlessWithoutAsking(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return refuse(
            "No display found (no X server or Wayland display). Set SDL_VIDEODRIVER=offscreen to run "
            "without a window.");
    }
#if defined(__SANITIZE_ADDRESS__)
    // Unloading the GL driver when the last window closes leaves its own
    // blocks unreachable, which LeakSanitizer reports: keep it loaded.
    static const bool pinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)pinned;
#endif
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) return refuse(std::string("Could not open the window: ") + SDL_GetError());
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return refuse(std::string("Could not create the GL context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->start_ = SDL_GetPerformanceCounter();
    SDL_GL_SetSwapInterval(0);
    w->headless_ = isHeadlessDriver();
    // The raw X events carry the server's own key times (see take()).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    w->renderer_ = std::make_unique<render::GLRenderer>();
    if (!w->renderer_->init()) return nullptr;
    current_ = w.get();
    if (!w->headless_) {
        SDL_Window* sw = w->window_;
        setFatalHandler([sw](const std::string& caption, const std::string& message) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), message.c_str(), sw);
        });
    }
    return w;
}

Window::~Window() {
    auto closed = std::move(closed_);
    for (auto& [owner, fn] : closed) fn();
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (current_ == this) {
        current_ = nullptr;
        setFatalHandler(nullptr);
    }
}

double Window::now() {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void Window::take(const SDL_Event& e) {
    double arrived = now();
    if (e.type == SDL_SYSWMEVENT) {
        // Kept for the key event SDL makes of it, which comes next.
        serverKey_ = serverKeyTime(e);
        return;
    }
    // SDL stamps an event in whole milliseconds when it queues it; one that
    // waited in SDL's queue happened no later than about that.
    double queued = arrived - static_cast<double>(SDL_GetTicks() - e.common.timestamp) / 1000.0 + 0.0005;
    double moment = std::min(arrived, queued);
    // A key with the server's time of it: its own moment, however long the
    // loop was busy before reading it.
    if (serverKey_ && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && serverKey_->pressed == (e.type == SDL_KEYDOWN))
        if (auto age = serverTimeAge(serverKey_->ms, monotonicMs())) moment = arrived - *age;
    serverKey_.reset();
    if (e.type == SDL_QUIT) quit_ = true;
    queue_.emplace_back(e, moment);
}

void Window::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) take(e);
    serverKey_.reset();
}

bool Window::nextEvent(SDL_Event& event, double& time) {
    if (queue_.empty()) pump();
    if (queue_.empty()) return false;
    event = queue_.front().first;
    time = queue_.front().second;
    queue_.pop_front();
    return true;
}

void Window::waitUntil(double deadline) {
    // Waits in short slices, taking in (and stamping) whatever arrives.
    while (!quit_) {
        pump();
        if (!queue_.empty()) return;
        double left = deadline - now();
        if (left <= 0) return;
        if (left < 0.0015) continue;  // the last moments: polling keeps the deadline
        SDL_Event e;
        int ms = static_cast<int>(std::min(left, 0.001) * 1000);
        if (SDL_WaitEventTimeout(&e, std::max(ms, 1)) == 1) {
            take(e);
            pump();  // and what came with it
            if (!queue_.empty()) return;
        }
    }
}

void Window::whenClosed(const void* owner, std::function<void()> fn) {
    forget(owner);
    closed_.emplace_back(owner, std::move(fn));
}

void Window::forget(const void* owner) {
    closed_.erase(std::remove_if(closed_.begin(), closed_.end(), [owner](const auto& e) { return e.first == owner; }),
                  closed_.end());
}

void Window::present() { SDL_GL_SwapWindow(window_); }

render::Renderer* Window::frameRenderer() { return renderer_.get(); }

void Window::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

bool Window::showMessageBox(const std::string& message, const std::string& title, bool error) {
    if (!current_ || current_->headless_) return false;
    Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    return SDL_ShowSimpleMessageBox(flags, title.c_str(), message.c_str(), current_->window_) == 0;
}

void Window::alert(const std::string& message, const std::string& title) {
    if (!showMessageBox(message, title, false)) TRACE(title, ": ", message);
}

}  // namespace platform
