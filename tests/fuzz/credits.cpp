// A mod's credits file (mods/<mod>/data/credits.txt, or the mods root's)
// read into the credits screen, whose cursor then walks the rows: colours,
// links, descriptions and icons of whatever the lines hold.
#include "FuzzSupport.h"

#include "CreditsState.h"
#include "core/Reflect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    static bool folders = false;
    if (!folders) {
        folders = true;
        fuzz::write("mods/fuzzmod/pack.json", "{}");
        fuzz::write("modsList.txt", "fuzzmod|1\nother|0\n");
    }
    bool root = size % 2 == 1;
    fuzz::write("mods/fuzzmod/data/credits.txt", root ? std::string_view() : fuzz::bytes(data, size));
    fuzz::write("mods/data/credits.txt", root ? fuzz::bytes(data, size) : std::string_view());
    try {
        auto credits = make<CreditsState>();
        credits->create();
        for (int change : {1, -1, 3, -3, 8, 100, -100, 0}) {
            credits->changeSelection(change);
            credits->getCurrentBGColor();
            int row = credits->curSelected;
            if (row >= 0 && row < credits->creditsStuff->length() && credits->creditsStuff->at(row)->length() > 3)
                CreditsState::linkToOpen(credits->creditsStuff->at(row)->at(3));
            credits->update(1.0 / 60);
        }
        credits->destroy();
    } catch (const RuntimeError&) {
    }
    return 0;
}
