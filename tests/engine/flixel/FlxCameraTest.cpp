/*
 * Steps cameras by hand with chosen times and compares scroll, overlays, shake and the camera
 * lists with worked values. The expected numbers rest on a 1280 by 720 view, so half a view is 640
 * by 360. Update rate and camera list are global in FlxG, so tests that change them set them back
 * before they end.
 */
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"

#include <gtest/gtest.h>

namespace {

TEST(Camera, FollowLockOnCentresTheTargetMidpoint) {
    auto cam = make<FlxCamera>();
    auto target = make<FlxObject>(1000, 500, 2, 2);
    cam->follow(target, FlxCameraFollowStyle::LOCKON, 1);
    cam->update(1.0 / 60);
    // The midpoint is 1000 + 2 / 2 = 1001, and subtracting half the view width puts it in the
    // centre.
    EXPECT_DOUBLE_EQ(cam->scroll->x, 1001 - 640);
    EXPECT_DOUBLE_EQ(cam->scroll->y, 501 - 360);
    // A small lerp eases toward the target.
    cam->followLerp = 0.1;
    target->x += 100;
    cam->update(1.0 / 60);
    // The goal has moved from 361 to 461; a lerp of 0.1 at 60 updates per second covers a tenth of
    // that gap.
    EXPECT_NEAR(cam->scroll->x, 361 + 10, 1e-9);
    // Lerp 1 snaps at 240 updates per second too.
    FlxG::set_updateFramerate(240);
    cam->followLerp = 1;
    target->x += 100;
    cam->update(1.0 / 240);
    EXPECT_DOUBLE_EQ(cam->scroll->x, target->x + 1 - 640);
    FlxG::set_updateFramerate(60);
    cam->focusOn(newPoint(0, 0));
    EXPECT_DOUBLE_EQ(cam->scroll->x, -640);
}

TEST(Camera, FlashAndFadeOverlaysOverTime) {
    auto cam = make<FlxCamera>();
    int flashes = 0, fades = 0;
    cam->flash(0x80FFFFFFu, 1, [&] { ++flashes; });
    EXPECT_EQ(cam->flashOverlay().alpha(), 0x80);
    cam->update(0.5);
    // Half of the 1-second flash is over, so half of the starting alpha 0x80 is left.
    EXPECT_EQ(cam->flashOverlay().alpha(), 0x40);
    cam->flash(FlxColor::RED, 1);  // unforced while running: ignored
    EXPECT_EQ(cam->flashOverlay().red(), 0xFF);
    EXPECT_EQ(cam->flashOverlay().green(), 0xFF);
    // Brings the total to 1.1 seconds, past the end. The callback count of 1 also shows that the
    // ignored red flash did not restart it.
    cam->update(0.6);
    EXPECT_EQ(cam->flashOverlay().alpha(), 0);
    EXPECT_EQ(flashes, 1);

    cam->fade(FlxColor::BLACK, 2, false, [&] { ++fades; });
    cam->update(1);
    EXPECT_NEAR(cam->fadeOverlay().alpha(), 127, 1);
    cam->update(1.5);
    EXPECT_EQ(cam->fadeOverlay().alpha(), 255);  // stays covered
    EXPECT_EQ(fades, 1);
    // The third argument turns the direction round, from covered to clear, and the last one forces
    // the start over the finished fade that still covers the view.
    cam->fade(FlxColor::BLACK, 1, true, nullptr, true);
    cam->update(0.5);
    EXPECT_NEAR(cam->fadeOverlay().alpha(), 127, 1);
    cam->update(0.6);
    EXPECT_FALSE(cam->fadeActive());
}

TEST(Camera, ShakeOffsetsWithinIntensityForItsDuration) {
    auto cam = make<FlxCamera>();
    bool done = false;
    cam->shake(0.01, 0.2, [&] { done = true; });
    for (int i = 0; i < 10; ++i) {
        cam->update(0.01);
        // The intensity is a share of the view: 0.01 allows 12.8 pixels across and 7.2 down.
        EXPECT_LE(std::abs(cam->shakeOffsetX()), 0.01 * 1280 + 1e-9);
        EXPECT_LE(std::abs(cam->shakeOffsetY()), 0.01 * 720 + 1e-9);
    }
    // The ten steps used 0.1 of the 0.2 seconds, so this one runs past the end.
    cam->update(0.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(cam->shakeOffsetX(), 0);
}

TEST(Camera, ListOrderAndDefaultDrawTargets) {
    FlxG::cameras->reset();
    auto game = FlxG::camera;
    auto hud = make<FlxCamera>(), other = make<FlxCamera>();
    hud->bgColor = 0;
    FlxG::cameras->add(hud, false);
    FlxG::cameras->add(other, false);
    EXPECT_EQ(FlxG::cameras->list->at(2), other);
    // Adding with false puts a camera in the list without making it a default draw target, so only
    // the game camera is one.
    EXPECT_EQ(FlxCamera::defaultCameras->length(), 1);
    FlxG::cameras->setDefaultDrawTarget(other, true);
    FlxG::cameras->setDefaultDrawTarget(hud, true);
    // other became a target before hud, yet hud comes first, as it does in the camera list.
    EXPECT_EQ(FlxCamera::defaultCameras->at(1), hud);  // kept in list order
    FlxG::cameras->remove(hud);
    EXPECT_EQ(FlxCamera::defaultCameras->length(), 2);
    Dynamic d(game);
    d.set("zoom", 0.5);
    // Zooming out to 0.5 shows twice the width: 1280 / 0.5 = 2560.
    EXPECT_DOUBLE_EQ(game->viewWidth(), 2560);
    FlxG::cameras->reset();
}

}  // namespace
