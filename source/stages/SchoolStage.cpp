// The "school" stage: scenery, the girls, the pixel death screen.
#include "stages/SchoolStage.h"

#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "GameOverSubstate.h"
#include "Paths.h"
#include "PlayState.h"
#include "stages/StageKit.h"

#include "flixel/graphics/frames/FlxAtlasFrames.h"

using namespace stagekit;

// Builds the pixel school in layers sized from one shared width, and lets the girls dance on the
// beat. The death screen's names are static members of GameOverSubstate, so they are set at the
// start of build and stay set until other code writes them. Low quality leaves out the back trees,
// petals and girls, in files and build alike.
void SchoolStage::pixelDeathScreen() {
    GameOverSubstate::deathSoundName = "snj_loss_sfx-pixel";
    GameOverSubstate::loopSoundName = "gameOver-pixel";
    GameOverSubstate::endSoundName = "gameOverEnd-pixel";
    GameOverSubstate::characterName = "bf-pixel-dead";
}

void SchoolStage::files(StageFiles& out, const StageFiles::For&) {
    bool full = !ClientPrefs::lowQuality;
    out.images = {"weeb/weebSky", "weeb/weebSchool", "weeb/weebStreet"};
    if (full) out.images.push_back("weeb/weebTreesBack");
    out.images.push_back("weeb/weebTrees");
    if (full) out.images.insert(out.images.end(), {"weeb/petals", "weeb/bgFreaks"});
}

void SchoolStage::build() {
    pixelDeathScreen();
    Ref<BGSprite> sky = pixelArt(piece("weeb/weebSky", 0, 0, 0.1, 0.1));
    game.add(sky);
    Ref<BGSprite> school = pixelArt(piece("weeb/weebSchool", -200, 0, 0.6, 0.9));
    game.add(school);
    Ref<BGSprite> street = pixelArt(piece("weeb/weebStreet", -200, 0, 0.95, 0.95));
    game.add(street);
    // Read before the sky itself is enlarged further down; taken after that, the factor of 6 would
    // apply twice. For a sky 300 pixels wide this gives 1800, the back trees get 1440 and the
    // front trees 2520.
    int treeWidth = static_cast<int>(sky->width * 6);

    if (!ClientPrefs::lowQuality) {
        Ref<BGSprite> front = pixelArt(piece("weeb/weebTreesBack", -30, 130, 0.9, 0.9));
        front->setGraphicSize(static_cast<int>(treeWidth * 0.8));
        front->updateHitbox();
        game.add(front);
    }

    auto trees = make<FlxSprite>(-580, -800);
    if (Ref<FlxAtlasFrames> f = Paths::getPackerAtlas("weeb/weebTrees")) trees->set_frames(f);
    trees->animation->add("treeLoop", CoolUtil::numberArray(19), 12);
    trees->animation->play("treeLoop");
    trees->scrollFactor->set(0.85, 0.85);
    pixelArt(trees);
    game.add(trees);

    if (!ClientPrefs::lowQuality) {
        Ref<BGSprite> petals = pixelArt(animated("weeb/petals", -200, -40, 0.85, 0.85, {"PETALS ALL"}, true));
        petals->setGraphicSize(treeWidth);
        petals->updateHitbox();
        game.add(petals);
    }

    // Resizing after the sprites were added is fine, since the play state holds the same objects;
    // the order of the add calls alone sets the layers.
    for (FlxSprite* s : std::initializer_list<FlxSprite*>{sky.get(), school.get(), street.get()})
        s->setGraphicSize(treeWidth);
    trees->setGraphicSize(static_cast<int>(treeWidth * 1.4));
    // setGraphicSize changes only the scale, so the hitbox and offset have to be brought in line
    // afterwards, or the enlarged sprites would be drawn away from their positions.
    for (FlxSprite* s : std::initializer_list<FlxSprite*>{sky.get(), school.get(), street.get(), trees.get()})
        s->updateHitbox();

    if (!ClientPrefs::lowQuality) {
        Ref<BackgroundGirls> girls = make<BackgroundGirls>(-100, 190);
        parts.bgGirls = girls;
        girls->scrollFactor->set(0.9, 0.9);
        girls->setGraphicSize(static_cast<int>(girls->width * PlaySession::daPixelZoom));
        girls->updateHitbox();
        game.add(girls);
    }
}

void SchoolStage::beatHit() {
    // The girls exist only if build ran without low quality, hence the null check beside the
    // setting.
    if (!ClientPrefs::lowQuality && parts.bgGirls) parts.bgGirls->dance();
}
