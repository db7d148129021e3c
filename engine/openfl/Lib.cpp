/*
 * Creates the display root on first request, returns the same one from then on, and reads time
 * from a monotonic clock.
 */
#include "openfl/Lib.h"

#include "core/Reflect.h"

#include <chrono>

namespace openfl {

REFLECT_CLASS(Lib, Object, "openfl.Lib") {
    c.staticGetter("current", &Lib::current);
    c.staticMethod("getTimer", &Lib::getTimer);
}

Ref<Sprite> Lib::current() {
    static Ref<Sprite> root = [] {
        auto s = make<Sprite>();
        // Marked before it is handed out, so the first child already finds a stage.
        s->markAsStage();
        return s;
    }();
    return root;
}

int Lib::getTimer() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

}  // namespace openfl
