#pragma once
// A drawable object: a frame of a graphic, placed, scaled, rotated and tinted.
//
// Geometry rules:
//  - loadGraphic(g): one frame of the whole image; width/height = image size.
//  - loadGraphic(g, true, fw, fh): a grid of fw x fh cells numbered row by row;
//    a frame width of 0 is the image height (square cells of a strip), a frame
//    height of 0 the frame width; both capped at the image size.
//  - makeGraphic(w, h, c): a solid rectangle. Large ones are stored as one
//    pixel stretched over the logical w x h, so width/height still read w x h.
//  - frames = collection: width/height and frameWidth/frameHeight from the first
//    frame, origin centred, animations dropped. frameWidth/frameHeight follow the
//    source size of the current frame.
//  - setGraphicSize(w, h): scale = (w / frameWidth, h / frameHeight); a side <= 0
//    copies the other side's scale; both <= 0, or w < 1 with h <= 0, do nothing.
//  - updateHitbox(): width = |scale.x| x frameWidth (likewise height); offset =
//    -(width - frameWidth) / 2 (likewise y); origin centred on the frame.
//  - centerOffsets(): offset = ((frameWidth - width) / 2, (frameHeight - height) / 2).
//
// Draw rule: the frame's area is placed at its trim offset inside the source
// box (frameWidth x frameHeight); flipX/flipY mirror it within that box; it is
// scaled and then rotated by `angle` about `origin`; the box's top-left lands at
// (x - offset.x - scroll.x * scrollFactor.x, y - offset.y - scroll.y * scrollFactor.y)
// on each camera. `color` multiplies RGB (its alpha is ignored), `alpha` is
// kept within 0..1, `antialiasing` picks linear sampling, `clipRect` (in source
// box pixels) cuts the frame. A frame whose parent graphic is not its
// collection's is drawn from its own parent (a collection may hold frames of
// several graphics; such frames must keep their graphic alive), else from
// `graphic`. A sprite without a graphic draws nothing.
#include "flixel/FlxObject.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/util/FlxColor.h"
#include "openfl/display/BlendMode.h"
#include "openfl/display/Shader.h"

class FlxAnimationController;

class FlxSprite : public FlxObject {
    REFLECT_CLASS_DECL(FlxSprite)
public:
    FlxSprite(double x = 0, double y = 0, const Dynamic& graphic = Dynamic());
    ~FlxSprite() override;

    Ref<FlxGraphic> graphic;
    Ref<FlxFramesCollection> frames;
    Ref<FlxFrame> frame;
    int frameWidth = 0, frameHeight = 0;
    Ref<FlxAnimationController> animation;
    // The current animation's name; "" without one.
    std::string curAnimName() const;
    Ref<FlxPoint> offset = newPoint();
    Ref<FlxPoint> origin = newPoint();
    Ref<FlxPoint> scale = newPoint(1, 1);
    double alpha = 1;
    FlxColor color = FlxColor::WHITE;
    bool flipX = false, flipY = false;
    bool antialiasing = false;
    BlendMode blend = BlendMode::NORMAL;
    Ref<openfl::Shader> shader;
    Ref<FlxRect> clipRect;
    // Colour offsets added after the tint (0..255), as in a colour transform.
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // Graphics. `graphic` may be an FlxGraphic, a BitmapData or a cache key /
    // file path; a null or unreadable one leaves the sprite without an image.
    virtual FlxSprite& loadGraphic(const Dynamic& graphic, bool animated = false, int frameWidth = 0,
                                   int frameHeight = 0, bool unique = false, const std::string& key = "");
    FlxSprite& makeGraphic(int width, int height, FlxColor color = FlxColor::WHITE, bool unique = false,
                           const std::string& key = "");
    FlxSprite& loadGraphicFromSprite(const Ref<FlxSprite>& other);
    virtual void set_frames(const Ref<FlxFramesCollection>& c);
    virtual void set_frame(const Ref<FlxFrame>& f);
    virtual Ref<openfl::BitmapData> get_pixels() const;
    void set_pixels(const Ref<openfl::BitmapData>& b);
    int get_numFrames() const { return frames ? frames->numFrames() : 0; }

    // Geometry.
    virtual void updateHitbox();
    void centerOffsets(bool adjustPosition = false);
    void centerOrigin();
    virtual void setGraphicSize(double width = 0, double height = 0);
    Ref<FlxPoint> getGraphicMidpoint();
    bool isOnScreen(Ref<FlxCamera> camera = nullptr);

    // Appearance setters (sprite groups pass them down).
    virtual void set_alpha(double a);
    virtual void set_color(FlxColor c);
    virtual void set_flipX(bool v) { flipX = v; }
    virtual void set_flipY(bool v) { flipY = v; }
    virtual void set_antialiasing(bool v) { antialiasing = v; }
    virtual void set_clipRect(const Ref<FlxRect>& r) { clipRect = r; }
    virtual void set_blend(BlendMode b) { blend = b; }
    virtual void set_shader(const Ref<openfl::Shader>& s) { shader = s; }

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;
    // Pushes this sprite's quad onto one camera.
    virtual void drawOn(FlxCamera& camera);
    // Called after a graphic was loaded.
    virtual void graphicLoaded() {}

protected:
    void resetHelpers();
    // The graphic a frame is drawn from (see the draw rule).
    const FlxGraphic* frameGraphic(const FlxFrame& f) const;
};
