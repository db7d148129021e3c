// The base characters through the game's own Character: poses played as special
// animations end, and the character goes back to its dance.
#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "PlayState.h"
#include "SessionReset.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/utils/Assets.h"

#include <gtest/gtest.h>

#include <string>

TEST(ContentCharacters, SpecialPosesEndAndTheDanceComesBack) {
    Ref<BitmapFrontEnd> savedBitmap = FlxG::bitmap;
    FlxG::bitmap = make<BitmapFrontEnd>();
    // the manifests are read on first use: read them here, from the project root
    openfl::Assets::setRoot("./");
    gametest::resetPlaySession();
    Conductor::changeBPM(120);
    struct Case {
        const char* character;
        const char* anim;
    };
    // the train stage's girlfriend (the plain one) and the car's both let their hair fall
    // back; the player ends a hurt note and the catch of the girlfriend
    const Case cases[] = {{"gf", "hairFall"}, {"gf-car", "hairFall"}, {"bf", "hurt"}, {"bf", "bfCatch"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " " + c.anim);
        bool player = std::string(c.character) == "bf";
        Ref<Character> ch = player ? Ref<Character>(make<Boyfriend>(0, 0, c.character))
                                   : make<Character>(0, 0, c.character);
        ASSERT_EQ(ch->curCharacter, c.character);
        ASSERT_TRUE(ch->animation->exists(c.anim));
        ch->playAnim(c.anim, true);
        ch->specialAnim = true;
        for (int i = 0; i < 240 && ch->specialAnim; ++i) ch->update(1.0 / 60);
        EXPECT_FALSE(ch->specialAnim);
        std::string now = ch->animation->get_name();
        EXPECT_TRUE(now == "idle" || now == "danceLeft" || now == "danceRight") << now;
    }
    FlxG::bitmap = savedBitmap;
    openfl::Assets::setRoot("./");
}
