// Script tweens and timers by tag (the hub's modchartTweens and modchartTimers,
// PlayState's by name, shared by every script; one tween and one timer per tag).
//
// A new tween or timer under a tag cancels the old one first, which then
// reports nothing. When a tween ends, its tag is forgotten (only while it
// still names that tween) before "onTweenCompleted" goes to every script, so a
// tween started from that event under the same tag stays registered. A timer
// sends "onTimerCompleted" (tag, loops, loops left) for every completed loop;
// on its last loop the tag is forgotten first. A timer of period 0 completes
// one loop per frame.
//
// Receptor tweens pick strumLineNotes[note mod count] (a negative note is 0);
// before the receptors exist they end the calling script function with an
// error.
#include "JivvinLuaCommon.h"

#include "StrumNote.h"

#include "StringTools.h"
#include "core/Anon.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

using namespace luacb;

// The entry is removed first, while the local reference keeps the tween alive until it has been
// cancelled and destroyed. cancel() doesn't run the completion handler, so scripts get no event.
// An unknown tag does nothing, which lets callers use this before each new tween.
void JivvinLua::cancelTween(const std::string& tag) {
    ScriptHub* h = hub();
    if (!h || !h->modchartTweens || !h->modchartTweens->exists(tag)) return;
    Ref<FlxTween> tween = h->modchartTweens->get(tag);
    h->modchartTweens->remove(tag);
    if (tween) {
        tween->cancel();
        tween->destroy();
    }
}

// Works like cancelTween() on the timer map. The two maps are separate, so a tween and a timer may
// share a tag and cancelling one leaves the other running.
void JivvinLua::cancelTimer(const std::string& tag) {
    ScriptHub* h = hub();
    if (!h || !h->modchartTimers || !h->modchartTimers->exists(tag)) return;
    Ref<FlxTimer> timer = h->modchartTimers->get(tag);
    h->modchartTimers->remove(tag);
    if (timer) {
        timer->cancel();
        timer->destroy();
    }
}

// Frees the tag, then resolves the object as pathObject() does. The old tween is cancelled even
// when the new target turns out not to exist.
Dynamic JivvinLua::tweenShit(const std::string& tag, const std::string& vars) {
    cancelTween(tag);
    auto parts = splitPath(vars);
    if (parts.size() > 1) return getVarInArray(getPropertyLoopThingWhatever(parts), parts.back());
    return getObjectDirectly(parts[0]);
}

// The table is built once, on the first call, with lower-case keys. The name is lowered and
// trimmed to match, so " QuadInOut" finds "quadinout", while "quad_in_out" finds nothing.
EaseFn JivvinLua::getFlxEaseByString(const std::string& ease) {
    static const std::unordered_map<std::string, EaseFn> eases = {
        {"backin", &FlxEase::backIn},
        {"backinout", &FlxEase::backInOut},
        {"backout", &FlxEase::backOut},
        {"bouncein", &FlxEase::bounceIn},
        {"bounceinout", &FlxEase::bounceInOut},
        {"bounceout", &FlxEase::bounceOut},
        {"circin", &FlxEase::circIn},
        {"circinout", &FlxEase::circInOut},
        {"circout", &FlxEase::circOut},
        {"cubein", &FlxEase::cubeIn},
        {"cubeinout", &FlxEase::cubeInOut},
        {"cubeout", &FlxEase::cubeOut},
        {"elasticin", &FlxEase::elasticIn},
        {"elasticinout", &FlxEase::elasticInOut},
        {"elasticout", &FlxEase::elasticOut},
        {"expoin", &FlxEase::expoIn},
        {"expoinout", &FlxEase::expoInOut},
        {"expoout", &FlxEase::expoOut},
        {"quadin", &FlxEase::quadIn},
        {"quadinout", &FlxEase::quadInOut},
        {"quadout", &FlxEase::quadOut},
        {"quartin", &FlxEase::quartIn},
        {"quartinout", &FlxEase::quartInOut},
        {"quartout", &FlxEase::quartOut},
        {"quintin", &FlxEase::quintIn},
        {"quintinout", &FlxEase::quintInOut},
        {"quintout", &FlxEase::quintOut},
        {"sinein", &FlxEase::sineIn},
        {"sineinout", &FlxEase::sineInOut},
        {"sineout", &FlxEase::sineOut},
        {"smoothstepin", &FlxEase::smoothStepIn},
        {"smoothstepinout", &FlxEase::smoothStepInOut},
        {"smoothstepout", &FlxEase::smoothStepOut},
        {"smootherstepin", &FlxEase::smootherStepIn},
        {"smootherstepinout", &FlxEase::smootherStepInOut},
        {"smootherstepout", &FlxEase::smootherStepOut},
    };
    auto it = eases.find(StringTools::trim(StringTools::toLowerCase(ease)));
    // An unknown or empty name gives linear easing without a message. "linear" itself takes this
    // way too, as it has no entry in the table.
    return it == eases.end() ? &FlxEase::linear : it->second;
}

namespace {

// The completion handler of a script tween: forget the tag while it names
// this tween, then tell every script.
TweenCallback tweenDone(std::string tag) {
    // The tag is moved into the handler, which outlives the call that made it. The hub is fetched
    // when the tween ends instead of being held while it runs.
    return [tag = std::move(tag)](const Ref<FlxTween>& tween) {
        ScriptHub* h = hub();
        if (!h) return;
        // A tween started later under the same tag fails this comparison and keeps its entry.
        if (h->modchartTweens && h->modchartTweens->get(tag) == tween) h->modchartTweens->remove(tag);
        h->callOnLuas("onTweenCompleted", newDynArray({Dynamic(tag)}));
    };
}

// Gives the script tweens of this file their easing and their completion handler. The tag passed
// here must be the one given to store(), since the handler looks its own entry up by it.
TweenOptions optionsFor(JivvinLua& lua, const std::string& tag, const std::string& ease) {
    TweenOptions o;
    o.ease = EaseFunction(lua.getFlxEaseByString(ease));
    o.onComplete = tweenDone(tag);
    return o;
}

// The tag should have been freed by cancelTween() beforehand, because set() doesn't stop a tween
// that is already there. Without a hub or map the tween still runs, but it can't be cancelled by
// tag.
void store(const std::string& tag, const Ref<FlxTween>& tween) {
    if (ScriptHub* h = hub(); h && h->modchartTweens) h->modchartTweens->set(tag, tween);
}

// A left-out target value counts as 0, so the property is tweened to 0.
Dynamic valueArg(const LuaArgs& a, size_t i) { return a.has(i) ? a[i] : Dynamic(0); }

// doTweenX and its kin: tag, path, value, duration, ease.
LuaHandler propertyTween(const char* property) {
    // The handler keeps the pointer, not a copy of the text, so property must outlive the table.
    // The string literals passed below do.
    return [property](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
        std::string tag = a.str(0), vars = a.str(1);
        Dynamic target = lua.tweenShit(tag, vars);
        // The old tween under this tag is already gone at this point, so a wrong path stops the
        // previous movement and starts no new one.
        if (target.isNull()) {
            lua.luaTrace("Couldnt find object: " + vars, false, false, FlxColor(kRed));
            return Dynamic();
        }
        // The tween takes its goals as an object with one field per property. "doTweenX" with
        // value 300 and duration 1.5 builds {x: 300} and moves the target's x there from its
        // present value in 1.5 seconds.
        auto values = make<Anon>(std::initializer_list<std::pair<std::string, Dynamic>>{{property, valueArg(a, 2)}});
        store(tag, FlxTween::tween(target, Dynamic(values), a.num(3), optionsFor(lua, tag, a.str(4))));
        return Dynamic();
    };
}

// noteTweenX and its kin: tag, receptor, value, duration, ease.
LuaHandler receptorTween(const char* property) {
    return [property](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
        std::string tag = a.str(0);
        // This comes before the receptor check, so the tag is free even when the call ends in the
        // error below.
        lua.cancelTween(tag);
        auto* group = PlaySession::currentReceptors();
        int count = group && group->members ? group->members->length() : 0;
        // Besides reporting the early call, this keeps the modulo below from dividing by zero.
        if (count == 0) throw RuntimeError("No receptors to tween yet");
        // With 8 receptors, note 9 wraps round to 1. A negative note such as -3 is raised to 0
        // first, since its remainder in C++ would be negative and no valid index.
        int note = std::max(0, a.integer(1)) % count;
        Ref<FlxBasic> receptor = group->members->at(note);
        // A group can hold empty slots; such a note starts no tween and reports nothing.
        if (!receptor) return Dynamic();
        auto values = make<Anon>(std::initializer_list<std::pair<std::string, Dynamic>>{{property, valueArg(a, 2)}});
        store(tag, FlxTween::tween(Dynamic(receptor), Dynamic(values), a.num(3), optionsFor(lua, tag, a.str(4))));
        return Dynamic();
    };
}

// Joins the sprite's alpha and its colour into one ARGB value, so a colour tween starts from the
// present look. An alpha of 0.5 gives 127.5, rounded to 128, and with a white sprite the result is
// 0x80FFFFFF. The clamp keeps alpha within one byte, and the mask drops the top byte of the
// colour. A target that isn't a sprite starts from 0.
uint32_t startColor(const Dynamic& target) {
    auto* spr = target.as<FlxSprite>();
    if (!spr) return 0;
    long a = std::lround(std::clamp(spr->alpha * 255.0, 0.0, 255.0));
    return (static_cast<uint32_t>(a) << 24) | (spr->color.value & 0x00FFFFFFu);
}

const LuaCallbackTable tweenCallbacks(
    108, {
             {"doTweenX", propertyTween("x")},
             {"doTweenY", propertyTween("y")},
             {"doTweenAngle", propertyTween("angle")},
             {"doTweenAlpha", propertyTween("alpha")},
             {"doTweenZoom", propertyTween("zoom")},
             {"doTweenColor",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  std::string tag = a.str(0), vars = a.str(1);
                  Dynamic target = lua.tweenShit(tag, vars);
                  if (target.isNull()) {
                      lua.luaTrace("Couldnt find object: " + vars, false, false, FlxColor(kRed));
                      return Dynamic();
                  }
                  FlxColor to = colorFromText(a.str(2));
                  // The start colour is read now, after tweenShit() has cancelled the old tween,
                  // so a replaced colour tween goes on from where it had got to.
                  store(tag, FlxTween::color(target, a.num(3), FlxColor(startColor(target)), to,
                                             optionsFor(lua, tag, a.str(4))));
                  return Dynamic();
              }},
             {"noteTweenX", receptorTween("x")},
             {"noteTweenY", receptorTween("y")},
             {"noteTweenAngle", receptorTween("angle")},
             {"noteTweenDirection", receptorTween("direction")},
             {"noteTweenAngle", receptorTween("angle")},
             {"noteTweenAlpha", receptorTween("alpha")},
             {"cancelTween",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  lua.cancelTween(a.str(0));
                  return Dynamic();
              }},
             {"runTimer",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  std::string tag = a.str(0);
                  // The old timer is stopped first, so it can't send further loops under the tag
                  // that the new one takes over.
                  lua.cancelTimer(tag);
                  ScriptHub* h = hub();
                  if (!h) return Dynamic();
                  auto timer = make<FlxTimer>();
                  // With the optional arguments left out, the timer runs for one second and
                  // completes one loop.
                  timer->start(
                      a.num(1, 1),
                      [tag](const Ref<FlxTimer>& t) {
                          ScriptHub* now = hub();
                          if (!now) return;
                          // finished is set on the last loop, so a timer of 3 loops sends 2, 1 and
                          // 0 as loops left and gives up its tag just before the third event. With
                          // 0 loops a timer repeats without end and keeps its tag until it is
                          // cancelled or replaced. The comparison protects a newer timer under the
                          // same tag.
                          if (t->finished && now->modchartTimers && now->modchartTimers->get(tag) == t)
                              now->modchartTimers->remove(tag);
                          now->callOnLuas("onTimerCompleted",
                                          newDynArray({Dynamic(tag), Dynamic(t->loops), Dynamic(t->loopsLeft())}));
                      },
                      a.integer(2, 1));
                  h->modchartTimers->set(tag, timer);
                  return Dynamic();
              }},
             {"cancelTimer",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  // Loops still to come are dropped without an event, so a script waiting for the
                  // last "onTimerCompleted" won't get it.
                  lua.cancelTimer(a.str(0));
                  return Dynamic();
              }},
         });

}  // namespace
