/*
 * Passes the steps of an overlay's life on to the play state's scripts and registers the two Lua
 * functions that open and close it. create and update wrap the base call in a pair of events, so
 * scripts can act on both sides of it, while destroy sends its event before the base teardown. The
 * static instance, set in create, is how the close function finds the overlay to act on.
 */
#include "CustomSubstate.h"

#include "JivvinLua.h"
#include "PlayState.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

std::string CustomSubstate::name = "unnamed";
Ref<CustomSubstate> CustomSubstate::instance;

namespace {

// Without a play state the event is dropped. The local reference keeps the play state alive during
// the call.
void send(const std::string& event, DynArray args) {
    if (Ref<PlayState> game = PlayState::instance) game->callOnLuas(event, args);
}

}  // namespace

CustomSubstate::CustomSubstate(const std::string& name) {
    // The parameter hides the static member, so the assignment needs the qualified name.
    CustomSubstate::name = name;
    // The checks matter because back() on an empty list is undefined.
    if (FlxG::cameras && FlxG::cameras->list && FlxG::cameras->list->length() > 0)
        set_cameras(newArray<Ref<FlxCamera>>({FlxG::cameras->list->items.back()}));
}

void CustomSubstate::create() {
    // Set before the first event, so a script handling that event can already reach the overlay.
    instance = Ref<CustomSubstate>(this);
    send("onCustomSubstateCreate", newDynArray({Dynamic(name)}));
    MusicBeatSubstate::create();
    send("onCustomSubstateCreatePost", newDynArray({Dynamic(name)}));
}

void CustomSubstate::update(double elapsed) {
    send("onCustomSubstateUpdate", newDynArray({Dynamic(name), Dynamic(elapsed)}));
    MusicBeatSubstate::update(elapsed);
    send("onCustomSubstateUpdatePost", newDynArray({Dynamic(name), Dynamic(elapsed)}));
}

void CustomSubstate::destroy() {
    // A repeated destroy sends no second event.
    if (destroyed) return;
    // Sent while instance is still set and the members still exist, so scripts can use the overlay
    // one last time.
    send("onCustomSubstateDestroy", newDynArray({Dynamic(name)}));
    if (instance.get() == this) instance = nullptr;
    MusicBeatSubstate::destroy();
}

REFLECT_CLASS(CustomSubstate, MusicBeatSubstate, "CustomSubstate") {
    c.staticField("name", &CustomSubstate::name);
    c.staticField("instance", &CustomSubstate::instance);
    c.method("destroy", &CustomSubstate::destroy);
    c.method("update", &CustomSubstate::update);
    c.method("create", &CustomSubstate::create);
    c.template ctor<std::string>({"unnamed"});
}

namespace {

const LuaCallbackTable substateCallbacks(115, {
                                                  {"openCustomSubstate",
                                                   [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                                                       Ref<PlayState> game = PlayState::instance;
                                                       if (!game) return Dynamic();
                                                       // With a true second argument the game is frozen
                                                       // before the overlay opens: it stops updating
                                                       // underneath but is still drawn. The vocals are
                                                       // paused only when there is current music.
                                                       if (a.boolean(1)) {
                                                           game->persistentUpdate = false;
                                                           game->persistentDraw = true;
                                                           game->flow.paused = true;
                                                           if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) {
                                                               m->pause();
                                                               if (game->vocals) game->vocals->pause();
                                                           }
                                                       }
                                                       game->openSubState(make<CustomSubstate>(a.str(0)));
                                                       return Dynamic();
                                                   }},
                                                  {"closeCustomSubstate",
                                                   [](JivvinLua&, const LuaArgs&) -> Dynamic {
                                                       // This reference keeps the overlay alive while it is
                                                       // closed and the static is cleared.
                                                       Ref<CustomSubstate> open = CustomSubstate::instance;
                                                       if (!open) return false;
                                                       Ref<PlayState> game = PlayState::instance;
                                                       // The play state may be showing a different substate
                                                       // by now; that one is left open. The result is false
                                                       // only when there was no instance.
                                                       if (game && game->subState.get() == open.get())
                                                           game->closeSubState();
                                                       CustomSubstate::instance = nullptr;
                                                       return true;
                                                   }},
                                              });

}  // namespace
