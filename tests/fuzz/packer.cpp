// A sprite-sheet packer text description, cut from a picture and shown by a sprite.
#include "FuzzSupport.h"

#include "flixel/FlxSprite.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

// Parses the input as a packer description over a blank 256 by 256 sheet, then steps a sprite
// through at most the first eight frames. A null atlas ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    // Static, so one sheet serves every run in the process.
    static Ref<FlxGraphic> sheet = make<FlxGraphic>("sheet", make<openfl::BitmapData>(256, 256));
    auto atlas = FlxAtlasFrames::fromSpriteSheetPacker(Dynamic(sheet), std::string(fuzz::bytes(data, size)),
                                                       FlxAtlasFrames::Description::Text);
    if (!atlas) return 0;
    auto sprite = make<FlxSprite>();
    sprite->set_frames(atlas);
    for (int i = 0; i < atlas->numFrames() && i < 8; ++i) {
        sprite->set_frame(atlas->getByIndex(i));
        sprite->updateHitbox();
        sprite->setGraphicSize(sprite->frameWidth * 2);
    }
    return 0;
}
