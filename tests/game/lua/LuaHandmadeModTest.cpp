// A mod written by hand as a mod author would write it (tests/data/mods/
// handmade-mod): a stage script with sprites, texts, tweens, a timer and a
// shader; a note-type script; a chart-event script; a global script with
// hscript; and a song script. It is played on bot play past its fifth
// section and what each script saw, and what it left on screen, is checked.
#include "LuaFixture.h"

#include "ModchartSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/text/FlxText.h"

#include <filesystem>

namespace {

Ref<JivvinLua> hostNamed(const Ref<PlayState>& p, const std::string& suffix) {
    for (const Ref<JivvinLua>& h : p->hub().luaArray->items)
        if (h && h->scriptName.size() >= suffix.size() &&
            h->scriptName.compare(h->scriptName.size() - suffix.size(), suffix.size(), suffix) == 0)
            return h;
    return nullptr;
}

}  // namespace

TEST_F(LuaTest, AHandmadeModPlaysAsWritten) {
    std::filesystem::copy(std::string(JIVVIN_SOURCE_DIR) + "/tests/data/mods/handmade-mod", "mods/handmade-mod",
                          std::filesystem::copy_options::recursive);
    Paths::currentModDirectory = "handmade-mod";
    setting("botplay", true);
    Ref<PlayState> p = start(Song::loadFromJson("tutorial", "tutorial"));
    ASSERT_TRUE(p);

    // Load order: global scripts, the stage, note types and chart events, the song folder.
    std::vector<std::string> names;
    for (const Ref<JivvinLua>& h : p->hub().luaArray->items) names.push_back(h->scriptName);
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "mods/handmade-mod/scripts/hud.lua", "mods/handmade-mod/stages/stage.lua",
                  "mods/handmade-mod/custom_notetypes/Ice Note.lua", "mods/handmade-mod/custom_events/Screen Flash.lua",
                  "mods/handmade-mod/data/tutorial/song.lua", "assets/data/tutorial/dialogue.lua"}));

    for (int i = 0; i < 60 * 30 && Conductor::songPosition < 12000; ++i) step();
    ASSERT_GE(Conductor::songPosition, 12000);

    // Every script runs with luaDebugMode on: any failed callback would have left a line.
    EXPECT_EQ(debugLines(), std::vector<std::string>{});

    auto report = [&](const char* script) {
        Ref<JivvinLua> h = hostNamed(p, script);
        return h ? h->call("report", newDynArray()).toString() : std::string("no host");
    };
    // The timer counted down its loops; the tweens finished in time order (the
    // receptor tween of the ice note the opponent played among them).
    EXPECT_EQ(report("stage.lua"), "3,2,1,0|skyTint,titleFade,titleRise,iceThaw2,camIn");
    // Bot play leaves the player's ice notes alone, and a note it ignores passes without a miss.
    EXPECT_EQ(report("Ice Note.lua"), "0|0");
    // Both flashes: the script's own trigger at step 16 and the chart's event;
    // the sound tag lost its dot.
    EXPECT_EQ(report("Screen Flash.lua"), "FF8800@0.25,done:flashsfx,00FFFF@0.3,done:flashsfx");
    // The hscript text came back as a string and its object is reachable by path;
    // bot play scores nothing, so the rating ran for the start and for addScore only.
    EXPECT_EQ(report("hud.lua"), "hscript|30|2|2");
    // The camera is held by the opponent's note nudges once the player's sections come.
    EXPECT_EQ(report("song.lua"), "false,false,true,true|dad,dad");

    EXPECT_EQ(p->score.songScore, 100);
    EXPECT_DOUBLE_EQ(p->cams.cameraSpeed, 1.5);
    EXPECT_DOUBLE_EQ(p->cams.defaultCamZoom, 0.95);

    EXPECT_FALSE(p->hub().modchartTexts->exists("titleCard"));
    Ref<FlxText> clock = p->hub().modchartTexts->get("clock");
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->text, "4");
    EXPECT_EQ(clock->alignment, "right");
    ASSERT_TRUE(clock->cameras && clock->cameras->length() == 1);
    EXPECT_EQ(clock->cameras->items[0], p->cams.camOther);
    Ref<FlxText> score = p->hub().modchartTexts->get("modScore");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->text, "Notes: 0");
    EXPECT_EQ(score->size, 20);

    Ref<ModchartSprite> sky(dynamic_cast<ModchartSprite*>(p->hub().modchartSprites->get("nightSky").get()));
    ASSERT_TRUE(sky);
    EXPECT_TRUE(sky->wasAdded);
    EXPECT_EQ(uint32_t(sky->color), 0xFF402060u);
    EXPECT_DOUBLE_EQ(sky->scrollFactor->x, 0.2);
    EXPECT_TRUE(sky->shader);

    Ref<ModchartSprite> cutout(dynamic_cast<ModchartSprite*>(p->hub().modchartSprites->get("cutout").get()));
    ASSERT_TRUE(cutout);
    EXPECT_TRUE(cutout->flipX);
    EXPECT_DOUBLE_EQ(cutout->scale->x, 0.5);
    ASSERT_TRUE(cutout->animOffsets->exists("cheer"));
    EXPECT_EQ(cutout->animOffsets->get("cheer")->items, (std::vector<double>{12, -8}));
    ASSERT_TRUE(cutout->animation->curAnim);
    EXPECT_EQ(cutout->animation->curAnim->name, "danceLeft");
    // In front: added after the characters.
    EXPECT_GT(p->members->indexOf(Ref<FlxBasic>(cutout)),
              p->members->indexOf(Ref<FlxBasic>(p->singers.boyfriendGroup)));
    EXPECT_LT(p->members->indexOf(Ref<FlxBasic>(sky)), p->members->indexOf(Ref<FlxBasic>(p->singers.gfGroup)));

    // The hscript tween and timer ran to their ends.
    EXPECT_TRUE(p->hub().variables->get("labelFaded").asBool());
    EXPECT_EQ(p->hub().variables->get("labelTicks").asInt(), 3);
    ASSERT_TRUE(p->cams.camHUD->filters);
    EXPECT_EQ(p->cams.camHUD->filters->length(), 1);
}
