#pragma once
// The game object: owns the current state and advances it.
//
// step(dt) is the one entry point, used by the real-time loop and by tests:
//   pending state switch -> pre-update hooks (input) -> state.tryUpdate ->
//   post-update hooks (tweens, timers, sounds) -> camera updates -> draw.
// FlxG.elapsed = dt x FlxG.timeScale, capped at FlxG.maxElapsed. step itself
// never subdivides dt; the real-time loop (run) decides dt: with
// FlxG.fixedTimestep it runs steps of 1 / updateFramerate (catching up at most
// a few steps per frame), otherwise one step of the measured frame time.
//
// run(host) is the real-time loop over a platform::LoopHost (the window, or a
// benchmark's stand-in): each turn hands every pending event to the frame
// hooks with how long ago it happened (focus and size changes also reach the
// game and the state), runs the updates that are due at FlxG.updateFramerate
// (FlxG.focusLostFramerate-limited while unfocused with FlxG.autoPause, where
// updates stop), draws and presents at FlxG.drawFramerate, and waits for the
// next deadline or event. It ends when the host is closing.
//
// A switch (FlxG.switchState / resetState) runs the state-switch hooks (tweens,
// timers and non-persistent sounds are dropped there), resets the camera list,
// destroys the old state with its substate and members, then creates the new
// state. Drawing happens only with a renderer attached (or drawAlways set):
// logic-only tests run without GL. Frame-rate counters (openfl.display.FPS)
// under openfl.Lib.current draw on an overlay above every camera.
#include "flixel/FlxState.h"
#include "openfl/display/Sprite.h"

#include <functional>

namespace render {
class Renderer;
}
namespace platform {
class LoopHost;
}
namespace openfl {
class FPS;
}

class FlxGame : public openfl::Sprite {
    REFLECT_CLASS_DECL(FlxGame)
public:
    using StateFactory = std::function<Ref<FlxState>()>;
    FlxGame(int gameWidth = 0, int gameHeight = 0, StateFactory initialState = {}, double zoom = 1,
            int updateFramerate = 60, int drawFramerate = 60, bool skipSplash = true, bool startFullscreen = false);
    ~FlxGame() override;

    Ref<FlxState> _state;
    Ref<FlxState> _requestedState;
    bool _resetRequested = false;
    // Milliseconds of game time since start.
    int ticks = 0;
    int focusLostFramerate = 60;
    bool focused = true;
    bool drawAlways = false;
    // Frames drawn so far.
    int frameCount = 0;
    render::Renderer* renderer = nullptr;

    // One update (and draw) of dt seconds.
    void step(double dt);
    // Draws into the host's renderer (and takes its full-screen state).
    void attach(platform::LoopHost& host);
    // Sets the full-screen state of the host drawn into.
    void setFullscreen(bool on);
    void run(platform::LoopHost& host);
    void update(double elapsed);
    void draw();
    // Applies a pending switch now.
    void switchState();
    void onFocus();
    void onFocusLost();

private:
    void drawCounters(openfl::DisplayObject& node);
    void drawFpsCounter(openfl::FPS& fps);

    StateFactory initial_;
    platform::LoopHost* host_ = nullptr;  // the host drawn into, until it closes
    Ref<FlxCamera> overlay_;
    double tickAccum_ = 0;
};
