#pragma once
// The two stage keyboard listeners of a screen that reads keys as events
// ("keyDown" and "keyUp"): added together, taken off together, and taken off
// at the latest when the holder goes.
#include "core/Dynamic.h"

#include <functional>
#include <string>

class KeyboardEvent;

class StageKeyListeners {
public:
    using Handler = std::function<void(const Ref<KeyboardEvent>&)>;

    StageKeyListeners() = default;
    StageKeyListeners(const StageKeyListeners&) = delete;
    StageKeyListeners& operator=(const StageKeyListeners&) = delete;
    ~StageKeyListeners() { remove(); }

    // Replaces any listeners added before.
    void add(Handler onDown, Handler onUp);
    void remove();

private:
    Dynamic down_;
    Dynamic up_;
};
