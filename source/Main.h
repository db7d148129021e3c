#pragma once
// The document object: fits the game to the stage, records the default keys,
// creates the game object with the opening screen and adds the frame counter
// above it.
//
// Zoom fit (only while zoom is -1): zoom = min(stage width / gameWidth,
// stage height / gameHeight); gameWidth and gameHeight become the stage size
// divided by zoom, rounded up. The fit runs once, at start; later window
// resizes are handled by the window, which scales the game picture keeping
// its aspect ratio. The stage is the window (1280 x 720 when none is open).
#include "flixel/FlxGame.h"
#include "openfl/display/FPS.h"
#include "openfl/display/Sprite.h"

class Main : public openfl::Sprite {
    REFLECT_CLASS_DECL(Main)
public:
    Main();

    int gameWidth = 1280;
    int gameHeight = 720;
    const ClassInfo* initialState;
    double zoom = -1;
    int framerate = 60;
    bool skipSplash = true;
    bool startFullscreen = false;

    static Ref<openfl::FPS> fpsVar;

    // Creates a Main and adds it to the application's root object.
    static void main();
    // Ends the program through fatalError, with a line saying what is missing,
    // when the working folder has no "assets/" folder or no asset manifest
    // (the game would open on a black screen).
    static void requireContent();

    void init(const Dynamic& event = Dynamic());
    void setupGame();
    // Step 2 of setupGame: the zoom fit for a stage of this size.
    void fitZoom(int stageWidth, int stageHeight);

    // The stage size: the window's, or 1280 x 720 without one.
    static void stageSize(int& width, int& height);

    // The game object made by setupGame (also FlxG.game).
    Ref<FlxGame> game;

private:
    Dynamic initListener_;
};
