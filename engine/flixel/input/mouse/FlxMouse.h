#pragma once
// The mouse ("flixel.input.mouse.FlxMouse", FlxG.mouse).
//
// Coordinates: SDL gives window pixels; the window transform (game =
// (window - offset) / scale) turns them into game pixels (gameX, gameY). By
// default it follows the window's letterbox fit (the game scaled by
// min(window / game size) and centred), taken from the window the events come
// from; setWindowTransform fixes it instead (tests), useWindowFit goes back. A camera occupies
// (cam.x, cam.y, width, height) of the game area and zooms about its centre,
// so its screen position is ((gameX - cam.x) - width / 2) / zoom + width / 2
// (likewise y), and its world position adds cam.scroll. x / y are the world
// position and screenX / screenY the screen position on FlxG.camera.
//
// Buttons (left, middle, right) have the per-tick states of keys; `wheel` is
// this tick's wheel movement in notches, above 0 when turned up; justMoved is
// true when the game position changed since the last tick. Clicks are never
// consumed. overlaps tests the screen position against an object's screen
// box (its position moved by the camera scroll times its scroll factor); for
// a group (anything with `members`), any member.
#include "core/Dynamic.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/input/InputButton.h"

class FlxCamera;
class FlxBasic;

class FlxMouse : public Object {
    REFLECT_CLASS_DECL(FlxMouse)
public:
    enum Button { LEFT = 0, MIDDLE = 1, RIGHT = 2 };

    bool enabled = true;
    bool visible = true;
    // Position in game pixels, and on FlxG.camera.
    double gameX = 0, gameY = 0;
    double x = 0, y = 0;
    double screenX = 0, screenY = 0;
    int wheel = 0;
    bool justMoved = false;

    bool set_visible(bool v);
    bool get_pressed() const { return check(LEFT, FlxInputState::PRESSED); }
    bool get_justPressed() const { return check(LEFT, FlxInputState::JUST_PRESSED); }
    bool get_justReleased() const { return check(LEFT, FlxInputState::JUST_RELEASED); }
    bool get_pressedMiddle() const { return check(MIDDLE, FlxInputState::PRESSED); }
    bool get_justPressedMiddle() const { return check(MIDDLE, FlxInputState::JUST_PRESSED); }
    bool get_justReleasedMiddle() const { return check(MIDDLE, FlxInputState::JUST_RELEASED); }
    bool get_pressedRight() const { return check(RIGHT, FlxInputState::PRESSED); }
    bool get_justPressedRight() const { return check(RIGHT, FlxInputState::JUST_PRESSED); }
    bool get_justReleasedRight() const { return check(RIGHT, FlxInputState::JUST_RELEASED); }
    bool check(int button, int status) const;

    // Null camera: FlxG.camera.
    Ref<FlxPoint> getScreenPosition(const Ref<FlxCamera>& camera = nullptr) const;
    Ref<FlxPoint> getWorldPosition(const Ref<FlxCamera>& camera = nullptr) const;
    Ref<FlxPoint> getPosition() const { return newPoint(x, y); }
    bool overlaps(const Dynamic& objectOrGroup, const Ref<FlxCamera>& camera = nullptr) const;
    void reset();

    // Window pixels -> game pixels: game = (window - offset) / scale.
    static void setWindowTransform(double scaleX, double scaleY, double offsetX, double offsetY);
    static void useWindowFit();
    // The fit for a window of this size (ignored while a fixed transform is set).
    static void fitWindow(int windowWidth, int windowHeight);

    // Driven by the frame hooks (and injected input).
    void onMove(double windowX, double windowY);
    void onButton(int button, bool down);
    void onWheel(int notches);
    void update();

private:
    bool overlapsOne(FlxBasic* basic, const Ref<FlxCamera>& camera, int depth) const;
    void applyCursor();
    int appliedVisible_ = -1;
    InputButton buttons_[3];
    double windowX_ = 0, windowY_ = 0;
    double lastGameX_ = 0, lastGameY_ = 0;
    int wheelAccum_ = 0;
};
