#pragma once
// The lanes' keys: the key lists per lane and their control names, the
// editors' debug keys, the lanes held and the lanes blocked. The play state
// holds one; by name they are its own fields.
#include "core/Array.h"

#include <string>

struct PlayKeys {
    Array<bool> keysPressed = newArray<bool>();
    Array<int> debugKeysChart;
    Array<int> debugKeysCharacter;
    Array<Array<int>> keysArray;
    Array<std::string> controlArray;
    Array<bool> strumsBlocked = newArray<bool>();
};
