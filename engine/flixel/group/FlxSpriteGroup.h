#pragma once
// A sprite that holds sprites ("flixel.group.FlxSpriteGroup", also
// "flixel.group.FlxTypedSpriteGroup"). It draws nothing itself.
//
//  - add(m): m moves by the group's position, its alpha is multiplied by the
//    group's, and it takes the group's scroll factor and cameras.
//  - Setting x or y moves every member by the difference. Setting scale,
//    scrollFactor (also through the point's fields), visible, active, cameras,
//    flips, antialiasing, color, blend or shader passes the value to every member.
//  - Alpha: a write multiplies every member's alpha by new / old, so members
//    keep their own ratios (0.00001 then 1 restores them). From an alpha of 0
//    the ratio is lost, and members then take the new alpha.
//  - width = largest (x + width) minus smallest x over all members (dead ones
//    too), likewise height; screenCenter centres the whole group.
//  - Members killed but not removed stay in `members` and are neither updated
//    nor drawn.
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"

class FlxSpriteGroup : public FlxSprite {
    REFLECT_CLASS_DECL(FlxSpriteGroup)
public:
    FlxSpriteGroup(double x = 0, double y = 0, int maxSize = 0);

    Ref<FlxTypedGroup<FlxSprite>> group;
    // The group's member list (shared with `group`).
    Array<Ref<FlxBasic>> get_members() const { return group->members; }
    int get_length() const { return group->get_length(); }

    virtual Ref<FlxSprite> add(const Ref<FlxSprite>& s);
    virtual Ref<FlxSprite> insert(int pos, const Ref<FlxSprite>& s);
    virtual Ref<FlxSprite> remove(const Ref<FlxSprite>& s, bool splice = false);
    Ref<FlxSprite> recycle(const std::function<Ref<FlxSprite>()>& factory);
    void clear() { group->clear(); }
    void forEach(const std::function<void(const Ref<FlxSprite>&)>& fn);
    void forEachAlive(const std::function<void(const Ref<FlxSprite>&)>& fn);
    Ref<FlxSprite> memberAt(int i) const { return group->memberAt(i); }

    void set_x(double v) override;
    void set_y(double v) override;
    void set_angle(double v) override;
    double get_width() override;
    double get_height() override;
    void set_width(double) override {}
    void set_height(double) override {}
    void set_alpha(double a) override;
    void set_color(FlxColor c) override;
    void set_flipX(bool v) override;
    void set_flipY(bool v) override;
    void set_antialiasing(bool v) override;
    void set_blend(BlendMode b) override;
    void set_shader(const Ref<openfl::Shader>& s) override;
    void set_visible(bool v) override;
    void set_active(bool v) override;
    void set_cameras(Array<Ref<FlxCamera>> list) override;
    // The group has no frame: these do nothing.
    void updateHitbox() override {}
    void setGraphicSize(double, double) override {}

    void update(double elapsed) override;
    void draw() override;
    void kill() override;
    void revive() override;
    void destroy() override;

    double findMinX();
    double findMaxX();
    double findMinY();
    double findMaxY();

private:
    void preAdd(FlxSprite& s);
    // Passes scale and scroll-factor changes made through the points.
    void syncPoints();
    double lastScaleX_ = 1, lastScaleY_ = 1, lastSfX_ = 1, lastSfY_ = 1;
};

template <class T>
class FlxTypedSpriteGroup : public FlxSpriteGroup {
public:
    using FlxSpriteGroup::FlxSpriteGroup;
    Ref<T> memberAtT(int i) const { return Ref<T>(static_cast<T*>(group->members->at(i).get())); }
    void forEachT(const std::function<void(const Ref<T>&)>& fn) {
        forEach([&](const Ref<FlxSprite>& s) { fn(Ref<T>(static_cast<T*>(s.get()))); });
    }
};
