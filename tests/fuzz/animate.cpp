// An Animate atlas folder: "Animation.json", a line "--- spritemap.json ---"
// and "spritemap.json" (the picture is the content set's own), turned into
// frame pictures, under smaller budgets than the game's (an instrumented
// build draws a pixel a hundred times slower).
#include "FuzzSupport.h"

#include "Paths.h"
#include "animateatlas/AtlasFrameMaker.h"
#include "animateatlas/displayobject/SpriteAnimationLibrary.h"
#include "animateatlas/displayobject/SpriteSymbol.h"
#include "flixel/graphics/FlxGraphic.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    static const bool picture = [] {
        std::filesystem::create_directories("mods/images/fuzz");
        std::filesystem::copy_file("assets/images/cutscenes/stressPico/spritemap.png", "mods/images/fuzz/spritemap.png",
                                   std::filesystem::copy_options::overwrite_existing);
        return true;
    }();
    (void)picture;
    // The budgets fit the largest real atlases; one input gets a few
    // hundredths of them, enough for every path that leaves content out.
    AtlasFrameMaker::maxPicturePixels = int64_t(1) << 20;
    AtlasFrameMaker::maxOverdraw = 2;
    animateatlas::SpriteAnimationLibrary::maxElements = int64_t(1) << 14;
    std::string_view in = fuzz::bytes(data, size);
    constexpr std::string_view mark = "\n--- spritemap.json ---\n";
    size_t cut = in.find(mark);
    fuzz::write("mods/images/fuzz/Animation.json", in.substr(0, cut));
    fuzz::write("mods/images/fuzz/spritemap.json", cut == std::string_view::npos ? "" : in.substr(cut + mark.size()));
    if (auto frames = animateatlas::AtlasFrameMaker::construct("fuzz")) frames->destroy();
    return 0;
}
