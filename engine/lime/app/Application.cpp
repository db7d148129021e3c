#include "lime/app/Application.h"

#include "core/Reflect.h"

namespace lime {

void ExitEvent::dispatch(int code) {
    auto listeners = std::move(listeners_);
    listeners_.clear();
    for (auto& fn : listeners)
        if (fn) fn(code);
}

const Ref<Application>& Application::current() {
    static Ref<Application> app = make<Application>();
    return app;
}

}  // namespace lime

REFLECT_CLASS(lime::Application, Object, "lime.app.Application") {
    c.staticGetter("current", [] { return lime::Application::current(); });
}
