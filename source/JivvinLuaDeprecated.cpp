// Older callback names kept for older scripts. Each reports a deprecation
// line naming its replacement (shown while luaDebugMode and
// luaDeprecatedWarnings are both true); the sprite ones find their tag in the
// hub's modchartSprites only.
#include "JivvinLuaCommon.h"

#include "Character.h"
#include "ModchartSprite.h"

#include "StringTools.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

using namespace luacb;

namespace {

// The text in `end` follows the word "instead", so passing "." gives "musicFadeIn is deprecated!
// Use soundFadeIn instead.".
void deprecated(JivvinLua& lua, const std::string& name, const std::string& replacement, const char* end = "") {
    lua.luaTrace(name + " is deprecated! Use " + replacement + " instead" + end, false, true);
}

// Searches modchartSprites alone, with no fallback to members of the play state. The result is
// null when no hub is running, the map is missing or the tag is unknown, so every caller tests it
// before use.
Ref<FlxSprite> registeredSprite(const std::string& tag) {
    ScriptHub* h = hub();
    if (!h || !h->modchartSprites) return nullptr;
    const Ref<ModchartSprite>* s = h->modchartSprites->find(tag);
    return s ? Ref<FlxSprite>(*s) : nullptr;
}

// The member path walked from a registered sprite, piece by piece by name.
Dynamic walk(const Dynamic& from, const std::vector<std::string_view>& parts, size_t count) {
    // Stops at the first null step, so a null result does not tell which piece failed. A count of
    // 0 gives back `from` itself, which is what the setter needs for a path of one piece.
    Dynamic obj = from;
    for (size_t i = 0; i < count && !obj.isNull(); ++i) obj = obj.get(parts[i]);
    return obj;
}

// Order 118 puts this family after the game callbacks at 117, so a name used in both would end up
// with the handler from here.
const LuaCallbackTable deprecatedCallbacks(
    118, {
             {"objectPlayAnimation",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  deprecated(lua, "objectPlayAnimation", "playAnim");
                  std::string obj = a.str(0), name = a.str(1);
                  bool forced = a.boolean(2);
                  int frame = a.integer(3);
                  ScriptHub* h = hub();
                  // Unlike the sprite callbacks below, this one asks the hub's getLuaObject first
                  // and then falls back to a field of that name on the current instance, so it can
                  // also animate objects that no script created.
                  Ref<FlxSprite> spr = h ? h->getLuaObject(obj, false) : nullptr;
                  if (!spr) spr = JivvinLua::getInstance().get(obj).asRef<FlxSprite>();
                  if (!spr || !spr->animation) return false;
                  // The fixed false is the reversed flag, so playback is asked for in forward
                  // direction; `frame` is the starting frame, 0 when the script gives none.
                  spr->animation->play(name, forced, false, frame);
                  return true;
              }},
             {"characterPlayAnim",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  deprecated(lua, "characterPlayAnim", "playAnim");
                  using Singer = PlaySession::Singer;
                  std::string role = StringTools::toLowerCase(a.str(0));
                  // "opponent" is not among the accepted names here: it falls through to Player,
                  // like any other unknown text. "DAD" works because the role was lower-cased
                  // first.
                  Singer who = role == "dad"                          ? Singer::Opponent
                               : role == "gf" || role == "girlfriend" ? Singer::Girlfriend
                                                                      : Singer::Player;
                  Character* c = PlaySession::currentSinger(who);
                  std::string anim = a.str(1);
                  // The offset table doubles as the list of known animations: a name without an
                  // entry there is skipped without a message.
                  if (c && c->animOffsets && c->animOffsets->exists(anim)) c->playAnim(anim, a.boolean(2));
                  return Dynamic();
              }},
             {"luaSpriteMakeGraphic",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  deprecated(lua, "luaSpriteMakeGraphic", "makeGraphic");
                  // A colour without "0x" gets an opaque alpha in front: "FF0000" is read as
                  // 0xFFFF0000. A missing width or height reads as 0.
                  if (Ref<FlxSprite> spr = registeredSprite(a.str(0)))
                      spr->makeGraphic(a.integer(1), a.integer(2), colorFromText(a.str(3)));
                  return Dynamic();
              }},
             {"luaSpriteAddAnimationByPrefix",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  deprecated(lua, "luaSpriteAddAnimationByPrefix", "addAnimationByPrefix");
                  Ref<FlxSprite> spr = registeredSprite(a.str(0));
                  if (!spr || !spr->animation) return Dynamic();
                  std::string name = a.str(1);
                  // Without the optional arguments the animation runs at 24 frames a second and
                  // loops.
                  spr->animation->addByPrefix(name, a.str(2), a.integer(3, 24), a.boolean(4, true));
                  // The first animation added starts at once, so the sprite is not left without
                  // one; when an animation is already current, adding another does not interrupt
                  // it.
                  if (!spr->animation->curAnim) spr->animation->play(name, true);
                  return Dynamic();
              }},
             {"luaSpriteAddAnimationByIndices",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  deprecated(lua, "luaSpriteAddAnimationByIndices", "addAnimationByIndices");
                  std::string tag = a.str(0);
                  // The lookup only decides whether to go on, which keeps this callback to
                  // registered sprites; the helper is handed the tag rather than the sprite found
                  // here.
                  if (registeredSprite(tag))
                      JivvinLua::addAnimByIndices(tag, a.str(1), a.str(2), a.str(3), a.integer(4, 24), false);
                  return Dynamic();
              }},
             {"luaSpritePlayAnimation",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  deprecated(lua, "luaSpritePlayAnimation", "playAnim");
                  if (Ref<FlxSprite> spr = registeredSprite(a.str(0)); spr && spr->animation)
                      spr->animation->play(a.str(1), a.boolean(2));
                  return Dynamic();
              }},
             {"setLuaSpriteCamera",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  deprecated(lua, "setLuaSpriteCamera", "setObjectCamera");
                  std::string tag = a.str(0);
                  Ref<FlxSprite> spr = registeredSprite(tag);
                  Ref<FlxCamera> cam = lua.cameraFromString(a.str(1));
                  if (spr && cam) {
                      // Replaces the sprite's whole camera list with a new one holding just this
                      // camera, so it is no longer drawn on the cameras it had before.
                      spr->set_cameras(newArray<Ref<FlxCamera>>({cam}));
                      return true;
                  }
                  lua.luaTrace("Lua sprite with tag: " + tag + " doesn't exist!");
                  return false;
              }},
             {"setLuaSpriteScrollFactor",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  deprecated(lua, "setLuaSpriteScrollFactor", "setScrollFactor");
                  Ref<FlxSprite> spr = registeredSprite(a.str(0));
                  if (!spr) return false;
                  // A missing factor reads as 0, not 1: a call with only 1 for x sets (1, 0), and
                  // the sprite then stays fixed vertically while the camera scrolls.
                  spr->scrollFactor->set(a.num(1), a.num(2));
                  return true;
              }},
             {"scaleLuaSprite",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  deprecated(lua, "scaleLuaSprite", "scaleObject");
                  Ref<FlxSprite> spr = registeredSprite(a.str(0));
                  if (!spr) return false;
                  spr->scale->set(a.num(1), a.num(2));
                  // Changing the scale does not resize the hitbox by itself. With this call a
                  // frame 100 pixels wide at scale 0.5 gets a hitbox 50 wide.
                  spr->updateHitbox();
                  return true;
              }},
             {"getPropertyLuaSprite",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  deprecated(lua, "getPropertyLuaSprite", "getProperty");
                  Ref<FlxSprite> spr = registeredSprite(a.str(0));
                  if (!spr) return Dynamic();
                  // The pieces are string views into this text, so it must stay a named local that
                  // outlives them; splitting the temporary from a.str(1) would leave them
                  // dangling.
                  std::string path = a.str(1);
                  auto parts = JivvinLua::splitPath(path);
                  return walk(Dynamic(spr), parts, parts.size());
              }},
             {"setPropertyLuaSprite",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  deprecated(lua, "setPropertyLuaSprite", "setProperty");
                  std::string tag = a.str(0);
                  Ref<FlxSprite> spr = registeredSprite(tag);
                  if (!spr) {
                      lua.luaTrace("Lua sprite with tag: " + tag + " doesn't exist!");
                      return false;
                  }
                  std::string path = a.str(1);
                  auto parts = JivvinLua::splitPath(path);
                  // Walks all pieces but the last, which names the field to write: for "scale.x"
                  // the target is the sprite's scale and "x" is set on it. This relies on
                  // splitPath giving at least one piece, since the size is unsigned and back()
                  // needs an element.
                  Dynamic target = walk(Dynamic(spr), parts, parts.size() - 1);
                  if (!target.isNull()) target.set(parts.back(), a[2], Access::Property);
                  // True means the sprite was found. It is also returned when a step of the path
                  // was null and nothing was written.
                  return true;
              }},
             {"musicFadeIn",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  // Duration, start volume, end volume: musicFadeIn(2) fades from 0 to 1 over two
                  // seconds. With no current music the fade is skipped, but the deprecation line
                  // is still traced.
                  if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->fadeIn(a.num(0), a.num(1, 0), a.num(2, 1));
                  deprecated(lua, "musicFadeIn", "soundFadeIn", ".");
                  return Dynamic();
              }},
             {"musicFadeOut",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  // Takes a duration and a target volume, which is silence when not given.
                  if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->fadeOut(a.num(0), a.num(1, 0));
                  deprecated(lua, "musicFadeOut", "soundFadeOut", ".");
                  return Dynamic();
              }},
         });

}  // namespace
