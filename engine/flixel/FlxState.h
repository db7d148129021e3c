#pragma once
// A screen: a group whose members the game updates and draws, with at most one
// open substate on top.
//
// Substates: openSubState and closeSubState only record the request; it is
// applied at the start of the next tryUpdate (after this state's own update
// when that runs). Applying it destroys the substate being replaced (when
// destroySubStates is set), then opens the new one and runs its create().
// Opening one while persistentUpdate is off resets the keyboard (every key up,
// no edges) and the actions' per-tick answers first.
// While a substate is open this state updates only with persistentUpdate
// (default false) and draws only with persistentDraw (default true); the
// substate is updated and drawn after it.
//
// Building over frames: a state whose create() leaves work for later frames
// answers building() true until that work is done. Meanwhile the game calls
// buildStep() once a frame in place of the whole update (no frame hooks, no
// camera update, no update of the state), and draws none of the state, so
// the cameras show their background. The frame after the last step updates
// the state as the frame after a one-frame create() would.
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/util/FlxColor.h"

class FlxSubState;

class FlxState : public FlxGroup {
    REFLECT_CLASS_DECL(FlxState)
public:
    explicit FlxState(int maxSize = 0);
    ~FlxState() override;

    bool persistentUpdate = false;
    bool persistentDraw = true;
    bool destroySubStates = true;
    Ref<FlxSubState> subState;
    bool _created = false;

    virtual void create() {}
    virtual bool building() const { return false; }
    virtual void buildStep() {}
    virtual void openSubState(const Ref<FlxSubState>& sub);
    virtual void closeSubState();
    virtual void onFocus() {}
    virtual void onFocusLost() {}
    virtual void onResize(int, int) {}
    // Applies a pending open or close now.
    void resetSubState();
    // The loop's entry: own update (when allowed), pending substate change, then
    // the substate's tryUpdate.
    void tryUpdate(double elapsed);
    void draw() override;
    void destroy() override;

    // The main camera's background colour.
    FlxColor get_bgColor() const;
    void set_bgColor(FlxColor c);

protected:
    Ref<FlxSubState> requestedSubState_;
    bool requestSubStateReset_ = false;
};
