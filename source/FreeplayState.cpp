#include "FreeplayState.h"

REFLECT_CLASS(FreeplayState, MusicBeatState, "FreeplayState") {}
