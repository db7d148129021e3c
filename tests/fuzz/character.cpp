// A character file (characters/<name>.json) built into a singer that dances
// and sings for a while.
#include "FuzzSupport.h"

#include "Character.h"
#include "core/Reflect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    fuzz::write("mods/characters/fuzz.json", fuzz::bytes(data, size));
    try {
        auto c = make<Character>(0, 0, "fuzz", size % 2 == 0);
        for (const char* anim : {"idle", "singLEFT", "singDOWNmiss", "hey", "danceLeft"}) {
            c->playAnim(anim, true);
            c->update(1.0 / 60);
        }
        for (int i = 0; i < 30; ++i) {
            c->dance();
            c->update(1.0 / 24);
        }
        c->destroy();
    } catch (const RuntimeError&) {
    }
    return 0;
}
