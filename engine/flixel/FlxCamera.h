#pragma once
// A view onto the world: a rectangle of the game area (x, y, width, height),
// scrolled by `scroll` and zoomed about its centre.
//
// Screen rule: an object at world (wx, wy) with scroll factor (sx, sy) appears
// in the camera at (wx - scroll.x * sx, wy - scroll.y * sy) before zoom; zoom
// then scales about the camera centre (width / 2, height / 2).
//
// Follow: each camera update moves scroll toward target.midpoint - size / 2 by
// min(1, followLerp * elapsed * 60); a lerp of at least 60 / updateFramerate
// snaps, so the default lerp of 1 tracks at once at any update rate.
// Shake: each frame the view is offset by a random amount up to intensity x
// view size on the shaken axes, for the duration. Flash: a colour overlay
// starting at the colour's alpha and fading to 0; a running flash ignores a new
// unforced one. Fade: the overlay goes from 0 to the colour (or, fading in, from
// the colour to 0), then stays until the next fade or stopFX.
// Filters: with ShaderFilters set, the camera draws into a texture, then that
// texture through each filter's shader in turn.
#include "flixel/FlxBasic.h"
#include "flixel/FlxObject.h"
#include "flixel/util/FlxColor.h"
#include "render/DrawList.h"
#include "render/Renderer.h"

#include <functional>

namespace openfl {
class BitmapData;
}

enum class FlxCameraFollowStyle : int { LOCKON, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT, SCREEN_BY_SCREEN, NO_DEAD_ZONE };
REFLECT_ENUM_DECL(FlxCameraFollowStyle)

class FlxCamera : public FlxBasic {
    REFLECT_CLASS_DECL(FlxCamera)
public:
    // Width or height 0 takes the game size.
    FlxCamera(double x = 0, double y = 0, int width = 0, int height = 0, double zoom = 0);

    // The default draw targets (shared with FlxG.cameras.defaults).
    static Array<Ref<FlxCamera>> defaultCameras;

    double x = 0, y = 0;
    int width = 0, height = 0;
    double zoom = 1;
    double angle = 0;
    double alpha = 1;
    Ref<FlxPoint> scroll = newPoint();
    FlxColor bgColor = FlxColor::BLACK;
    bool antialiasing = false;
    bool pixelPerfectRender = false;
    Ref<FlxObject> target;
    Ref<FlxPoint> targetOffset = newPoint();
    double followLerp = 1;
    FlxCameraFollowStyle style = FlxCameraFollowStyle::LOCKON;
    // ShaderFilter objects (anything else in the list is ignored).
    DynArray filters;

    void set_zoom(double z);
    void set_alpha(double a);
    void set_width(int w);
    void set_height(int h);
    void setFilters(DynArray list) { filters = std::move(list); }
    double viewWidth() const { return zoom != 0 ? width / zoom : width; }
    double viewHeight() const { return zoom != 0 ? height / zoom : height; }

    void follow(const Ref<FlxObject>& target, FlxCameraFollowStyle style = FlxCameraFollowStyle::LOCKON,
                double lerp = 1);
    void focusOn(const Ref<FlxPoint>& point);
    void snapToTarget();
    void shake(double intensity = 0.05, double duration = 0.5, std::function<void()> onComplete = {}, bool force = true,
               FlxAxes axes = FlxAxes::XY);
    void flash(FlxColor color = FlxColor::WHITE, double duration = 1, std::function<void()> onComplete = {},
               bool force = false);
    void fade(FlxColor color = FlxColor::BLACK, double duration = 1, bool fadeIn = false,
              std::function<void()> onComplete = {}, bool force = false);
    void stopFX();
    void setPosition(double nx, double ny) {
        x = nx;
        y = ny;
    }
    void setSize(int w, int h);

    void update(double elapsed) override;
    void updateFollow(double elapsed);
    void destroy() override;

    // Effect state read by the renderer.
    double shakeOffsetX() const { return shakeX_; }
    double shakeOffsetY() const { return shakeY_; }
    // Current flash and fade overlay colours (alpha 0 when none).
    FlxColor flashOverlay() const;
    FlxColor fadeOverlay() const;
    bool flashActive() const { return flashAlpha_ > 0; }
    bool fadeActive() const { return fadeActive_; }

    // Quads collected this frame.
    render::DrawList drawList;
    // This camera as the renderer draws it (placement, zoom, overlays, quads, filters).
    render::CameraView renderView() const;
    // Renders the cameras that can be seen, in order, into a game picture of FlxG's size,
    // shown in an output of the given size (the window's drawable; 0 x 0: not shown).
    static void renderCameras(render::Renderer& renderer, const std::vector<Ref<FlxCamera>>& cameras, int outputWidth,
                              int outputHeight);
    // World-space bounds of the view for culling, given a scroll factor.
    bool onScreen(double minX, double minY, double maxX, double maxY) const;

private:
    double shakeIntensity_ = 0, shakeDuration_ = 0, shakeX_ = 0, shakeY_ = 0;
    FlxAxes shakeAxes_ = FlxAxes::XY;
    std::function<void()> shakeComplete_;
    FlxColor flashColor_ = FlxColor::WHITE;
    double flashDuration_ = 0, flashAlpha_ = 0;
    std::function<void()> flashComplete_;
    FlxColor fadeColor_ = FlxColor::BLACK;
    double fadeDuration_ = 0, fadeAlpha_ = 0;
    bool fadeIn_ = false, fadeActive_ = false, fadeRunning_ = false;
    std::function<void()> fadeComplete_;
};
