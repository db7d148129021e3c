// A running song's tempo changes, camera targets and bar colours.
#include "PlayStateFixture.h"

#include "Character.h"

#include "flixel/graphics/FlxGraphic.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/ui/FlxBar.h"
#include "openfl/display/BitmapData.h"

namespace {

// Plays charts through the fixture and checks three things PlayState works out as it runs: the
// Conductor's tempo, the point the camera follows and the colours of the health and time bars. The
// two helpers read the middle pixel of a bar's empty and filled pictures, so the bar test judges
// what was painted.
uint32_t emptyColour(const FlxBar& bar) { return bar.graphic->bitmap->getPixel32(bar.barWidth / 2, bar.barHeight / 2); }
uint32_t filledColour(const FlxBar& bar) {
    return bar.filledGraphic()->bitmap->getPixel32(bar.barWidth / 2, bar.barHeight / 2);
}

}  // namespace

// "Fresh" goes from 120 to 132 beats per minute at its tenth section.
TEST_F(PlayStateTest, TempoChangesApplyAtTheirSection) {
    setting("botplay", true);
    Ref<PlayState> play = start(chart("fresh"));
    ASSERT_TRUE(play);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 120);
    // The loop gives up after 40 seconds of play at 60 frames a second. Sections count from 0, so
    // curSection 9 is the tenth.
    for (int i = 0; i < 60 * 40 && play->curSection < 9; ++i) step();
    ASSERT_EQ(play->curSection, 9);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 132);
    // At 132 beats per minute a beat lasts about 454.5 ms and a step, a quarter of it, about 113.6
    // ms.
    EXPECT_DOUBLE_EQ(Conductor::crochet, 60.0 / 132 * 1000);
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 60.0 / 132 * 1000 / 4);
}

TEST_F(PlayStateTest, CameraAimsWithTheStageOffsets) {
    Ref<PlayState> play = start(chart("tutorial"));
    ASSERT_TRUE(play && play->singers.boyfriend && play->singers.dad);
    play->cams.boyfriendCameraOffset = newArray<double>({30, 40});
    play->cams.opponentCameraOffset = newArray<double>({-20, 10});
    play->singers.boyfriend->cameraPosition = newArray<double>({10, 5});
    play->singers.dad->cameraPosition = newArray<double>({7, -3});

    play->moveCamera(false);
    Ref<FlxPoint> mid = play->singers.boyfriend->getMidpoint();
    // The boyfriend's own x offset is subtracted while the stage's is added, so the target is the
    // midpoint x less 80. On y both are added, which gives the midpoint less 55.
    EXPECT_DOUBLE_EQ(play->cams.camFollow->x, mid->x - 100 - 10 + 30);
    EXPECT_DOUBLE_EQ(play->cams.camFollow->y, mid->y - 100 + 5 + 40);

    play->moveCamera(true);
    mid = play->singers.dad->getMidpoint();
    EXPECT_DOUBLE_EQ(play->cams.camFollow->x, mid->x + 150 + 7 - 20);
    EXPECT_DOUBLE_EQ(play->cams.camFollow->y, mid->y - 100 - 3 + 10);
}

TEST_F(PlayStateTest, BarFillsTakeTheSingersColours) {
    Ref<PlayState> play = start(chart("tutorial"));
    ASSERT_TRUE(play && play->hud.healthBar && play->hud.timeBar);
    struct Case {
        const char* name;
        std::vector<int> dad, boyfriend;
        uint32_t dadColour, boyfriendColour;
    };
    // Lists run red, green, blue: 300 clamps to 255 and -5 to 0, so {300, -5, 40} gives FF, 00,
    // 28. A fourth value such as 200 is ignored and alpha stays FF.
    const Case cases[] = {
        {"channels clamped", {300, -5, 40}, {0, 128, 255}, 0xFFFF0028u, 0xFF0080FFu},
        {"missing channels count 0", {12}, {1, 2}, 0xFF0C0000u, 0xFF010200u},
        {"an empty list is black", {}, {9, 9, 9, 200}, 0xFF000000u, 0xFF090909u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play->singers.dad->healthColorArray = newArray<int>(c.dad);
        play->singers.boyfriend->healthColorArray = newArray<int>(c.boyfriend);
        play->reloadHealthBarColors();
        EXPECT_EQ(emptyColour(*play->hud.healthBar), c.dadColour);
        EXPECT_EQ(filledColour(*play->hud.healthBar), c.boyfriendColour);
        EXPECT_EQ(emptyColour(*play->hud.timeBar), 0xFF000000u);
        EXPECT_EQ(filledColour(*play->hud.timeBar), c.dadColour);
    }
}
