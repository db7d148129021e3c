#pragma once
// What the callback families share: the running play state's script hub, the
// message colours, the colour-text rule and the ways a callback finds the
// object a script names. Defined in JivvinLuaSprites.cpp.
//
// Lookups (the tag lookup is ScriptHub::getLuaObject):
//   byTagOrMember  a script sprite or sprite variable by tag (no texts), else
//                  the root's member of exactly that name
//   byTagOrPath    the tag lookup with texts, else the object path
//   byPath         the object path alone (its first step is the tag lookup)
//   pathObject     the object path, any kind of value
// Each sprite lookup gives null for anything that is not a sprite.
//
// The families reach the play state through the hub and PlaySession's
// accessors, never through PlayState.h; only the game-control family
// (JivvinLuaGame.cpp), which drives the play state itself, includes it.
#include "JivvinLua.h"
#include "PlaySession.h"
#include "play/ScriptHub.h"

#include <string>
#include <string_view>

class FlxSprite;

namespace luacb {

inline constexpr uint32_t kRed = 0xFFFF0000u;
inline constexpr uint32_t kGreen = 0xFF008000u;

// The running play state's scripts, or null.
inline ScriptHub* hub() { return PlaySession::scripts(); }

// "0x..." as it stands, anything else with "0xff" in front; the hex digits
// after "0x" up to the first other character (none: 0), capped at 0xFFFFFFFF.
FlxColor colorFromText(std::string_view text);

// Every "." taken out (the creation callbacks' tags).
std::string withoutDots(std::string_view tag);

Dynamic pathObject(const std::string& name);
Ref<FlxSprite> byTagOrMember(const std::string& name);
Ref<FlxSprite> byTagOrPath(const std::string& name);
Ref<FlxSprite> byPath(const std::string& name);

}  // namespace luacb
