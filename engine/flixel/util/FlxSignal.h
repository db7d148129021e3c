#pragma once
// FlxSignal is the typed signal without values (see FlxTypedSignal.h).
#include "flixel/util/FlxTypedSignal.h"
