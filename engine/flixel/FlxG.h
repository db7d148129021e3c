#pragma once
// The engine's global hub ("flixel.FlxG"). Only declarations live here: each
// front end is defined, and its statics registered (REFLECT_EXTEND(FlxG)), by
// the area that owns it:
//   game loop, states, cameras, graphics cache, world bounds: flixel/FlxGame,
//     flixel/FlxG.cpp, flixel/system/frontEnds/*
//   keys, mouse, gamepads: flixel/input/*; sound: flixel/system/frontEnds/SoundFrontEnd
//   random: flixel/math/FlxRandom; save: flixel/util/FlxSave
#include "core/Object.h"

class FlxGame;
class FlxState;
class FlxCamera;
class FlxRect;
class FlxRandom;
class FlxSave;
class FlxKeyboard;
class FlxMouse;
class FlxGamepadManager;
class SoundFrontEnd;
class CameraFrontEnd;
class BitmapFrontEnd;
class FlxBasic;

class FlxG : public Object {
    REFLECT_CLASS_DECL(FlxG)
public:
    // Logical game size (1280 x 720 for this game).
    static int width;
    static int height;
    // Seconds of the current frame, the cap on it, and the time scale.
    static double elapsed;
    static double maxElapsed;
    static double timeScale;
    static bool fixedTimestep;
    static bool autoPause;

    static Ref<FlxGame> game;
    // The current state; switches are requests applied at the next update.
    static Ref<FlxState> state;
    static void switchState(const Ref<FlxState>& next);
    // A new instance of the current state's class (its registered factory).
    static void resetState();
    // Update and draw rates per second (clamped to 1..1000).
    static int updateFramerate;
    static int drawFramerate;
    static void set_updateFramerate(int fps);
    static void set_drawFramerate(int fps);
    static bool fullscreen;
    static void set_fullscreen(bool on);
    // Hit-box overlap of two objects or groups (any pair of members).
    static bool overlap(const Ref<FlxBasic>& a, const Ref<FlxBasic>& b);
    static Ref<FlxCamera> camera;
    static Ref<CameraFrontEnd> cameras;
    static Ref<BitmapFrontEnd> bitmap;
    static Ref<FlxRect> worldBounds;

    static Ref<SoundFrontEnd> sound;
    static Ref<FlxKeyboard> keys;
    static Ref<FlxMouse> mouse;
    static Ref<FlxGamepadManager> gamepads;

    static Ref<FlxRandom> random;
    static Ref<FlxSave> save;
};
