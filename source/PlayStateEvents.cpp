// Chart events: what an event needs prepared while the chart is read, how
// early it fires, firing due events in time order, and the built-in events.
// Every event, built in or not, is then handed to the scripts as "onEvent".
#include "PlayState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "JivvinLua.h"
#include "Paths.h"
#include "PlayStateHelpers.h"
#include "Std.h"

#include "StringTools.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/tweens/misc/VarTween.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

using playstate::record;

namespace {

// A value lower-cased with white space trimmed from both ends, as the events
// compare their character words.
std::string word(const std::string& v) {
    std::string s = StringTools::trim(v);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int intOr(const std::string& v, int fallback) {
    std::optional<int32_t> n = Std::parseInt(v);
    return n ? *n : fallback;
}

double numberOr(const std::string& v, double fallback) {
    double n = Std::parseFloat(v);
    return std::isnan(n) ? fallback : n;
}

// "Change Character"'s slot: 0 the player, 1 the opponent, 2 the girlfriend.
int characterSlot(const std::string& v) {
    std::string w = word(v);
    if (w == "gf" || w == "girlfriend") return 2;
    if (w == "dad" || w == "opponent") return 1;
    return intOr(w, 0);
}

// A text that reads entirely as a number or a Boolean becomes that value.
Dynamic propertyValue(const std::string& text) {
    std::string t = StringTools::trim(text);
    if (t == "true") return Dynamic(true);
    if (t == "false") return Dynamic(false);
    if (!t.empty()) {
        char* end = nullptr;
        double n = std::strtod(t.c_str(), &end);
        if (end && *end == '\0' && std::isfinite(n) && t.find_first_of("xXpP") == std::string::npos) {
            if (n == std::trunc(n) && std::abs(n) < 2147483648.0 && t.find_first_of(".eE") == std::string::npos)
                return Dynamic(static_cast<int>(n));
            return Dynamic(n);
        }
    }
    return Dynamic(text);
}

}  // namespace

static Ref<Character> eventTarget(const PlaySingers& singers, const std::string& value);

namespace {

void heyEvent(PlayState& ps, StageBase& stage, const std::string& value1, const std::string& value2) {
    std::string w = word(value1);
    int who = (w == "bf" || w == "boyfriend" || w == "0") ? 0 : (w == "gf" || w == "girlfriend" || w == "1") ? 1 : 2;
    double time = Std::parseFloat(value2);
    if (std::isnan(time) || time <= 0) time = 0.6;

    if (who != 0) {
        Ref<Character> cheer = ps.singers.dad && ps.singers.dad->curCharacter.rfind("gf", 0) == 0 ? ps.singers.dad
                                                                                                  : ps.singers.gf;
        if (cheer) {
            cheer->playAnim("cheer", true);
            cheer->specialAnim = true;
            cheer->heyTimer = time;
        }
        stage.cheer(time);
    }
    if (who != 1 && ps.singers.boyfriend) {
        ps.singers.boyfriend->playAnim("hey", true);
        ps.singers.boyfriend->specialAnim = true;
        ps.singers.boyfriend->heyTimer = time;
    }
}

// "duration, intensity": a missing or unreadable piece counts as 0.
void shakeCamera(const Ref<FlxCamera>& camera, const std::string& value) {
    if (!camera) return;
    Array<std::string> pieces = StringTools::split(value, ",");
    double duration = pieces->length() > 0 ? Std::parseFloat(StringTools::trim(pieces->at(0))) : NAN;
    double intensity = pieces->length() > 1 ? Std::parseFloat(StringTools::trim(pieces->at(1))) : NAN;
    if (std::isnan(duration)) duration = 0;
    if (std::isnan(intensity)) intensity = 0;
    if (duration > 0 && intensity != 0) camera->shake(intensity, duration);
}

void changeCharacter(PlayState& ps, int slot, const std::string& name) {
    if (!name.empty() && !Paths::isSafeKey(name)) return;
    auto swapIn = [&](const Ref<Character>& old, const Ref<Character>& next) {
        double alpha = old->alpha;
        old->set_alpha(0.00001);
        next->set_alpha(alpha);
    };
    switch (slot) {
    case 0:
        if (!ps.singers.boyfriend) break;
        if (ps.singers.boyfriend->curCharacter != name) {
            if (!ps.singers.boyfriendMap->exists(name)) ps.addCharacterToList(name, 0);
            if (Ref<Boyfriend> next = ps.singers.boyfriendMap->get(name)) {
                swapIn(ps.singers.boyfriend, next);
                ps.singers.boyfriend = next;
                if (ps.hud.iconP1) ps.hud.iconP1->changeIcon(ps.singers.boyfriend->healthIcon.toString());
            }
        }
        ps.setOnLuas("boyfriendName", ps.singers.boyfriend->curCharacter);
        break;
    case 1:
        if (!ps.singers.dad) break;
        if (ps.singers.dad->curCharacter != name) {
            if (!ps.singers.dadMap->exists(name)) ps.addCharacterToList(name, 1);
            if (Ref<Character> next = ps.singers.dadMap->get(name)) {
                bool wasGf = ps.singers.dad->curCharacter.rfind("gf", 0) == 0;
                swapIn(ps.singers.dad, next);
                ps.singers.dad = next;
                if (ps.singers.dad->curCharacter.rfind("gf", 0) == 0) {
                    if (ps.singers.gf) ps.singers.gf->set_visible(false);
                } else if (wasGf && ps.singers.gf) {
                    ps.singers.gf->set_visible(true);
                }
                if (ps.hud.iconP2) ps.hud.iconP2->changeIcon(ps.singers.dad->healthIcon.toString());
            }
        }
        ps.setOnLuas("dadName", ps.singers.dad->curCharacter);
        break;
    case 2:
        if (!ps.singers.gf) break;
        if (ps.singers.gf->curCharacter != name) {
            if (!ps.singers.gfMap->exists(name)) ps.addCharacterToList(name, 2);
            if (Ref<Character> next = ps.singers.gfMap->get(name)) {
                swapIn(ps.singers.gf, next);
                ps.singers.gf = next;
            }
        }
        ps.setOnLuas("gfName", ps.singers.gf->curCharacter);
        break;
    default: break;
    }
    ps.reloadHealthBarColors();
}

void changeScrollSpeed(PlayState& ps, double factor, double seconds) {
    double chartSpeed = PlayState::SONG.isNull() ? 1 : PlayState::SONG.get("speed").asFloat();
    double target = chartSpeed * ClientPrefs::getGameplaySetting("scrollspeed", 1).asFloat() * factor;
    if (seconds <= 0) {
        ps.set_songSpeed(target);
        return;
    }
    Ref<PlayState> self(&ps);
    TweenOptions o;
    o.onComplete = [self](const Ref<FlxTween>&) { self->songSpeedTween = nullptr; };
    ps.songSpeedTween = FlxTween::tween(Dynamic(Ref<PlayState>(&ps)), record({{"songSpeed", target}}), seconds, o);
}

// A path naming no object or member changes nothing; the song goes on.
void setPropertyEvent(PlayState& ps, const std::string& path, const std::string& text) {
    std::vector<std::string_view> parts = JivvinLua::splitPath(path);
    if (parts.empty() || path.empty()) {
        TRACE("Set Property: no property named");
        return;
    }
    try {
        Dynamic target = Dynamic(Ref<PlayState>(&ps));
        if (parts.size() > 1) {
            target = JivvinLua::getPropertyLoopThingWhatever(parts, true, true);
            if (target.isNull()) {
                TRACE("Set Property: nothing at \"", path, "\"");
                return;
            }
        }
        // A number or a Boolean member takes the value the text reads as; any
        // other member gets the text as written.
        Dynamic held = JivvinLua::getVarInArray(target, parts.back());
        Dynamic value = held.isNumber() || held.isBool() ? propertyValue(text) : Dynamic(text);
        JivvinLua::setVarInArray(target, parts.back(), value);
    } catch (const std::exception& err) {
        TRACE("Set Property \"", path, "\": ", err.what());
    }
}

}  // namespace

// ---- while the chart is read

void PlayState::eventPushed(const Dynamic& event) {
    std::string name = event.get("event").asString();
    if (name == "Change Character") {
        // The slot reads as the trigger reads it, so the switch finds its character ready.
        std::string who = event.get("value2").asString();
        if (!who.empty() && Paths::isSafeKey(who))
            addCharacterToList(who, characterSlot(event.get("value1").asString()));
    } else {
        stage().prepareEvent(name);
    }
    if (eventPushedMap && !eventPushedMap->exists(name)) eventPushedMap->set(name, true);
}

double PlayState::eventNoteEarlyTrigger(const Dynamic& event) {
    Dynamic r = callOnLuas("eventEarlyTrigger", newDynArray({event.get("event")}));
    // The answer is read as a number, so numeric text counts. A lead that is
    // no finite number would queue the event at no time (or fire it while the
    // state is built): it is ignored, as an answer of 0 is.
    double lead = r.isNumber() ? r.asFloat() : r.isString() ? Std::parseFloat(r.asString()) : std::nan("");
    if (std::isfinite(lead) && lead != 0) return lead;
    if (event.get("event").asString() == "Kill Henchmen") return 280;
    return 0;
}

// ---- during play

void PlayState::checkEventNote() {
    // A check started by an event's own scripts leaves the list to this one.
    if (checkingEvents_) return;
    checkingEvents_ = true;
    while (lanes.eventNotes && !lanes.eventNotes->empty()) {
        Dynamic ev = lanes.eventNotes->at(0);
        if (Conductor::songPosition < ev.get("strumTime").asFloat()) break;
        // The event stays listed while it runs ("onEvent" sees it), then goes,
        // wherever the scripts moved it; a list they replaced loses nothing.
        triggerEventNote(ev.get("event").asString(), ev.get("value1").asString(), ev.get("value2").asString());
        if (lanes.eventNotes) lanes.eventNotes->removeDyn(ev);
        if (destroyed_) break;
    }
    checkingEvents_ = false;
}

void PlayState::triggerEventNote(const std::string& eventName, const Dynamic& rawValue1, const Dynamic& rawValue2) {
    if (destroyed_) return;
    // A script's triggerEvent may leave the values out: the events read them
    // as "", "onEvent" gets them as they came.
    const std::string value1 = rawValue1.isNull() ? std::string() : rawValue1.asString();
    const std::string value2 = rawValue2.isNull() ? std::string() : rawValue2.asString();
    const std::string& e = eventName;
    if (e == "Hey!") {
        heyEvent(*this, stage(), value1, value2);
    } else if (e == "Set GF Speed") {
        int speed = intOr(value1, 1);
        gfSpeed = speed < 1 ? 1 : speed;
    } else if (e == "Add Camera Zoom") {
        if (ClientPrefs::camZooms && FlxG::camera && FlxG::camera->zoom < 1.35) {
            FlxG::camera->set_zoom(FlxG::camera->zoom + numberOr(value1, 0.015));
            if (cams.camHUD) cams.camHUD->set_zoom(cams.camHUD->zoom + numberOr(value2, 0.03));
        }
    } else if (e == "Play Animation") {
        if (Ref<Character> who = eventTarget(singers, value2)) {
            who->playAnim(value1, true);
            who->specialAnim = true;
        }
    } else if (e == "Camera Follow Pos") {
        double x = Std::parseFloat(value1), y = Std::parseFloat(value2);
        cams.isCameraOnForcedPos = false;
        if ((!std::isnan(x) || !std::isnan(y)) && cams.camFollow) {
            cams.camFollow->set(std::isnan(x) ? 0 : x, std::isnan(y) ? 0 : y);
            cams.isCameraOnForcedPos = true;
        }
    } else if (e == "Alt Idle Animation") {
        if (Ref<Character> who = eventTarget(singers, value1)) {
            who->idleSuffix = value2;
            who->recalculateDanceIdle();
        }
    } else if (e == "Screen Shake") {
        shakeCamera(cams.camGame, value1);
        shakeCamera(cams.camHUD, value2);
    } else if (e == "Change Character") {
        changeCharacter(*this, characterSlot(value1), value2);
    } else if (e == "BG Freaks Expression") {
        if (const Ref<BackgroundGirls>& girls = stageParts().bgGirls) girls->swapDanceType();
    } else if (e == "Change Scroll Speed") {
        if (songSpeedType == "constant") return;
        changeScrollSpeed(*this, numberOr(value1, 1), numberOr(value2, 0));
    } else if (e == "Set Property") {
        setPropertyEvent(*this, value1, value2);
    } else if (e == "Dadbattle Spotlight" || e == "Philly Glow" || e == "Kill Henchmen" || e == "Trigger BG Ghouls") {
        stage().triggerEvent(e, intOr(value1, 0));
    }
    if (destroyed_) return;
    callOnLuas("onEvent", newDynArray({Dynamic(eventName), rawValue1, rawValue2}));
}

// The singer a "Play Animation" or "Alt Idle Animation" value names.
static Ref<Character> eventTarget(const PlaySingers& singers, const std::string& value) {
    std::string w = word(value);
    if (w == "bf" || w == "boyfriend") return singers.boyfriend;
    if (w == "gf" || w == "girlfriend") return singers.gf;
    switch (intOr(w, 0)) {
    case 1: return singers.boyfriend;
    case 2: return singers.gf;
    default: return singers.dad;
    }
}
