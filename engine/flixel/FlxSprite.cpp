/*
 * Gives a box a picture: a graphic cut into frames, one of which is current, drawn as a textured
 * quad. The loading methods lead to set_frames, which drops the old animations, picks the first
 * frame and resets hit box and origin. draw chooses the cameras, and drawOn turns the current
 * frame into four corners with texture coordinates and adds them to a camera's draw list. Hit box
 * and picture are separate: scale changes only the picture until updateHitbox is called.
 */
#include "flixel/FlxSprite.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxTileFrames.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/display/Shader.h"

#include <algorithm>
#include <cmath>

std::string FlxSprite::curAnimName() const { return animation ? animation->get_name() : std::string(); }

REFLECT_CLASS(FlxSprite, FlxObject, "flixel.FlxSprite") {
    c.readOnly("graphic", &FlxSprite::graphic);
    c.prop("frames", &FlxSprite::frames, &FlxSprite::set_frames);
    c.prop("frame", &FlxSprite::frame, &FlxSprite::set_frame);
    c.field("frameWidth", &FlxSprite::frameWidth);
    c.field("frameHeight", &FlxSprite::frameHeight);
    c.getter("numFrames", &FlxSprite::get_numFrames);
    c.readOnly("animation", &FlxSprite::animation);
    c.field("offset", &FlxSprite::offset);
    c.field("origin", &FlxSprite::origin);
    c.field("scale", &FlxSprite::scale);
    c.prop("alpha", &FlxSprite::alpha, &FlxSprite::set_alpha);
    c.prop("color", &FlxSprite::color, &FlxSprite::set_color);
    c.prop("flipX", &FlxSprite::flipX, &FlxSprite::set_flipX);
    c.prop("flipY", &FlxSprite::flipY, &FlxSprite::set_flipY);
    c.prop("antialiasing", &FlxSprite::antialiasing, &FlxSprite::set_antialiasing);
    c.prop("blend", &FlxSprite::blend, &FlxSprite::set_blend);
    c.prop("shader", &FlxSprite::shader, &FlxSprite::set_shader);
    c.prop("clipRect", &FlxSprite::clipRect, &FlxSprite::set_clipRect);
    c.field("redOffset", &FlxSprite::redOffset);
    c.field("greenOffset", &FlxSprite::greenOffset);
    c.field("blueOffset", &FlxSprite::blueOffset);
    c.field("alphaOffset", &FlxSprite::alphaOffset);
    c.computed("pixels", &FlxSprite::get_pixels, &FlxSprite::set_pixels);
    // Wrapped so that the call returns the sprite as a reflected reference, which lets scripts
    // chain further calls; makeGraphic and loadGraphicFromSprite do the same.
    c.method("loadGraphic",
             [](FlxSprite& s, Dynamic g, bool animated, int fw, int fh, bool unique, std::string key) {
                 s.loadGraphic(g, animated, fw, fh, unique, key);
                 return Ref<FlxSprite>(&s);
             },
             {false, 0, 0, false, ""});
    c.scriptCheck("loadGraphic", [](const std::string& what, Object*, const Args& a) {
        BitmapFrontEnd::checkScriptGraphic(what, a[0]);
    });
    c.method("makeGraphic",
             [](FlxSprite& s, int w, int h, FlxColor col, bool unique, std::string key) {
                 s.makeGraphic(w, h, col, unique, key);
                 return Ref<FlxSprite>(&s);
             },
             {static_cast<int32_t>(FlxColor::WHITE), false, ""});
    c.method("loadGraphicFromSprite", [](FlxSprite& s, Ref<FlxSprite> o) {
        s.loadGraphicFromSprite(o);
        return Ref<FlxSprite>(&s);
    });
    c.method("updateHitbox", &FlxSprite::updateHitbox);
    c.method("centerOffsets", &FlxSprite::centerOffsets, {false});
    c.method("centerOrigin", &FlxSprite::centerOrigin);
    c.method("setGraphicSize", &FlxSprite::setGraphicSize, {0, 0});
    c.method("getGraphicMidpoint", &FlxSprite::getGraphicMidpoint);
    c.method("isOnScreen", &FlxSprite::isOnScreen, {nullptr});
    c.ctor<double, double, Dynamic>({0, 0, nullptr});
    c.newScriptCheck(
        [](const std::string& what, Object*, const Args& a) { BitmapFrontEnd::checkScriptGraphic(what, a[2]); });
}

FlxSprite::FlxSprite(double nx, double ny, const Dynamic& g) : FlxObject(nx, ny) {
    spriteParts_ = true;
    animation = make<FlxAnimationController>(this);
    if (!g.isNull()) loadGraphic(g);
}

FlxSprite::~FlxSprite() {
    // The controller is reference counted and may outlive the sprite, so its pointer back must not
    // be left dangling.
    if (animation) animation->sprite = nullptr;
}

FlxSprite& FlxSprite::loadGraphic(const Dynamic& g, bool animated, int fw, int fh, bool unique,
                                  const std::string& key) {
    auto gr = FlxG::bitmap->add(g, unique, key);
    if (!gr || !gr->bitmap) {
        // With no usable graphic the sprite ends up empty: no frame, zero size and nothing drawn.
        // The previous picture isn't kept.
        graphic = nullptr;
        set_frames(nullptr);
        return *this;
    }
    int w = gr->width(), h = gr->height();
    // Missing frame sizes are derived in this order, since the height depends on the width. An
    // animated 600 x 100 sheet without sizes gives 100 x 100 frames; with only a width of 50
    // given, the frames are 50 x 50. Sizes larger than the sheet are cut down to it.
    if (fw <= 0) fw = animated ? h : w;
    fw = std::min(fw, w);
    if (fh <= 0) fh = animated ? fw : h;
    fh = std::min(fh, h);
    graphic = gr;
    if (animated) {
        set_frames(FlxTileFrames::fromGraphic(gr, fw, fh));
    } else {
        set_frames(gr->imageFrame());
    }
    graphicLoaded();
    return *this;
}

FlxSprite& FlxSprite::makeGraphic(int w, int h, FlxColor col, bool unique, const std::string& key) {
    // Sizes below 1 are raised to 1, so the frame always has an area.
    w = std::max(w, 1);
    h = std::max(h, 1);
    auto gr = FlxG::bitmap->create(w, h, col, unique, key);
    graphic = gr;
    // The frame spans the logical size even when the bitmap is one stretched pixel.
    auto c = make<FlxFramesCollection>(gr, FlxFrameCollectionType::IMAGE);
    c->addAtlasFrame(0, 0, w, h, w, h, 0, 0, "");
    set_frames(c);
    graphicLoaded();
    return *this;
}

// Shares the other sprite's graphic and frame collection. Animations aren't carried over, and this
// sprite's own are dropped by set_frames. A null source changes nothing.
FlxSprite& FlxSprite::loadGraphicFromSprite(const Ref<FlxSprite>& other) {
    if (!other) return *this;
    graphic = other->graphic;
    set_frames(other->frames);
    return *this;
}

// The collection's parent, when set, replaces the sprite's graphic; otherwise the present graphic
// stays. Custom origins and hit boxes are lost here, while scale and offset survive, so code that
// wants its own values must set them after loading.
void FlxSprite::set_frames(const Ref<FlxFramesCollection>& c) {
    if (animation) animation->destroyAnimations();
    frames = c;
    if (c) {
        if (c->parent) graphic = c->parent;
        set_frame(c->getByIndex(0));
    } else {
        frame = nullptr;
        frameWidth = frameHeight = 0;
    }
    resetHelpers();
}

void FlxSprite::set_frame(const Ref<FlxFrame>& f) {
    frame = f;
    if (f) {
        // The size comes from the full source box, not the stored area, so frames trimmed by
        // different amounts keep the same logical size. The hit box isn't changed here, and a null
        // frame leaves the last size in place.
        frameWidth = toInt(f->sourceSize->x);
        frameHeight = toInt(f->sourceSize->y);
    }
}

void FlxSprite::resetHelpers() {
    width = frameWidth;
    height = frameHeight;
    centerOrigin();
}

// Hands out the graphic's own bitmap rather than a copy, so changes to it show on every sprite
// using that graphic.
Ref<openfl::BitmapData> FlxSprite::get_pixels() const { return graphic ? graphic->bitmap : nullptr; }

// This is a full load: frames, animations, hit box and origin are reset along with the picture.
void FlxSprite::set_pixels(const Ref<openfl::BitmapData>& b) { loadGraphic(Dynamic(b)); }

// Fits the hit box to the scaled picture. For a 100-wide frame at scale 2, width is 200 and offset
// -50: scaling around the origin at 50 moves the left edge to -50, and subtracting the offset
// brings it back to x. A negative scale still gives a positive size.
void FlxSprite::updateHitbox() {
    width = std::abs(scale->x) * frameWidth;
    height = std::abs(scale->y) * frameHeight;
    offset->set(-0.5 * (width - frameWidth), -0.5 * (height - frameHeight));
    centerOrigin();
}

// Centres the hit box on the unscaled frame: a 40-wide box on a 100-wide frame gets an offset of
// 30. With adjustPosition, x also moves by 30, so a picture that had no offset before stays where
// it was drawn.
void FlxSprite::centerOffsets(bool adjustPosition) {
    offset->set((frameWidth - width) * 0.5, (frameHeight - height) * 0.5);
    if (adjustPosition) {
        x += offset->x;
        y += offset->y;
    }
}

void FlxSprite::centerOrigin() { origin->set(frameWidth * 0.5, frameHeight * 0.5); }

void FlxSprite::setGraphicSize(double w, double h) {
    // An axis of zero or less means it follows the other one's scale. For a 100 x 200 frame, a
    // width of 50 with height 0 gives a scale of 0.5 on both axes. If neither axis is given, the
    // scale is left alone.
    if ((w <= 0 && h <= 0) || (w < 1 && h <= 0)) return;
    double sx = frameWidth > 0 ? w / frameWidth : 0;
    double sy = frameHeight > 0 ? h / frameHeight : 0;
    if (w <= 0) sx = sy;
    if (h <= 0) sy = sx;
    // A requested size can't be turned into a scale when the frame has no size on that axis, so
    // the old scale is kept.
    if ((w > 0 && frameWidth <= 0) || (h > 0 && frameHeight <= 0)) return;
    scale->set(sx, sy);
}

// Uses the unscaled frame size, unlike getMidpoint, which uses the hit box. Offset isn't taken
// into account.
Ref<FlxPoint> FlxSprite::getGraphicMidpoint() { return newPoint(x + frameWidth * 0.5, y + frameHeight * 0.5); }

// NaN needs its own case because clamp would pass it through, and the alpha test in draw wouldn't
// stop it.
void FlxSprite::set_alpha(double a) { alpha = std::isnan(a) ? 0 : std::clamp(a, 0.0, 1.0); }

// The alpha byte is forced to full, so 0x00FF8800 is stored as 0xFFFF8800; opacity belongs to
// alpha alone.
void FlxSprite::set_color(FlxColor c) { color = FlxColor(c.value | 0xFF000000u); }

void FlxSprite::update(double elapsed) {
    // Animation advances before the motion step, and it does so even when moves is off.
    if (animation) animation->update(elapsed);
    FlxObject::update(elapsed);
}

bool FlxSprite::isOnScreen(Ref<FlxCamera> camera) {
    if (!camera) camera = get_camera();
    if (!camera) return false;
    double sx = x - offset->x - camera->scroll->x * scrollFactor->x;
    double sy = y - offset->y - camera->scroll->y * scrollFactor->y;
    // A generous radius that doesn't depend on the angle, so no rotation has to be computed. For
    // an unscaled 100 x 100 frame with a centred origin it is about 141 + 71 = 212, so true can be
    // returned for a sprite slightly outside the view.
    double r = std::hypot(frameWidth * scale->x, frameHeight * scale->y) + std::hypot(origin->x, origin->y);
    return camera->onScreen(sx + origin->x - r, sy + origin->y - r, sx + origin->x + r, sy + origin->y + r);
}

const FlxGraphic* FlxSprite::frameGraphic(const FlxFrame& f) const {
    // A frame of another graphic than its (live) collection's is drawn from
    // its own; every other frame from the sprite's graphic.
    if (f.parent && frames && frames->parent && f.parent != frames->parent.get()) return f.parent;
    return graphic.get();
}

// Skips sprites with nothing to show before looking at cameras, then adds one quad for each
// visible, existing camera.
void FlxSprite::draw() {
    if (!frame || alpha <= 0) return;
    const FlxGraphic* g = frameGraphic(*frame);
    if (!g || g->destroyed || !g->bitmap) return;
    const auto& cams = drawCameras();
    if (!cams) return;
    for (auto& cam : cams->items)
        if (cam && cam->visible && cam->exists) drawOn(*cam);
}

// Needs a current frame, which draw has already checked; code that calls this directly must make
// sure of it.
void FlxSprite::drawOn(FlxCamera& cam) {
    const FlxFrame& f = *frame;
    const FlxGraphic* g = frameGraphic(f);
    auto* bmp = g ? g->bitmap.get() : nullptr;
    if (!bmp || bmp->width <= 0) return;
    // Atlas frames may be stored turned by 90 degrees, which swaps the sides: an area stored as 30
    // x 80 is displayed as 80 x 30.
    bool rotated = f.angle == FlxFrameAngle::ANGLE_NEG_90 || f.angle == FlxFrameAngle::ANGLE_90;
    double fw = f.frame->width, fh = f.frame->height;
    // Displayed size of the stored area.
    double dw = rotated ? fh : fw, dh = rotated ? fw : fh;
    double ox = f.offset->x, oy = f.offset->y;
    // Local rectangle in source-box space, and the part the clip keeps.
    double l = ox, t = oy, r = ox + dw, b = oy + dh;
    double cl = l, ct = t, cr = r, cb = b;
    // The clip is applied before flip, scale and rotation, so it moves and turns with the picture.
    // Cutting the corners here also cuts the texture coordinates, as both come from the same
    // points.
    if (clipRect) {
        cl = std::max(l, clipRect->x);
        ct = std::max(t, clipRect->y);
        cr = std::min(r, clipRect->x + clipRect->width);
        cb = std::min(b, clipRect->y + clipRect->height);
        if (cr <= cl || cb <= ct) return;
    }
    // Texture coordinates of a local point (lx, ly) in the displayed area.
    double iw = 1.0 / bmp->width, ih = 1.0 / bmp->height;
    auto uvOf = [&](double lx, double ly, float& u, float& v) {
        double px = lx - l, py = ly - t;  // 0..dw, 0..dh
        double tx, ty;
        if (f.angle == FlxFrameAngle::ANGLE_NEG_90) {
            // Stored turned clockwise: displayed (px, py) sits at (fw - py, px).
            tx = f.frame->x + fw - py;
            ty = f.frame->y + px;
        } else if (f.angle == FlxFrameAngle::ANGLE_90) {
            tx = f.frame->x + py;
            ty = f.frame->y + fh - px;
        } else {
            tx = f.frame->x + px;
            ty = f.frame->y + py;
        }
        u = static_cast<float>(tx * iw);
        v = static_cast<float>(ty * ih);
    };
    // Flips from the sprite, the frame and the running animation cancel in pairs, so two of them
    // on the same axis show the picture unflipped.
    bool fx = flipX != f.flipX, fy = flipY != f.flipY;
    if (animation && animation->curAnim) {
        if (animation->curAnim->flipX) fx = !fx;
        if (animation->curAnim->flipY) fy = !fy;
    }
    // Corners run top left, top right, bottom right, bottom left; positions and texture
    // coordinates share the index.
    double lx[4] = {cl, cr, cr, cl}, ly[4] = {ct, ct, cb, cb};
    render::Quad q;
    double sx = x - offset->x - cam.scroll->x * scrollFactor->x;
    double sy = y - offset->y - cam.scroll->y * scrollFactor->y;
    double rad = angle * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (int i = 0; i < 4; ++i) {
        uvOf(lx[i], ly[i], q.u[i], q.v[i]);
        // Mirroring is done across the whole source box, not the trimmed area: in a 100-wide
        // frame, a part from 10 to 40 lands at 90 to 60. Texture coordinates are taken from the
        // unflipped point, which is what makes the image itself turn over.
        double px = fx ? frameWidth - lx[i] : lx[i];
        double py = fy ? frameHeight - ly[i] : ly[i];
        // The order matters: scale and rotation work on coordinates relative to the origin, which
        // is added back afterwards so that this point stays fixed on screen.
        px = (px - origin->x) * scale->x;
        py = (py - origin->y) * scale->y;
        double rx = px * cs - py * sn, ry = px * sn + py * cs;
        double wx = rx + origin->x + sx, wy = ry + origin->y + sy;
        q.x[i] = static_cast<float>(wx);
        q.y[i] = static_cast<float>(wy);
        minX = std::min(minX, wx), maxX = std::max(maxX, wx), minY = std::min(minY, wy), maxY = std::max(maxY, wy);
    }
    // Tested with the real bounds of the transformed corners, so a rotated sprite is dropped only
    // when its enclosing box misses the camera.
    if (!cam.onScreen(minX, minY, maxX, maxY)) return;
    q.alpha = static_cast<float>(alpha);
    // False for plain white without offsets. Opacity isn't part of it, since alpha travels
    // separately in the quad.
    bool tinted = (color.value & 0xFFFFFF) != 0xFFFFFF || redOffset != 0 || greenOffset != 0 || blueOffset != 0 ||
                  alphaOffset != 0;
    q.mul[0] = static_cast<float>(color.redFloat());
    q.mul[1] = static_cast<float>(color.greenFloat());
    q.mul[2] = static_cast<float>(color.blueFloat());
    q.mul[3] = 1;
    q.off[0] = static_cast<float>(redOffset);
    q.off[1] = static_cast<float>(greenOffset);
    q.off[2] = static_cast<float>(blueOffset);
    q.off[3] = static_cast<float>(alphaOffset);
    // A shader marked as failed is replaced by none, so the sprite still appears without its
    // effect.
    openfl::Shader* sh = shader && !shader->failed ? shader.get() : nullptr;
    cam.drawList.add(bmp, sh, blend, antialiasing, tinted, q);
}

void FlxSprite::destroy() {
    // A repeated call does nothing. The references are released afterwards, so that the graphic
    // and frames aren't kept alive by a dead sprite; without a frame, draw returns at once.
    if (destroyed) return;
    FlxObject::destroy();
    if (animation) animation->destroy();
    frames = nullptr;
    frame = nullptr;
    graphic = nullptr;
    shader = nullptr;
    clipRect = nullptr;
}
