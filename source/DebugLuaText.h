#pragma once
// One line of the on-screen script log: shown for five seconds, faded out
// during the sixth, then left at alpha 0 in its group until newer lines push
// it out (PlayState.addTextToDebug).
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"

class DebugLuaText : public FlxText {
    REFLECT_CLASS_DECL(DebugLuaText)
public:
    DebugLuaText(const std::string& text = "", const Ref<FlxGroup>& parentGroup = nullptr,
                 FlxColor color = FlxColor::WHITE);

    double disableTime = 6;
    // The group holding the line; let go when the line is destroyed.
    Ref<FlxGroup> parentGroup;

    void update(double elapsed) override;
    void destroy() override;
};
