// A Sparrow XML atlas description, cut from a picture and played by a sprite.
#include "FuzzSupport.h"

#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

// Parses the input as a Sparrow description over a shared blank sheet, then adds and plays an
// animation for at most the first eight frames. A null atlas ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    static Ref<FlxGraphic> sheet = make<FlxGraphic>("sheet", make<openfl::BitmapData>(256, 256));
    auto atlas = FlxAtlasFrames::fromSparrow(Dynamic(sheet), std::string(fuzz::bytes(data, size)),
                                             FlxAtlasFrames::Description::Text);
    if (!atlas) return 0;
    auto sprite = make<FlxSprite>();
    sprite->set_frames(atlas);
    for (int i = 0; i < atlas->numFrames() && i < 8; ++i) {
        std::string name = atlas->getByIndex(i)->name;
        // Half the name serves as the prefix: "idle0000" gives "idle", which can also match its
        // sibling frames.
        sprite->animation->addByPrefix(name, name.substr(0, name.size() / 2), 24, true);
        sprite->animation->play(name, true);
        sprite->update(0.1);
        sprite->updateHitbox();
    }
    return 0;
}
