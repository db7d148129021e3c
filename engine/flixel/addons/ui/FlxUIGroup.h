#pragma once
// A sprite group of the widget kit ("flixel.addons.ui.FlxUIGroup"): a name the
// owning screen matches widgets by, and whether its widgets report to the
// screen (`broadcastToFlxUI`, true by default).
#include "flixel/group/FlxSpriteGroup.h"

#include <string>

class FlxUIGroup : public FlxSpriteGroup {
    REFLECT_CLASS_DECL(FlxUIGroup)
public:
    explicit FlxUIGroup(double x = 0, double y = 0) : FlxSpriteGroup(x, y) {}

    std::string name;
    bool broadcastToFlxUI = true;

    bool hasThis(const Ref<FlxSprite>& s) const { return group && group->contains(s); }
};
