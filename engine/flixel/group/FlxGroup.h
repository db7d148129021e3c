#pragma once
// FlxGroup is the untyped group (see FlxTypedGroup.h).
#include "flixel/group/FlxTypedGroup.h"
