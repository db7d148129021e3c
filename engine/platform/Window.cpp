#include "platform/Window.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "platform/FrameHooks.h"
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
        return refuse("No display found (no X server or Wayland display). Set SDL_VIDEODRIVER=offscreen to run "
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
    SDL_GL_SetSwapInterval(0);
    w->headless_ = isHeadlessDriver();
    w->renderer_ = std::make_unique<render::GLRenderer>();
    if (!w->renderer_->init()) return nullptr;
    w->renderer_->setWindow(w.get());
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
    if (game_ && game_->renderer == renderer_.get()) game_->renderer = nullptr;
    game_ = nullptr;
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (current_ == this) {
        current_ = nullptr;
        setFatalHandler(nullptr);
    }
}

void Window::attach(FlxGame& game) {
    game_ = Ref<FlxGame>(&game);
    game.renderer = renderer_.get();
    if (FlxG::fullscreen) setFullscreen(true);
}

bool Window::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT && game_) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) game_->onFocus();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) game_->onFocusLost();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Full screen may also change from outside (window manager keys).
                FlxG::fullscreen = fullscreen();
                if (game_->_state) game_->_state->onResize(e.window.data1, e.window.data2);
            }
        }
        FrameHooks::dispatchEvent(e);
    }
    return !quit_;
}

void Window::present() { SDL_GL_SwapWindow(window_); }

void Window::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

void Window::run(FlxGame& game) {
    attach(game);
    quit_ = false;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double updateAcc = 0, drawAcc = 0;
    while (!quit_) {
        if (!pollEvents()) break;
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / static_cast<double>(freq);
        last = now;
        bool paused = FlxG::autoPause && !game.focused;
        int ufps = paused ? std::min(FlxG::updateFramerate, game.focusLostFramerate) : FlxG::updateFramerate;
        double updateStep = 1.0 / std::max(1, ufps);
        double drawStep = 1.0 / std::max(1, paused ? std::min(FlxG::drawFramerate, game.focusLostFramerate)
                                                   : FlxG::drawFramerate);
        updateAcc += dt;
        drawAcc += dt;
        bool drew = false;
        if (paused) {
            updateAcc = 0;
        } else if (FlxG::fixedTimestep) {
            // Catch up a few steps at most, then drop the backlog.
            int steps = 0;
            while (updateAcc >= updateStep && steps < 4 && !quit_) {
                updateAcc -= updateStep;
                FlxG::elapsed = std::min(updateStep * FlxG::timeScale, FlxG::maxElapsed);
                game.ticks = static_cast<int>(SDL_GetTicks());
                game.update(FlxG::elapsed);
                ++steps;
            }
            if (updateAcc >= updateStep) updateAcc = 0;
        } else if (updateAcc >= updateStep) {
            FlxG::elapsed = std::min(updateAcc * FlxG::timeScale, FlxG::maxElapsed);
            updateAcc = 0;
            game.ticks = static_cast<int>(SDL_GetTicks());
            game.update(FlxG::elapsed);
        }
        if (drawAcc >= drawStep) {
            drawAcc = std::min(drawAcc - drawStep, drawStep);
            game.ticks = static_cast<int>(SDL_GetTicks());
            game.draw();
            present();
            drew = true;
        }
        if (!drew) {
            double wait = std::min(updateStep - updateAcc, drawStep - drawAcc);
            if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000) - 1);
        }
    }
}

bool Window::showMessageBox(const std::string& message, const std::string& title, bool error) {
    if (!current_ || current_->headless_) return false;
    Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    return SDL_ShowSimpleMessageBox(flags, title.c_str(), message.c_str(), current_->window_) == 0;
}

void Window::alert(const std::string& message, const std::string& title) {
    if (!showMessageBox(message, title, false)) TRACE(title, ": ", message);
}

}  // namespace platform
