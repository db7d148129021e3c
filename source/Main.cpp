/*
 * Starts the program's display side: main() hangs a Main on the root object, and init() leads into
 * setupGame() once that object is on the stage. setupGame() measures the stage, fits the zoom,
 * loads the default keys and then builds the game and the frame counter from the fields. Changes
 * to those fields must therefore come before setupGame() runs.
 */
#include "Main.h"

#include "ClientPrefs.h"
#include "OpenState.h"

#include "core/Function.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "openfl/Lib.h"
#include "openfl/utils/Assets.h"
#include "platform/Window.h"
#include "sys/FileSystem.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>

// Null until setupGame() creates the counter.
Ref<openfl::FPS> Main::fpsVar;

Main::Main() : initialState(&OpenState::staticClass()) {
    // main() constructs the object before adding it, so that road takes the listener branch;
    // init() then runs on "addedToStage".
    if (onStage()) {
        init();
    } else {
        Main* self = this;
        initListener_ = makeFunction(
            [self](const Args& a) {
                self->init(a[0]);
                return Dynamic();
            },
            "init");
        // The function is kept in a member because removing the listener needs the same function
        // object.
        addEventListener("addedToStage", initListener_);
    }
}

void Main::main() { openfl::Lib::current()->addChild(make<Main>()); }

void Main::requireContent() {
    // With an error code, an unreadable working folder yields an empty path in the message instead
    // of an exception.
    std::error_code ec;
    std::string here = std::filesystem::current_path(ec).string();
    std::string missing;
    if (!FileSystem::isDirectory("assets"))
        missing = "The game's content is missing: there is no assets/ folder in " + here +
                  " (start the game from the folder that holds it, as scripts/run-game.sh does)";
    else if (!openfl::Assets::hasLibrary("default"))
        missing = "The game's content is missing: there is no asset manifest for " + here +
                  " (build them with scripts/build.sh manifests)";
    if (missing.empty()) return;
    TRACE(missing);
    fatalError(missing);
}

void Main::init(const Dynamic&) {
    // init() also runs straight from the constructor or by name, when no listener was registered.
    if (hasEventListener("addedToStage")) removeEventListener("addedToStage", initListener_);
    setupGame();
}

void Main::stageSize(int& width, int& height) {
    width = 1280;
    height = 720;
    // Without a window the defaults above stand.
    if (auto* w = platform::Window::current()) SDL_GetWindowSize(w->sdl(), &width, &height);
}

void Main::fitZoom(int stageWidth, int stageHeight) {
    if (zoom != -1) return;
    double ratioX = static_cast<double>(stageWidth) / gameWidth;
    double ratioY = static_cast<double>(stageHeight) / gameHeight;
    // The smaller ratio keeps the whole game area visible, and the other side grows to fill the
    // stage. A 1600 x 720 stage gives ratios 1.25 and 1, so zoom is 1 and the game becomes 1600 x
    // 720. A second call returns early since zoom is no longer -1.
    zoom = std::min(ratioX, ratioY);
    gameWidth = static_cast<int>(std::ceil(stageWidth / zoom));
    gameHeight = static_cast<int>(std::ceil(stageHeight / zoom));
}

void Main::setupGame() {
    int stageWidth = 0, stageHeight = 0;
    stageSize(stageWidth, stageHeight);
    fitZoom(stageWidth, stageHeight);

    ClientPrefs::loadDefaultKeys();

    // Copied so the function below does not depend on this object; a null class gives an empty
    // state.
    const ClassInfo* first = initialState;
    game = make<FlxGame>(
        gameWidth, gameHeight,
        [first]() -> Ref<FlxState> { return first ? first->create(Args()).asRef<FlxState>() : Ref<FlxState>(); }, zoom,
        framerate, framerate, skipSplash, startFullscreen);
    FlxG::game = game;
    addChild(game);

    fpsVar = make<openfl::FPS>(10, 3, 0xFFFFFF);
    // Added after the game, because later children are drawn on top.
    addChild(fpsVar);

    // Stage alignment "tl" and scale mode "noScale": the window places the
    // game picture itself and the fit above is never recomputed.

    if (fpsVar) fpsVar->visible = ClientPrefs::showFPS;
}

REFLECT_CLASS(Main, openfl::Sprite, "Main") {
    c.field("gameWidth", &Main::gameWidth);
    c.field("gameHeight", &Main::gameHeight);
    // Only a screen class can be the first state; anything else is refused.
    c.computed(
        "initialState", [](Main& m) { return Dynamic(m.initialState); },
        [](Main& m, const Dynamic& v) {
            const ClassInfo* cls = v.asClass();
            // A refused value leaves the previous class in place.
            if (cls && cls->isSubclassOf(FlxState::staticClass())) m.initialState = cls;
            else TRACE("Main.initialState must be a screen class, not ", v);
        });
    c.field("zoom", &Main::zoom);
    c.field("framerate", &Main::framerate);
    c.field("skipSplash", &Main::skipSplash);
    c.field("startFullscreen", &Main::startFullscreen);
    c.staticField("fpsVar", &Main::fpsVar);
    c.staticMethod("main", &Main::main);
    c.method("init", &Main::init, {Dynamic()});
    c.method("setupGame", &Main::setupGame);
    c.method("fitZoom", &Main::fitZoom);
}
