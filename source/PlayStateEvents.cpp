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
#include "flixel/math/FlxRandom.h"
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

// ---- while the chart is read

void PlayState::eventPushed(const Dynamic& event) {
    std::string name = event.get("event").asString();
    if (name == "Change Character") {
        // The slot reads as the trigger reads it, so the switch finds its character ready.
        std::string who = event.get("value2").asString();
        if (!who.empty() && Paths::isSafeKey(who)) addCharacterToList(who, characterSlot(event.get("value1").asString()));
    } else if (name == "Dadbattle Spotlight") {
        prepareDadbattleSpotlight();
    } else if (name == "Philly Glow") {
        preparePhillyGlow();
    }
    if (eventPushedMap && !eventPushedMap->exists(name)) eventPushedMap->set(name, true);
}

// The spotlight's cover, light and smoke, built once however many events use them.
void PlayState::prepareDadbattleSpotlight() {
    if (!dadbattleSmokes || dadbattleLight) return;
    int W = FlxG::width, H = FlxG::height;
    dadbattleBlack = make<BGSprite>(Dynamic(), -800, -400, 0, 0);
    dadbattleBlack->makeGraphic(W * 2, H * 2, FlxColor::BLACK);
    dadbattleBlack->set_alpha(0.25);
    dadbattleBlack->set_visible(false);
    add(dadbattleBlack);

    dadbattleLight = make<BGSprite>(Dynamic("spotlight"), 400, -400);
    dadbattleLight->set_alpha(0.375);
    dadbattleLight->set_blend(BlendMode::ADD);
    dadbattleLight->set_visible(false);

    dadbattleSmokes->set_alpha(0.7);
    dadbattleSmokes->set_blend(BlendMode::ADD);
    dadbattleSmokes->set_visible(false);
    add(dadbattleLight);
    add(dadbattleSmokes);

    for (int side = 0; side < 2; ++side) {
        double x = side == 0 ? -1350 : 1750;
        auto smoke = make<BGSprite>(Dynamic("smoke"), x, 660 + FlxG::random->float_(-20, 20), 1.2, 1.05);
        smoke->setGraphicSize(static_cast<int>(smoke->width * FlxG::random->float_(1.1, 1.22)));
        smoke->updateHitbox();
        smoke->active = true;
        smoke->velocity->x = side == 0 ? FlxG::random->float_(15, 22) : FlxG::random->float_(-15, -22);
        if (side == 1) smoke->set_flipX(true);
        dadbattleSmokes->add(smoke);
        // The group would give it its own scroll factor; the smoke keeps its depth and the group's blend.
        smoke->scrollFactor->set(1.2, 1.05);
        smoke->set_blend(BlendMode::ADD);
    }
}

// The glow's cover, window, gradient and specks, inserted behind the street once.
void PlayState::preparePhillyGlow() {
    if (!phillyStreet || !phillyWindow || phillyGlowGradient) return;
    int W = FlxG::width, H = FlxG::height;
    blammedLightsBlack = make<FlxSprite>(W * -0.5, H * -0.5);
    blammedLightsBlack->makeGraphic(W * 2, H * 2, FlxColor::BLACK);
    blammedLightsBlack->set_visible(false);
    insert(members->indexOf(phillyStreet), blammedLightsBlack);

    phillyWindowEvent = make<BGSprite>(Dynamic("philly/window"), phillyWindow->x, phillyWindow->y, 0.3, 0.3);
    phillyWindowEvent->setGraphicSize(static_cast<int>(phillyWindowEvent->width * 0.85));
    phillyWindowEvent->updateHitbox();
    phillyWindowEvent->set_visible(false);
    insert(members->indexOf(blammedLightsBlack) + 1, phillyWindowEvent);

    phillyGlowGradient = make<PhillyGlowGradient>(-400, 225);
    phillyGlowGradient->set_visible(false);
    insert(members->indexOf(blammedLightsBlack) + 1, phillyGlowGradient);
    if (!ClientPrefs::flashing) phillyGlowGradient->intendedAlpha = 0.7;

    precacheList->set("philly/particle", "image");
    phillyGlowParticles = make<FlxTypedGroup<PhillyGlowParticle>>();
    phillyGlowParticles->visible = false;
    insert(members->indexOf(phillyGlowGradient) + 1, phillyGlowParticles);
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
    while (eventNotes && !eventNotes->empty()) {
        Dynamic ev = eventNotes->at(0);
        if (Conductor::songPosition < ev.get("strumTime").asFloat()) break;
        // The event stays listed while it runs ("onEvent" sees it), then goes,
        // wherever the scripts moved it; a list they replaced loses nothing.
        triggerEventNote(ev.get("event").asString(), ev.get("value1").asString(), ev.get("value2").asString());
        if (eventNotes) eventNotes->removeDyn(ev);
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
        heyEvent(value1, value2);
    } else if (e == "Set GF Speed") {
        int speed = intOr(value1, 1);
        gfSpeed = speed < 1 ? 1 : speed;
    } else if (e == "Add Camera Zoom") {
        if (ClientPrefs::camZooms && FlxG::camera && FlxG::camera->zoom < 1.35) {
            FlxG::camera->set_zoom(FlxG::camera->zoom + numberOr(value1, 0.015));
            if (camHUD) camHUD->set_zoom(camHUD->zoom + numberOr(value2, 0.03));
        }
    } else if (e == "Play Animation") {
        if (Ref<Character> who = eventTarget(value2)) {
            who->playAnim(value1, true);
            who->specialAnim = true;
        }
    } else if (e == "Camera Follow Pos") {
        double x = Std::parseFloat(value1), y = Std::parseFloat(value2);
        isCameraOnForcedPos = false;
        if ((!std::isnan(x) || !std::isnan(y)) && camFollow) {
            camFollow->set(std::isnan(x) ? 0 : x, std::isnan(y) ? 0 : y);
            isCameraOnForcedPos = true;
        }
    } else if (e == "Alt Idle Animation") {
        if (Ref<Character> who = eventTarget(value1)) {
            who->idleSuffix = value2;
            who->recalculateDanceIdle();
        }
    } else if (e == "Screen Shake") {
        shakeCamera(camGame, value1);
        shakeCamera(camHUD, value2);
    } else if (e == "Change Character") {
        changeCharacter(characterSlot(value1), value2);
    } else if (e == "BG Freaks Expression") {
        if (bgGirls) bgGirls->swapDanceType();
    } else if (e == "Change Scroll Speed") {
        if (songSpeedType == "constant") return;
        changeScrollSpeed(numberOr(value1, 1), numberOr(value2, 0));
    } else if (e == "Set Property") {
        setPropertyEvent(value1, value2);
    } else if (e == "Dadbattle Spotlight") {
        dadbattleSpotlight(intOr(value1, 0));
    } else if (e == "Philly Glow") {
        phillyGlow(intOr(value1, 0));
    } else if (e == "Kill Henchmen") {
        killHenchmen();
    } else if (e == "Trigger BG Ghouls") {
        if (curStage == "schoolEvil" && !ClientPrefs::lowQuality && bgGhouls) {
            bgGhouls->dance(true);
            bgGhouls->set_visible(true);
        }
    }
    if (destroyed_) return;
    callOnLuas("onEvent", newDynArray({Dynamic(eventName), rawValue1, rawValue2}));
}

// The singer a "Play Animation" or "Alt Idle Animation" value names.
Ref<Character> PlayState::eventTarget(const std::string& value) {
    std::string w = word(value);
    if (w == "bf" || w == "boyfriend") return boyfriend;
    if (w == "gf" || w == "girlfriend") return gf;
    switch (intOr(w, 0)) {
    case 1: return boyfriend;
    case 2: return gf;
    default: return dad;
    }
}

void PlayState::heyEvent(const std::string& value1, const std::string& value2) {
    std::string w = word(value1);
    int who = (w == "bf" || w == "boyfriend" || w == "0") ? 0 : (w == "gf" || w == "girlfriend" || w == "1") ? 1 : 2;
    double time = Std::parseFloat(value2);
    if (std::isnan(time) || time <= 0) time = 0.6;

    if (who != 0) {
        Ref<Character> cheer = dad && dad->curCharacter.rfind("gf", 0) == 0 ? dad : gf;
        if (cheer) {
            cheer->playAnim("cheer", true);
            cheer->specialAnim = true;
            cheer->heyTimer = time;
        }
        if (curStage == "mall" && bottomBoppers) {
            bottomBoppers->animation->play("hey", true);
            heyTimer = time;
        }
    }
    if (who != 1 && boyfriend) {
        boyfriend->playAnim("hey", true);
        boyfriend->specialAnim = true;
        boyfriend->heyTimer = time;
    }
}

// "duration, intensity": a missing or unreadable piece counts as 0.
void PlayState::shakeCamera(const Ref<FlxCamera>& camera, const std::string& value) {
    if (!camera) return;
    Array<std::string> pieces = StringTools::split(value, ",");
    double duration = pieces->length() > 0 ? Std::parseFloat(StringTools::trim(pieces->at(0))) : NAN;
    double intensity = pieces->length() > 1 ? Std::parseFloat(StringTools::trim(pieces->at(1))) : NAN;
    if (std::isnan(duration)) duration = 0;
    if (std::isnan(intensity)) intensity = 0;
    if (duration > 0 && intensity != 0) camera->shake(intensity, duration);
}

void PlayState::changeCharacter(int slot, const std::string& name) {
    if (!name.empty() && !Paths::isSafeKey(name)) return;
    auto swapIn = [&](const Ref<Character>& old, const Ref<Character>& next) {
        double alpha = old->alpha;
        old->set_alpha(0.00001);
        next->set_alpha(alpha);
    };
    switch (slot) {
    case 0:
        if (!boyfriend) break;
        if (boyfriend->curCharacter != name) {
            if (!boyfriendMap->exists(name)) addCharacterToList(name, 0);
            if (Ref<Boyfriend> next = boyfriendMap->get(name)) {
                swapIn(boyfriend, next);
                boyfriend = next;
                if (iconP1) iconP1->changeIcon(boyfriend->healthIcon.toString());
            }
        }
        setOnLuas("boyfriendName", boyfriend->curCharacter);
        break;
    case 1:
        if (!dad) break;
        if (dad->curCharacter != name) {
            if (!dadMap->exists(name)) addCharacterToList(name, 1);
            if (Ref<Character> next = dadMap->get(name)) {
                bool wasGf = dad->curCharacter.rfind("gf", 0) == 0;
                swapIn(dad, next);
                dad = next;
                if (dad->curCharacter.rfind("gf", 0) == 0) {
                    if (gf) gf->set_visible(false);
                } else if (wasGf && gf) {
                    gf->set_visible(true);
                }
                if (iconP2) iconP2->changeIcon(dad->healthIcon.toString());
            }
        }
        setOnLuas("dadName", dad->curCharacter);
        break;
    case 2:
        if (!gf) break;
        if (gf->curCharacter != name) {
            if (!gfMap->exists(name)) addCharacterToList(name, 2);
            if (Ref<Character> next = gfMap->get(name)) {
                swapIn(gf, next);
                gf = next;
            }
        }
        setOnLuas("gfName", gf->curCharacter);
        break;
    default: break;
    }
    reloadHealthBarColors();
}

void PlayState::changeScrollSpeed(double factor, double seconds) {
    double chartSpeed = SONG.isNull() ? 1 : SONG.get("speed").asFloat();
    double target = chartSpeed * ClientPrefs::getGameplaySetting("scrollspeed", 1).asFloat() * factor;
    if (seconds <= 0) {
        set_songSpeed(target);
        return;
    }
    Ref<PlayState> self(this);
    TweenOptions o;
    o.onComplete = [self](const Ref<FlxTween>&) { self->songSpeedTween = nullptr; };
    songSpeedTween = FlxTween::tween(Dynamic(Ref<PlayState>(this)), record({{"songSpeed", target}}), seconds, o);
}

// A path naming no object or member changes nothing; the song goes on.
void PlayState::setPropertyEvent(const std::string& path, const std::string& text) {
    std::vector<std::string_view> parts = JivvinLua::splitPath(path);
    if (parts.empty() || path.empty()) {
        TRACE("Set Property: no property named");
        return;
    }
    try {
        Dynamic target = Dynamic(Ref<PlayState>(this));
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

void PlayState::dadbattleSpotlight(int mode) {
    if (!dadbattleBlack || !dadbattleLight || !dadbattleSmokes) return;
    if (mode >= 1 && mode <= 3) {
        if (mode == 1) {
            dadbattleBlack->set_visible(true);
            dadbattleLight->set_visible(true);
            dadbattleSmokes->set_visible(true);
            defaultCamZoom += 0.12;
        }
        Ref<Character> who = mode > 2 ? Ref<Character>(boyfriend) : dad;
        dadbattleLight->set_alpha(0);
        Ref<BGSprite> light = dadbattleLight;
        make<FlxTimer>()->start(0.12, [light](const Ref<FlxTimer>&) { light->set_alpha(0.375); });
        if (who) {
            dadbattleLight->x = who->getGraphicMidpoint()->x - dadbattleLight->width / 2;
            dadbattleLight->y = who->y + who->height - dadbattleLight->height + 50;
        }
        return;
    }
    dadbattleBlack->set_visible(false);
    dadbattleLight->set_visible(false);
    defaultCamZoom -= 0.12;
    Ref<FlxSpriteGroup> smokes = dadbattleSmokes;
    TweenOptions o;
    o.onComplete = [smokes](const Ref<FlxTween>&) { smokes->set_visible(false); };
    FlxTween::tween(Dynamic(smokes), record({{"alpha", 0}}), 1, o);
}

void PlayState::phillyFlash() {
    FlxColor white = FlxColor::WHITE;
    if (!ClientPrefs::flashing) white = white.withAlpha(128);
    FlxG::camera->flash(white, 0.15, {}, true);
}

void PlayState::phillyGlow(int mode) {
    if (!phillyGlowGradient || !blammedLightsBlack || !phillyWindowEvent || !phillyGlowParticles || !phillyStreet)
        return;
    int colours = phillyLightsColors ? phillyLightsColors->length() : 0;
    std::initializer_list<Character*> singers{boyfriend.get(), gf.get(), dad.get()};
    auto zoomStep = [this] {
        if (!ClientPrefs::camZooms) return;
        FlxG::camera->set_zoom(FlxG::camera->zoom + 0.5);
        if (camHUD) camHUD->set_zoom(camHUD->zoom + 0.1);
    };
    switch (mode) {
    case 0:
        if (!phillyGlowGradient->visible) break;
        phillyFlash();
        zoomStep();
        blammedLightsBlack->set_visible(false);
        phillyWindowEvent->set_visible(false);
        phillyGlowGradient->set_visible(false);
        phillyGlowParticles->visible = false;
        curLightEvent = -1;
        for (Character* c : singers)
            if (c) c->set_color(FlxColor::WHITE);
        phillyStreet->set_color(FlxColor::WHITE);
        break;
    case 1: {
        if (colours == 0) break;
        curLightEvent = FlxG::random->int_(0, colours - 1, newArray<int>({curLightEvent}));
        FlxColor colour(static_cast<uint32_t>(phillyLightsColors->at(curLightEvent)));
        if (!phillyGlowGradient->visible) {
            phillyFlash();
            zoomStep();
            blammedLightsBlack->set_visible(true);
            blammedLightsBlack->set_alpha(1);
            phillyWindowEvent->set_visible(true);
            phillyGlowGradient->set_visible(true);
            phillyGlowParticles->visible = true;
        } else if (ClientPrefs::flashing) {
            FlxG::camera->flash(colour.withAlpha(64), 0.5, {}, true);
        }
        FlxColor singer = colour.withSaturation(colour.saturation() * (ClientPrefs::flashing ? 0.75 : 0.5));
        for (Character* c : singers)
            if (c) c->set_color(singer);
        phillyGlowParticles->forEachAlive([colour](const Ref<FlxBasic>& b) {
            if (auto* p = dynamic_cast<FlxSprite*>(b.get())) p->set_color(colour);
        });
        phillyGlowGradient->set_color(colour);
        phillyWindowEvent->set_color(colour);
        phillyStreet->set_color(colour.withBrightness(colour.brightness() * 0.5));
        break;
    }
    case 2: {
        if (!ClientPrefs::lowQuality) {
            int n = FlxG::random->int_(8, 12);
            double w = 2000.0 / n;
            FlxColor colour(curLightEvent >= 0 && curLightEvent < colours
                                ? static_cast<uint32_t>(phillyLightsColors->at(curLightEvent))
                                : 0u);
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < n; ++i) {
                    double x = i * w - 400 + FlxG::random->float_(-w / 5, w / 5);
                    double y = phillyGlowGradient->originalY + 200 + FlxG::random->float_(0, 125) + 40 * j;
                    phillyGlowParticles->add(make<PhillyGlowParticle>(x, y, static_cast<int>(colour.value)));
                }
        }
        phillyGlowGradient->bop();
        break;
    }
    default: break;
    }
}
