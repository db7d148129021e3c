// A dialogue file (data/<song>/dialogue.json) read and played through the
// JSON dialogue box, line by line with ENTER presses, to its close.
#include "FuzzSupport.h"

#include "DialogueBoxKinet.h"
#include "PlayerSettings.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    static const bool game = [] {
        PlayerSettings::init();
        FlxG::game = make<FlxGame>(1280, 720, [] { return make<FlxState>(); });
        FlxG::game->step(1.0 / 60);
        return true;
    }();
    (void)game;
    fuzz::write("mods/data/fuzz/dialogue.json", fuzz::bytes(data, size));
    try {
        Dynamic file = DialogueBoxKinet::parseDialogue("mods/data/fuzz/dialogue.json");
        Dynamic lines = file.get("dialogue");
        if (!lines.isArray() || lines.length() == 0) return 0;  // the play state shows no box
        auto box = make<DialogueBoxKinet>(file);
        int finished = 0;
        box->finishThing = [&finished] { ++finished; };
        FlxG::state->add(box);
        for (int i = 0; i < 600 && box->alive; ++i) {
            bool press = i % 5 == 0;
            if (press) FlxG::keys->keyDown(FlxKey::ENTER, false);
            FlxG::game->step(1.0 / 60);
            if (press) FlxG::keys->keyUp(FlxKey::ENTER);
        }
        if (finished > 1) __builtin_trap();  // the close is reported once
        FlxG::state->remove(box, true);
        box->destroy();
    } catch (const RuntimeError&) {
    }
    return 0;
}
