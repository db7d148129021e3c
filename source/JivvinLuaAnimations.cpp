// Sprite animations, offsets, sizing and queries, and the bar colours.
//
// The animation callbacks find script sprites (not texts) by tag, else a
// sprite member of the root by its whole name. A sprite that has never played
// starts the first animation added to it. "playAnim" sets a script sprite's
// draw offset from its animOffsets (0, 0 without an entry); on a character it
// uses the character's own playAnim and offsets.
#include "JivvinLuaCommon.h"

#include "Character.h"
#include "ModchartSprite.h"
#include "Note.h"

#include "StringTools.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/ui/FlxBar.h"
#include "openfl/display/BitmapData.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

using namespace luacb;

namespace {

// One piece of an index list: "0x" (either case) and hex digits, else a
// decimal with leading blanks and a sign; reading stops at the first
// character that does not fit, and no digits give 0.
int indexPiece(const std::string& piece) {
    // The result stays within the int range: each way of reading clamps instead of wrapping.
    // "0x1F" gives 1 * 16 + 15 = 31, and "12abc" gives 12.
    const char* s = piece.c_str();
    if (piece.size() >= 2 && piece[0] == '0' && (piece[1] == 'x' || piece[1] == 'X')) {
        long long v = 0;
        for (size_t i = 2; i < piece.size(); ++i) {
            char ch = piece[i];
            int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (d < 0) break;
            v = v * 16 + d;
            // Checked after each digit: v is at most INT_MAX before the next multiplication, so v
            // * 16 + d fits in a long long however many digits follow.
            if (v > INT_MAX) return INT_MAX;
        }
        return static_cast<int>(v);
    }
    errno = 0;
    // For text beyond its range strtol itself returns the largest or smallest long, so the two
    // clamps below also hold for very long numbers, whatever the width of long.
    long v = std::strtol(s, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The list is never empty, because a piece is pushed before the search for a further comma can end
// the loop. Blank text gives one 0, and an empty piece counts as 0 too: "3,,5" gives 3, 0, 5, and
// "3," gives 3, 0.
Array<int> indexList(const std::string& indices) {
    auto out = newArray<int>();
    std::string text = StringTools::trim(indices);
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // Without a further comma the piece runs to the end of the text. Only the ends of the
        // whole text were trimmed, so "1, 2" yields "1" and " 2"; strtol skips that leading blank.
        out->push(indexPiece(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// After adding: a sprite that shows no animation yet starts this one.
void startIfIdle(FlxSprite& spr, const std::string& name) {
    // Call it only after the animation has been added, since play looks it up by name. Later
    // additions leave the running animation alone, because curAnim is set by then.
    if (spr.animation && !spr.animation->curAnim) spr.animation->play(name, true);
}

// Turns a script's table of frame numbers into ints, in order. A value that is not a list gives an
// empty result rather than an error.
Array<int> frameList(const Dynamic& frames) {
    auto out = newArray<int>();
    if (ArrayBase* list = frames.asArray())
        for (int i = 0; i < list->length(); ++i) out->push(list->getDyn(i).asInt());
    return out;
}

// Both colours are replaced together, the empty part first and the filled part second; callers
// must keep that order. A null bar is ignored, so the callbacks may run while there is none.
void setBarColors(FlxBar* bar, FlxColor empty, FlxColor fill) {
    if (!bar) return;
    bar->createFilledBar(empty, fill);
    bar->updateBar();
}

// The reader is a plain function pointer, so the lambdas passed in cannot capture anything. A
// missing sprite reads as 0, which a script cannot tell from a real coordinate of 0.
double queryOf(const std::string& name, double (*read)(FlxSprite&)) {
    Ref<FlxSprite> spr = byPath(name);
    return spr ? read(*spr) : 0.0;
}

const LuaCallbackTable animationCallbacks(
    106, {
             {"getMidpointX",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return queryOf(a.str(0), [](FlxSprite& s) { return s.getMidpoint()->x; });
              }},
             {"getMidpointY",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return queryOf(a.str(0), [](FlxSprite& s) { return s.getMidpoint()->y; });
              }},
             {"getGraphicMidpointX",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return queryOf(a.str(0), [](FlxSprite& s) { return s.getGraphicMidpoint()->x; });
              }},
             {"getGraphicMidpointY",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return queryOf(a.str(0), [](FlxSprite& s) { return s.getGraphicMidpoint()->y; });
              }},
             {"getScreenPositionX",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  // The position is taken relative to FlxG::camera, whichever cameras the sprite
                  // itself is drawn on.
                  return queryOf(a.str(0), [](FlxSprite& s) { return s.getScreenPosition(FlxG::camera)->x; });
              }},
             {"getScreenPositionY",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return queryOf(a.str(0), [](FlxSprite& s) { return s.getScreenPosition(FlxG::camera)->y; });
              }},
             {"addAnimationByPrefix",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Ref<FlxSprite> spr = byTagOrMember(a.str(0));
                  if (!spr || !spr->animation) return Dynamic();
                  std::string name = a.str(1);
                  // Without the optional arguments the animation runs at 24 frames per second and
                  // loops.
                  spr->animation->addByPrefix(name, a.str(2), a.integer(3, 24), a.boolean(4, true));
                  startIfIdle(*spr, name);
                  return Dynamic();
              }},
             {"addAnimation",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Ref<FlxSprite> spr = byTagOrMember(a.str(0));
                  if (!spr || !spr->animation) return Dynamic();
                  std::string name = a.str(1);
                  spr->animation->add(name, frameList(a[2]), a.integer(3, 24), a.boolean(4, true));
                  startIfIdle(*spr, name);
                  return Dynamic();
              }},
             {"addAnimationByIndices",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  // The frame numbers arrive as one text here, not as a table as in
                  // "addAnimation". Looping is fixed by the callback's name, so there is no loop
                  // argument to read.
                  return JivvinLua::addAnimByIndices(a.str(0), a.str(1), a.str(2), a.str(3), a.integer(4, 24), false);
              }},
             {"addAnimationByIndicesLoop",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return JivvinLua::addAnimByIndices(a.str(0), a.str(1), a.str(2), a.str(3), a.integer(4, 24), true);
              }},
             {"playAnim",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  std::string obj = a.str(0), name = a.str(1);
                  bool force = a.boolean(2), reversed = a.boolean(3);
                  int frame = a.integer(4);
                  ScriptHub* h = hub();
                  // A script sprite is looked for first, so it hides a member of the root with the
                  // same name.
                  if (Ref<FlxSprite> spr = h ? h->getLuaObject(obj, false) : nullptr) {
                      // True means that the object was found, not that anything played: an unknown
                      // animation name also ends here, with the current animation and offset
                      // untouched.
                      if (!spr->animation || !spr->animation->exists(name)) return true;
                      spr->animation->play(name, force, reversed, frame);
                      if (auto* ms = dynamic_cast<ModchartSprite*>(spr.get())) {
                          Array<double> off = ms->animOffsets->get(name);
                          // The offset is set, not added to, and falls back to 0, 0, so nothing is
                          // left over from the animation before. After one with offset 10, -5,
                          // playing another without an entry puts the sprite back at 0, 0.
                          ms->offset->set(off ? off->at(0) : 0.0, off ? off->at(1) : 0.0);
                      }
                      return true;
                  }
                  Ref<FlxSprite> spr = JivvinLua::getInstance().get(obj).asRef<FlxSprite>();
                  if (!spr) return false;
                  if (!spr->animation || !spr->animation->exists(name)) return true;
                  if (auto* ch = dynamic_cast<Character*>(spr.get())) ch->playAnim(name, force, reversed, frame);
                  else spr->animation->play(name, force, reversed, frame);
                  return true;
              }},
             {"addOffset",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  std::string obj = a.str(0), anim = a.str(1);
                  ScriptHub* h = hub();
                  if (h && h->modchartSprites && h->modchartSprites->exists(obj)) {
                      if (auto* ms = dynamic_cast<ModchartSprite*>(h->modchartSprites->get(obj).get())) {
                          // This only stores the pair for "playAnim" to read; the sprite does not
                          // move until that animation is next played through it.
                          ms->animOffsets->set(anim, newArray<double>({a.num(2), a.num(3)}));
                          return true;
                      }
                  }
                  // Also reached when the tag belongs to a script sprite that is not a
                  // ModchartSprite. The result is false only if neither lookup finds a fitting
                  // object.
                  if (auto* ch = JivvinLua::getInstance().get(obj).as<Character>()) {
                      ch->addOffset(anim, a.num(2), a.num(3));
                      return true;
                  }
                  return false;
              }},
             {"setGraphicSize",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  std::string obj = a.str(0);
                  Ref<FlxSprite> spr = byTagOrPath(obj);
                  if (!spr) {
                      lua.luaTrace("Couldnt find object: " + obj, false, false, FlxColor(kRed));
                      return Dynamic();
                  }
                  spr->setGraphicSize(a.integer(1), a.integer(2));
                  // In Flixel updateHitbox recomputes the draw offset and origin as well as the
                  // width and height, so it replaces an offset set by "playAnim". Passing false as
                  // the fourth argument keeps the old hitbox and offset.
                  if (a.boolean(3, true)) spr->updateHitbox();
                  return Dynamic();
              }},
             {"scaleObject",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  std::string obj = a.str(0);
                  Ref<FlxSprite> spr = byTagOrPath(obj);
                  if (!spr) {
                      lua.luaTrace("Couldnt find object: " + obj, false, false, FlxColor(kRed));
                      return Dynamic();
                  }
                  // The scale is absolute: calling this twice with 2, 2 leaves the sprite at
                  // double size, not four times.
                  spr->scale->set(a.num(1), a.num(2));
                  if (a.boolean(3, true)) spr->updateHitbox();
                  return Dynamic();
              }},
             {"updateHitbox",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  std::string obj = a.str(0);
                  ScriptHub* h = hub();
                  // Texts are accepted here (the true argument), unlike in "playAnim", which
                  // passes false.
                  Ref<FlxSprite> spr = h ? h->getLuaObject(obj, true) : nullptr;
                  if (!spr) spr = JivvinLua::getInstance().get(obj).asRef<FlxSprite>();
                  if (!spr) {
                      lua.luaTrace("Couldnt find object: " + obj, false, false, FlxColor(kRed));
                      return Dynamic();
                  }
                  spr->updateHitbox();
                  return Dynamic();
              }},
             {"updateHitboxFromGroup",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Dynamic group = JivvinLua::getInstance().get(a.str(0));
                  int index = a.integer(1);
                  // A group is indexed through its members, anything else as a list itself. The
                  // index is passed on as the script gave it, with no shift from Lua's habit of
                  // counting from 1.
                  Dynamic element = group.as<FlxGroup>() ? Dynamic(group.as<FlxGroup>()->members->at(index))
                                                         : group.at(index);
                  // The method is found by name, so an element need not be an FlxSprite to be
                  // accepted.
                  Dynamic method = element.get("updateHitbox");
                  // Thrown for an element without such a method; it reaches the script as a Lua
                  // error, where the other sizing callbacks trace a message and return nil.
                  if (!method.isFunction()) throw RuntimeError("updateHitbox: no such element");
                  method.call(Args());
                  return Dynamic();
              }},
             {"isNoteChild",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  int parent = a.integer(0), child = a.integer(1);
                  ScriptHub* h = hub();
                  // Notes are found under the tag "note" plus their number, so 12 looks up
                  // "note12". A missing sprite and one that is not a Note both come back as null.
                  auto noteOf = [h](int id) -> Ref<Note> {
                      if (!h) return nullptr;
                      Ref<FlxSprite> s = h->getLuaObject("note" + std::to_string(id), false);
                      return Ref<Note>(dynamic_cast<Note*>(s.get()));
                  };
                  Ref<Note> p = noteOf(parent), c = noteOf(child);
                  // Two valid notes are answered here without a trace, even when the answer is
                  // false; the red message below is kept for IDs that name no note.
                  if (p && c) return p->tail && p->tail->contains(c);
                  lua.luaTrace(std::to_string(parent) + " or " + std::to_string(child) + " is not a valid note ID",
                               false, false, FlxColor(kRed));
                  return false;
              }},
             {"setHealthBarColors",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  setBarColors(PlaySession::currentHealthBar(), colorFromText(a.str(0)), colorFromText(a.str(1)));
                  return Dynamic();
              }},
             {"setTimeBarColors",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  // The arguments are swapped compared with the health bar: the script's first
                  // colour is the filled part and its second the empty part.
                  setBarColors(PlaySession::currentTimeBar(), colorFromText(a.str(1)), colorFromText(a.str(0)));
                  return Dynamic();
              }},
             {"objectsOverlap",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  // Looks for an FlxBasic rather than an FlxSprite, so the fallback can also name
                  // a whole group of the root.
                  auto find = [](const std::string& name) -> Ref<FlxBasic> {
                      if (ScriptHub* h = hub())
                          if (Ref<FlxSprite> s = h->getLuaObject(name, true)) return s;
                      return JivvinLua::getInstance().get(name).asRef<FlxBasic>();
                  };
                  Ref<FlxBasic> first = find(a.str(0)), second = find(a.str(1));
                  if (!first || !second) return false;
                  return FlxG::overlap(first, second);
              }},
             {"getPixelColor",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Ref<FlxSprite> spr = byPath(a.str(0));
                  if (!spr) return 0;
                  Ref<openfl::BitmapData> pixels = spr->get_pixels();
                  if (!pixels) return 0;
                  // The cast keeps the 32 bits of the ARGB colour but makes it signed, so opaque
                  // colours come out negative: 0xFFFF0000 becomes -65536. A result of 0 can mean a
                  // fully transparent pixel as well as a missing sprite or image.
                  return static_cast<int32_t>(pixels->getPixel32(a.integer(1), a.integer(2)));
              }},
         });

}  // namespace

// Serves both index callbacks, which differ only in the loop flag. True says that the sprite was
// found, not that any frame matched the prefix.
bool JivvinLua::addAnimByIndices(const std::string& obj, const std::string& name, const std::string& prefix,
                                 const std::string& indices, int framerate, bool loop) {
    Array<int> list = indexList(indices);
    Ref<FlxSprite> spr = byTagOrMember(obj);
    if (!spr || !spr->animation) return false;
    spr->animation->addByIndices(name, prefix, list, "", framerate, loop);
    // The same rule as startIfIdle; the animation controller is already known to be there.
    if (!spr->animation->curAnim) spr->animation->play(name, true);
    return true;
}
