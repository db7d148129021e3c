// A dialogue portrait file (images/dialogue/<name>.json) built into a
// portrait, its expressions played, then shown speaking in a dialogue box.
#include "FuzzSupport.h"

#include "DialogueBoxKinet.h"
#include "DialogueCharacter.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "haxe/Json.h"

// Writes the input as a portrait file, drives a DialogueCharacter built from it through several
// animations, then plays a fixed three-line dialogue using the same portrait. A RuntimeError from
// any of these steps abandons the rest of the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    fuzz::startGame();
    fuzz::write("mods/images/dialogue/fuzz.json", fuzz::bytes(data, size));
    try {
        auto c = make<DialogueCharacter>(0, 0, Dynamic("fuzz"));
        for (const char* anim : {"talk", "happy", "sad", "unknown"}) {
            c->playAnim(Dynamic(anim));
            c->update(1.0 / 24);
            c->animationIsLoop();
            c->playAnim(Dynamic(anim), true);
        }
        c->playAnim(Dynamic());
        c->reloadAnimations();
        c->destroy();

        // The fuzzed portrait speaks first and last with another between, so the box has to leave
        // it and come back; the last line also names an expression.
        Dynamic file = Json::parse(R"({"dialogue": [{"portrait": "fuzz", "text": "a"},
            {"portrait": "bf", "text": "b"}, {"portrait": "fuzz", "expression": "talk", "text": "c"}]})");
        auto box = make<DialogueBoxKinet>(file);
        box->finishThing = [] {};
        FlxG::state->add(box);
        fuzz::stepPressingEnter(300, 20, [&] { return box->alive; });
        FlxG::state->remove(box, true);
        box->destroy();
    } catch (const RuntimeError&) {
    }
    return 0;
}
