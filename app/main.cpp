// The program: opens the window, adds the document object and runs the loop.
#include "Main.h"

#include "core/ClassInfo.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "lime/app/Application.h"
#include "openfl/Lib.h"
#include "platform/Window.h"
#include "play/SongPreload.h"

#include <iostream>

#ifdef JIVVIN_INPUT_PROBE
#include "InputProbe.h"
#endif

#ifdef JIVVIN_STARTUP_PROBE
#include "host/FrameHooks.h"

#include <chrono>
#include <cstdio>
#endif

int main() {
    // Set before anything that can fail, so that errors from opening the window onwards reach the
    // player. If no message box can be shown, the text goes to stderr.
    setFatalHandler([](const std::string& caption, const std::string& message) {
        if (!platform::Window::showMessageBox(message, caption, true))
            std::cerr << caption << ": " << message << std::endl;
    });
    try {
        Main::requireContent();
        auto window = platform::Window::open(1280, 720);
        if (!window)
            fatalError(platform::Window::lastError().empty() ? std::string("Could not open the game window")
                                                             : platform::Window::lastError());
        Main::main();
        // Without a game object there is no loop to run, so the program ends with status 1.
        if (!FlxG::game) return 1;
        SongPreload::holdSwitches(true);
#ifdef JIVVIN_STARTUP_PROBE
        // Reports the wall-clock time once the first frame has been drawn (and
        // presented: this runs in the update after it), then quits.
        platform::Window* w = window.get();
        // The raw pointer stays valid because window lives in the enclosing block until after run
        // returns.
        FrameHooks::addPostUpdate(FrameHooks::Order::AfterFrame, [w](double) {
            static bool done = false;
            if (done || !FlxG::game || FlxG::game->frameCount < 1) return;
            done = true;
            // Uses the system clock, not a steady one, so that another process can compare the
            // figure with its own start time.
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
            std::printf("first frame at %lld\n", static_cast<long long>(ns));
            std::fflush(stdout);
            w->quit();
        });
#endif
#ifdef JIVVIN_INPUT_PROBE
        installInputProbe();
#endif
        FlxG::game->run(*window);
#ifdef JIVVIN_INPUT_PROBE
        // Has to follow run but come while FlxG::game is still set, since the summary reads its
        // frame count.
        inputProbeDone();
#endif
        // Reached only when the loop returns normally; an exception skips the exit listeners.
        lime::Application::current()->onExit.dispatch(0);
    } catch (const RuntimeError& e) {
        fatalError(e.what());
    } catch (const std::exception& e) {
        fatalError(e.what());
    } catch (...) {
        fatalError("Unknown error");
    }
    return 0;
}
