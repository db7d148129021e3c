// A dialogue file (data/<song>/dialogue.json) read and played through the
// JSON dialogue box, line by line with ENTER presses, to its close.
#include "FuzzSupport.h"

#include "DialogueBoxKinet.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    fuzz::startGame();
    fuzz::write("mods/data/fuzz/dialogue.json", fuzz::bytes(data, size));
    try {
        Dynamic file = DialogueBoxKinet::parseDialogue("mods/data/fuzz/dialogue.json");
        Dynamic lines = file.get("dialogue");
        if (!lines.isArray() || lines.length() == 0) return 0;  // the play state shows no box
        auto box = make<DialogueBoxKinet>(file);
        int finished = 0;
        box->finishThing = [&finished] { ++finished; };
        FlxG::state->add(box);
        fuzz::stepPressingEnter(600, 5, [&] { return box->alive; });
        if (finished > 1) __builtin_trap();  // the close is reported once
        FlxG::state->remove(box, true);
        box->destroy();
    } catch (const RuntimeError&) {
    }
    return 0;
}
