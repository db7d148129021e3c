// A dialogue portrait file (images/dialogue/<name>.json) built into a
// portrait, its expressions played, then shown speaking in a dialogue box.
#include "FuzzSupport.h"

#include "DialogueBoxKinet.h"
#include "DialogueCharacter.h"
#include "PlayerSettings.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "haxe/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    static const bool game = [] {
        PlayerSettings::init();
        FlxG::game = make<FlxGame>(1280, 720, [] { return make<FlxState>(); });
        FlxG::game->step(1.0 / 60);
        return true;
    }();
    (void)game;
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

        Dynamic file = Json::parse(R"({"dialogue": [{"portrait": "fuzz", "text": "a"},
            {"portrait": "bf", "text": "b"}, {"portrait": "fuzz", "expression": "talk", "text": "c"}]})");
        auto box = make<DialogueBoxKinet>(file);
        box->finishThing = [] {};
        FlxG::state->add(box);
        for (int i = 0; i < 300 && box->alive; ++i) {
            bool press = i % 20 == 0;
            if (press) FlxG::keys->keyDown(FlxKey::ENTER, false);
            FlxG::game->step(1.0 / 60);
            if (press) FlxG::keys->keyUp(FlxKey::ENTER);
        }
        FlxG::state->remove(box, true);
        box->destroy();
    } catch (const RuntimeError&) {
    }
    return 0;
}
