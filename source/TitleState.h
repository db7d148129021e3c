#pragma once
// The title screen; for now only the sound-key lists that the settings store
// hands to the engine.
#include "core/Array.h"
#include "core/Reflect.h"

class TitleState : public Object {
    REFLECT_CLASS_DECL(TitleState)
public:
    static Array<int> muteKeys;
    static Array<int> volumeDownKeys;
    static Array<int> volumeUpKeys;
};
