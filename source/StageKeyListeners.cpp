/*
 * Wraps two C++ key handlers as Dynamic functions and registers them on the keyboard event target,
 * keeping both in down_ and up_ because removal must pass the same functions that were added.
 */
#include "StageKeyListeners.h"

#include "core/Convert.h"
#include "openfl/events/EventDispatcher.h"
#include "openfl/events/KeyboardEvent.h"

#include <utility>

namespace {

Dynamic listener(StageKeyListeners::Handler handler, const char* name) {
    return makeFunction(
        [handler = std::move(handler)](const Args& a) {
            handler(a[0].asRef<KeyboardEvent>());
            return Dynamic();
        },
        name);
}

}  // namespace

void StageKeyListeners::add(Handler onDown, Handler onUp) {
    // Must come first: overwriting down_ and up_ would lose the handles needed to take the earlier
    // pair off.
    remove();
    down_ = listener(std::move(onDown), "onKeyPress");
    up_ = listener(std::move(onUp), "onKeyRelease");
    KeyboardEvent::keyTarget().addEventListener(KeyboardEvent::KEY_DOWN, down_);
    KeyboardEvent::keyTarget().addEventListener(KeyboardEvent::KEY_UP, up_);
}

void StageKeyListeners::remove() {
    if (!down_.isNull()) KeyboardEvent::keyTarget().removeEventListener(KeyboardEvent::KEY_DOWN, down_);
    if (!up_.isNull()) KeyboardEvent::keyTarget().removeEventListener(KeyboardEvent::KEY_UP, up_);
    // Clearing both makes a repeated call, such as the destructor's, do nothing.
    down_ = nullptr;
    up_ = nullptr;
}
