/*
 * Provides the shared Application object, created on first use, with its metadata and one-shot
 * exit listeners.
 */
#include "lime/app/Application.h"

#include "core/Reflect.h"

namespace lime {

void ExitEvent::dispatch(int code) {
    // The list is moved out before the calls, so a listener may add another without disturbing the
    // loop; the newcomer waits for the next dispatch.
    auto listeners = std::move(listeners_);
    listeners_.clear();
    for (auto& fn : listeners)
        if (fn) fn(code);
}

#ifndef JIVVIN_APP_VERSION
#define JIVVIN_APP_VERSION ""
#endif

Map<std::string, std::string> Application::defaultMeta() {
    auto m = newMap<std::string, std::string>();
    if (*JIVVIN_APP_VERSION) m->set("version", JIVVIN_APP_VERSION);
    return m;
}

const Ref<Application>& Application::current() {
    static Ref<Application> app = make<Application>();
    return app;
}

}  // namespace lime

REFLECT_CLASS(lime::Application, Object, "lime.app.Application") {
    c.staticGetter("current", [] { return lime::Application::current(); });
    c.field("meta", &lime::Application::meta);
}
