/*
 * Keeps an ordered list of callables and calls them with one argument pack, both for C++ callers
 * and by name through reflection. Dispatch walks a copy of the list, so listeners may edit the
 * real one meanwhile.
 */
#include "flixel/util/FlxTypedSignal.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxTypedSignal, Object, "flixel.util.FlxTypedSignal") {
    Classes::alias("flixel.util.FlxSignal", c.info());
    c.method("add", &FlxTypedSignal::add);
    c.method("addOnce", &FlxTypedSignal::addOnce);
    c.method("remove", &FlxTypedSignal::remove);
    c.method("removeAll", &FlxTypedSignal::removeAll);
    c.method("has", &FlxTypedSignal::has);
    c.rawMethod("dispatch", [](FlxTypedSignal& s, const Args& a) {
        s.dispatch(a);
        return Dynamic();
    });
    c.getter("numListeners", &FlxTypedSignal::get_numListeners);
    c.method("destroy", &FlxTypedSignal::destroy);
}

void FlxTypedSignal::addListener(const Dynamic& fn, bool once) {
    // A value that is not a function is ignored, as is a second add; that second add leaves the
    // first entry's once flag as it was.
    if (!fn.isFunction() || has(fn)) return;
    listeners_.push_back({fn, once});
}

void FlxTypedSignal::remove(const Dynamic& fn) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->fn == fn) {
            listeners_.erase(it);
            return;
        }
}

bool FlxTypedSignal::has(const Dynamic& fn) const {
    for (const auto& e : listeners_)
        if (e.fn == fn) return true;
    return false;
}

void FlxTypedSignal::dispatch(const Args& args) {
    auto snapshot = listeners_;
    for (const auto& e : snapshot) {
        // Removed before the call, so a listener that dispatches again is missing from the nested
        // snapshot, and one that adds itself again stays.
        if (e.once) remove(e.fn);
        e.fn.call(args);
    }
}
