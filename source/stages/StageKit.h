#pragma once
// Helpers the built-in stages share: making their pieces, walking their groups.
#include "BGSprite.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/group/FlxTypedGroup.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace stagekit {

using Names = std::initializer_list<std::string>;

inline Ref<BGSprite> piece(const char* image, double x, double y, double sx = 1, double sy = 1) {
    return make<BGSprite>(Dynamic(image), x, y, sx, sy);
}

inline Ref<BGSprite> animated(const std::string& image, double x, double y, double sx, double sy, Names prefixes,
                              bool loop = false) {
    return make<BGSprite>(Dynamic(image), x, y, sx, sy, newArray<std::string>(prefixes), loop);
}

// Width times k (truncated), height in proportion, hitbox to match.
template <class S>
const Ref<S>& widthTimes(const Ref<S>& s, double k) {
    s->setGraphicSize(static_cast<int>(s->width * k));
    s->updateHitbox();
    return s;
}

template <class S>
const Ref<S>& pixelArt(const Ref<S>& s) {
    s->antialiasing = false;
    return s;
}

// Members of a group that are alive now; the stage steps may remove members
// while walking, so each living one is visited once.
template <class T>
std::vector<Ref<T>> livingMembers(const Ref<FlxTypedGroup<T>>& group) {
    std::vector<Ref<T>> out;
    if (!group) return out;
    for (const Ref<FlxBasic>& b : group->members->items)
        if (b && b->alive && b->exists) out.emplace_back(static_cast<T*>(b.get()));
    return out;
}

template <class T>
void dropMember(const Ref<FlxTypedGroup<T>>& group, const Ref<T>& member) {
    member->kill();
    group->remove(member, true);
    member->destroy();
}

inline bool animDone(const FlxSprite& s) {
    return s.animation && s.animation->curAnim && s.animation->curAnim->finished;
}

}  // namespace stagekit
