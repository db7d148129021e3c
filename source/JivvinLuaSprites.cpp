// Script sprites: making them by tag, their images and atlas frames, putting
// them on and off the screen, cameras, scroll factors, blend modes, centring,
// the existence queries and the colour-text rule every colour callback uses.
//
// A sprite tag never holds ".": the creation callbacks take every "." out.
// The sprites live in the hub's modchartSprites (PlayState.modchartSprites by
// name), shared by every script.
// "addLuaSprite" without front puts the sprite behind the first of the
// girlfriend, player and opponent groups as the rule in addBehind() says, or
// behind the dead character while the game-over screen is open.
#include "JivvinLuaCommon.h"

#include "ClientPrefs.h"
#include "GameOverSubstate.h"
#include "ModchartSprite.h"
#include "Paths.h"
#include "animateatlas/AtlasFrameMaker.h"

#include "StringTools.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/math/FlxPoint.h"

#include <cstdint>

namespace luacb {

namespace {
// Gives 0 to 15 for a hex digit of either case ('c' is 12), or -1, which colorFromText() takes as
// the end of the number.
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
}  // namespace

// Text without a "0x" prefix gets full alpha put in front: "FF0000" is read as 0xffFF0000, opaque
// red. Prefixed text is taken as it stands, so it has to carry its own alpha: "0x80FF0000" is half
// transparent, and "0xFF0000" has alpha 0. The prefix test is case-sensitive. Empty text becomes
// "0xff", the plain value 255, whose alpha is also 0.
FlxColor colorFromText(std::string_view text) {
    std::string full = text.substr(0, 2) == "0x" ? std::string(text) : "0xff" + std::string(text);
    uint64_t value = 0;
    for (size_t i = 2; i < full.size(); ++i) {
        int d = hexDigit(full[i]);
        // Reading ends at the first character that isn't a hex digit, and the digits before it
        // count.
        if (d < 0) break;
        value = value * 16 + static_cast<uint64_t>(d);
        // The value is capped at 32 bits, so "0x1FFFFFFFF" gives 0xFFFFFFFF. Leaving the loop here
        // also means that a long string can't overflow the 64-bit sum.
        if (value > 0xFFFFFFFFull) {
            value = 0xFFFFFFFFull;
            break;
        }
    }
    return FlxColor(static_cast<uint32_t>(value));
}

// "a.b.c" becomes "abc", so tags that differ just in their dots share one key, and making the
// second replaces the first.
std::string withoutDots(std::string_view tag) {
    std::string out;
    out.reserve(tag.size());
    for (char ch : tag)
        if (ch != '.') out += ch;
    return out;
}

// A name of one part is looked up directly. With more parts, the object reached through the path
// is asked for its last part. splitPath() has to return at least one part, as parts[0] is read
// without a test.
Dynamic pathObject(const std::string& name) {
    auto parts = JivvinLua::splitPath(name);
    if (parts.size() > 1) return JivvinLua::getVarInArray(JivvinLua::getPropertyLoopThingWhatever(parts), parts.back());
    return JivvinLua::getObjectDirectly(parts[0]);
}

// Script objects win over a member of the same name. The fallback asks the current instance for
// the whole name as one field and doesn't walk a dotted path; byTagOrPath() is the variant that
// does.
Ref<FlxSprite> byTagOrMember(const std::string& name) {
    if (ScriptHub* h = hub())
        if (Ref<FlxSprite> s = h->getLuaObject(name, false)) return s;
    return JivvinLua::getInstance().get(name).asRef<FlxSprite>();
}

// The tag is tried before the path, so a script object hides a game object of the same name.
// Callers treat a null result as "not found" and report it themselves.
Ref<FlxSprite> byTagOrPath(const std::string& name) {
    if (ScriptHub* h = hub())
        if (Ref<FlxSprite> s = h->getLuaObject(name, true)) return s;
    return pathObject(name).asRef<FlxSprite>();
}

Ref<FlxSprite> byPath(const std::string& name) { return pathObject(name).asRef<FlxSprite>(); }

}  // namespace luacb

using namespace luacb;

// Frees a tag before a new sprite takes it; without this the old sprite would stay on display with
// no tag to reach it by. An unknown tag is left alone, so the creation callbacks can call this
// each time. The sprite leaves the display list before destroy(), so that the list doesn't keep a
// destroyed member.
void JivvinLua::resetSpriteTag(const std::string& tag) {
    ScriptHub* h = hub();
    if (!h || !h->modchartSprites || !h->modchartSprites->exists(tag)) return;
    Ref<FlxSprite> spr = h->modchartSprites->get(tag);
    if (spr) {
        spr->kill();
        // wasAdded belongs to ModchartSprite, hence the cast. A sprite that was made but not added
        // has no place in a display list to give up.
        auto* ms = dynamic_cast<ModchartSprite*>(spr.get());
        if (ms && ms->wasAdded)
            if (FlxState* screen = h->screen()) screen->remove(spr, true);
        spr->destroy();
    }
    // This stands outside the test above so that an entry holding null is dropped as well.
    h->modchartSprites->remove(tag);
}

// The type is compared in lower case without outer spaces, so " Packer " works like "packer". A
// type that matches none of the tests is loaded as a Sparrow atlas, which is why "sparrow" itself
// isn't tested for.
void JivvinLua::loadFrames(const Ref<FlxSprite>& spr, const std::string& image, const std::string& spriteType) {
    if (!spr) return;
    std::string kind = StringTools::trim(StringTools::toLowerCase(spriteType));
    if (kind == "pac" || kind == "packer" || kind == "packeratlas") spr->set_frames(Paths::getPackerAtlas(image));
    else if (kind == "tex" || kind == "texture" || kind == "textureatlas")
        spr->set_frames(animateatlas::AtlasFrameMaker::construct(image));
    else if (kind == "tex_noaa" || kind == "texture_noaa" || kind == "textureatlas_noaa")
        spr->set_frames(animateatlas::AtlasFrameMaker::construct(image, nullptr, true));
    else spr->set_frames(Paths::getSparrowAtlas(image));
}

// Unknown names, the empty one included, fall back to the game camera. Case is ignored but spaces
// are not: "HUD" finds the HUD camera, " hud" the game camera.
Ref<FlxCamera> JivvinLua::cameraFromString(const std::string& cam) {
    using Camera = PlaySession::Camera;
    std::string name = StringTools::toLowerCase(cam);
    if (name == "camhud" || name == "hud") return PlaySession::currentCamera(Camera::Hud);
    if (name == "camother" || name == "other") return PlaySession::currentCamera(Camera::Other);
    return PlaySession::currentCamera(Camera::Game);
}

BlendMode JivvinLua::blendModeFromString(const std::string& blend) {
    return blendModeFromName(StringTools::trim(StringTools::toLowerCase(blend)));
}

namespace {

// Where "addLuaSprite" without front puts a sprite in the play state: behind
// the girlfriend group, unless the player's group stands earlier; failing
// that, unless the opponent's does.
int behindCharacters(FlxState& screen) {
    using Singer = PlaySession::Singer;
    // Members are drawn in list order, so a lower index lies further back, and inserting at a
    // group's index puts the sprite right behind that group.
    auto at = [&screen](Singer who) { return screen.members->indexOf(PlaySession::currentSingerGroup(who)); };
    int p = at(Singer::Girlfriend);
    int bf = at(Singer::Player);
    int dad = at(Singer::Opponent);
    // The opponent is compared only when the player's group isn't ahead of the girlfriend's. With
    // girlfriend, player and opponent at 4, 6 and 2 the result is 2; at 4, 3 and 2 it is 3.
    if (bf < p) p = bf;
    else if (dad < p) p = dad;
    return p;
}

// The display list sprites and texts go to: the death screen while the player
// is dead, else the play state.
FlxGroup* rootGroup() { return JivvinLua::getInstance().as<FlxGroup>(); }

// Finds sprites made by scripts and nothing else, under the exact tag. Adding and removing go
// through here because they depend on wasAdded, which game sprites lack.
Ref<ModchartSprite> scriptSprite(const std::string& tag) {
    ScriptHub* h = hub();
    if (!h || !h->modchartSprites) return nullptr;
    const Ref<ModchartSprite>* s = h->modchartSprites->find(tag);
    return s ? *s : nullptr;
}

const LuaCallbackTable spriteCallbacks(
    105,
    {
        {"loadGraphic",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             Ref<FlxSprite> spr = byPath(a.str(0));
             std::string image = a.str(1);
             if (!spr || image.empty()) return Dynamic();
             int w = a.integer(2), h = a.integer(3);
             // One nonzero size is enough to have the image cut into frames. With both at 0 it is
             // loaded whole, as a single picture.
             spr->loadGraphic(Dynamic(Paths::image(image)), w != 0 || h != 0, w, h);
             return Dynamic();
         }},
        {"loadFrames",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             Ref<FlxSprite> spr = byPath(a.str(0));
             std::string image = a.str(1);
             if (spr && !image.empty()) lua.loadFrames(spr, image, a.str(2, "sparrow"));
             return Dynamic();
         }},
        {"getColorFromHex",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic { return static_cast<int32_t>(colorFromText(a.str(0)).value); }},
        {"makeLuaSprite",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             ScriptHub* h = hub();
             if (!h) return Dynamic();
             std::string tag = withoutDots(a.str(0));
             // The reset uses the dotless tag, since that is the key the sprite will be stored
             // under.
             lua.resetSpriteTag(tag);
             auto spr = make<ModchartSprite>(a.num(2), a.num(3));
             std::string image = a.str(1);
             // An empty image name is allowed: the sprite is registered all the same, and
             // "makeGraphic" or "loadGraphic" can fill it later.
             if (!image.empty()) spr->loadGraphic(Dynamic(Paths::image(image)));
             spr->set_antialiasing(ClientPrefs::globalAntialiasing);
             // From here scripts can find the sprite by tag, but it isn't drawn until
             // "addLuaSprite" puts it in a display list.
             h->modchartSprites->set(tag, spr);
             spr->set_active(true);
             return Dynamic();
         }},
        {"makeAnimatedLuaSprite",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             ScriptHub* h = hub();
             if (!h) return Dynamic();
             std::string tag = withoutDots(a.str(0));
             lua.resetSpriteTag(tag);
             auto spr = make<ModchartSprite>(a.num(2), a.num(3));
             // Frames are loaded before the sprite is registered. Argument 4 picks the atlas type
             // and may be left out.
             lua.loadFrames(spr, a.str(1), a.str(4, "sparrow"));
             spr->set_antialiasing(ClientPrefs::globalAntialiasing);
             h->modchartSprites->set(tag, spr);
             return Dynamic();
         }},
        {"makeGraphic",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             if (Ref<FlxSprite> spr = byTagOrMember(a.str(0)))
                 spr->makeGraphic(a.integer(1), a.integer(2), colorFromText(a.str(3)));
             return Dynamic();
         }},
        {"setScrollFactor",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             std::string name = a.str(0);
             Ref<FlxObject> obj;
             // The object is held as FlxObject rather than FlxSprite, so members that aren't
             // sprites can have their scroll factor set too.
             if (ScriptHub* h = hub()) obj = h->getLuaObject(name, false);
             if (!obj) obj = JivvinLua::getInstance().get(name).asRef<FlxObject>();
             if (obj) obj->scrollFactor->set(a.num(1), a.num(2));
             return Dynamic();
         }},
        {"addLuaSprite",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             ScriptHub* h = hub();
             Ref<ModchartSprite> spr = scriptSprite(a.str(0));
             // The wasAdded test makes a second call harmless; without it the sprite would be put
             // into a list twice.
             if (!h || !spr || spr->wasAdded) return Dynamic();
             if (a.boolean(1)) {
                 // Adding at the end of the list draws the sprite over what is already there.
                 if (FlxGroup* root = rootGroup()) root->add(spr);
             } else if (h->atGameOver()) {
                 // Inserting at the character's index moves him one place on, so the sprite is
                 // drawn just behind him.
                 if (GameOverSubstate* over = GameOverSubstate::instance.get())
                     over->insert(over->members->indexOf(over->boyfriend), spr);
             } else if (FlxState* screen = h->screen()) {
                 screen->insert(behindCharacters(*screen), spr);
             }
             spr->wasAdded = true;
             return Dynamic();
         }},
        {"removeLuaSprite",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             std::string tag = a.str(0);
             Ref<ModchartSprite> spr = scriptSprite(tag);
             if (!spr) return Dynamic();
             // Destroying is the default. With false the sprite just leaves the screen: it keeps
             // its tag and can be added again.
             bool destroy = a.boolean(1, true);
             if (destroy) spr->kill();
             if (spr->wasAdded) {
                 // The true argument closes the gap in the member list instead of leaving an empty
                 // slot.
                 if (FlxGroup* root = rootGroup()) root->remove(spr, true);
                 // Clearing the flag is what lets "addLuaSprite" accept a kept sprite again.
                 spr->wasAdded = false;
             }
             if (destroy) {
                 spr->destroy();
                 // The tag is freed only along with the sprite, so that it doesn't go on naming a
                 // destroyed object.
                 if (ScriptHub* h = hub()) h->modchartSprites->remove(tag);
             }
             return Dynamic();
         }},
        {"luaSpriteExists",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             ScriptHub* h = hub();
             // A sprite counts as existing from its creation, whether or not it is on screen.
             return h && h->modchartSprites && h->modchartSprites->exists(a.str(0));
         }},
        {"luaTextExists",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             ScriptHub* h = hub();
             return h && h->modchartTexts && h->modchartTexts->exists(a.str(0));
         }},
        {"luaSoundExists",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             ScriptHub* h = hub();
             // A paused sound still counts, while one that has ended or been stopped is no longer
             // in the map.
             return h && h->modchartSounds && h->modchartSounds->exists(a.str(0));
         }},
        {"setObjectCamera",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             std::string name = a.str(0);
             Ref<FlxSprite> spr = byTagOrPath(name);
             Ref<FlxCamera> cam = lua.cameraFromString(a.str(1));
             // A missing camera ends in the same message and the same false as a missing object.
             if (spr && cam) {
                 // The new list replaces the sprite's cameras, so it is drawn by this one alone.
                 spr->set_cameras(newArray<Ref<FlxCamera>>({cam}));
                 return true;
             }
             lua.luaTrace("Object " + name + " doesn't exist!", false, false, FlxColor(kRed));
             return false;
         }},
        {"setBlendMode",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             std::string name = a.str(0);
             if (Ref<FlxSprite> spr = byTagOrPath(name)) {
                 spr->set_blend(lua.blendModeFromString(a.str(1)));
                 return true;
             }
             lua.luaTrace("Object " + name + " doesn't exist!", false, false, FlxColor(kRed));
             return false;
         }},
        {"screenCenter",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             std::string name = a.str(0);
             Ref<FlxSprite> spr = byTagOrPath(name);
             if (!spr) {
                 lua.luaTrace("Object " + name + " doesn't exist!", false, false, FlxColor(kRed));
                 return Dynamic();
             }
             // Values other than "x" and "y" centre the sprite on both axes, so a misspelt axis
             // moves it both ways.
             std::string axes = StringTools::toLowerCase(StringTools::trim(a.str(1, "xy")));
             if (axes == "x") spr->screenCenter(FlxAxes::X);
             else if (axes == "y") spr->screenCenter(FlxAxes::Y);
             else spr->screenCenter(FlxAxes::XY);
             return Dynamic();
         }},
    });

}  // namespace
