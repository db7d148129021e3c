/*
 * Gives an object a motion, updates it once and compares position and velocity with worked values.
 * The first test goes through the horizontal rules in a table; the second covers rotation and
 * velocity set by name, as scripts do it.
 */
#include "core/Reflect.h"
#include "flixel/FlxObject.h"
#include "flixel/math/FlxPoint.h"

#include <gtest/gtest.h>

// One update of an object with the given motion, from x = 0 (and angle 0).
TEST(ObjectMotion, VelocityAccelerationDragAndCapsOverOneStep) {
    // x and v are the expected results. A maxV of 0 means no cap: the first case keeps its speed
    // of 120.
    struct Case {
        const char* what;
        double v0, accel, drag, maxV, dt;
        bool moves;
        double x, v;
    };
    const Case cases[] = {
        {"constant velocity", 120, 0, 0, 0, 0.5, true, 60, 120},
        {"constant acceleration moves as v0*t + a*t*t/2", 10, 100, 0, 0, 1, true, 60, 110},
        {"acceleration wins over drag", 0, 100, 1000, 0, 1, true, 50, 100},
        {"capped by maxVelocity", 0, 1000, 0, 100, 1, true, 50, 100},
        {"negative speeds are capped too", 0, -1000, 0, 100, 1, true, -50, -100},
        {"drag slows down", 100, 0, 50, 0, 1, true, 75, 50},
        {"drag stops at zero, never reverses", 100, 0, 500, 0, 1, true, 50, 0},
        {"drag on a leftward move", -100, 0, 50, 0, 1, true, -75, -50},
        {"moves off", 120, 100, 0, 0, 1, false, 0, 120},
    };
    for (const auto& c : cases) {
        auto o = make<FlxObject>(0, 0, 10, 10);
        o->velocity->x = c.v0;
        o->acceleration->x = c.accel;
        o->drag->x = c.drag;
        o->maxVelocity->x = c.maxV;
        o->moves = c.moves;
        // Position moves by the average of the old and new velocity. With drag 50, the speed falls
        // from 100 to 50 in one second, so x becomes 75.
        o->update(c.dt);
        EXPECT_NEAR(o->x, c.x, 1e-9) << c.what;
        EXPECT_NEAR(o->velocity->x, c.v, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(o->y, 0) << c.what;
    }
}

TEST(ObjectMotion, AngularMotionAndByNameVelocity) {
    auto o = make<FlxObject>();
    o->angularVelocity = 90;
    o->update(0.5);
    EXPECT_DOUBLE_EQ(o->angle, 45);
    // Scripts set velocity and acceleration through the point fields.
    Dynamic d(o);
    d.get("velocity").set("y", -300);
    d.get("acceleration").set("y", 600);
    o->update(0.5);
    // -150 from the velocity plus 75 from the acceleration gives -75, while the velocity itself
    // ends at -300 + 600 * 0.5 = 0.
    EXPECT_NEAR(o->y, -300 * 0.5 + 0.5 * 600 * 0.25, 1e-9);
    EXPECT_NEAR(o->velocity->y, 0, 1e-9);
}
