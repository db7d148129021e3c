#pragma once
// The play screen's three singers: the player, the opponent and the
// girlfriend, their groups and places, the characters loaded ahead for
// changes, and the player's idle clock. The play state holds one; by name
// they are its own fields.
#include "Boyfriend.h"
#include "Character.h"

#include "core/Map.h"
#include "flixel/group/FlxSpriteGroup.h"

#include <string>

struct PlaySingers {
    Map<std::string, Ref<Boyfriend>> boyfriendMap = newMap<std::string, Ref<Boyfriend>>();
    Map<std::string, Ref<Character>> dadMap = newMap<std::string, Ref<Character>>();
    Map<std::string, Ref<Character>> gfMap = newMap<std::string, Ref<Character>>();

    double BF_X = 770;
    double BF_Y = 100;
    double DAD_X = 100;
    double DAD_Y = 100;
    double GF_X = 400;
    double GF_Y = 130;

    Ref<FlxSpriteGroup> boyfriendGroup;
    Ref<FlxSpriteGroup> dadGroup;
    Ref<FlxSpriteGroup> gfGroup;
    Ref<Character> dad;
    Ref<Character> gf;
    Ref<Boyfriend> boyfriend;

    double boyfriendIdleTime = 0;
    bool boyfriendIdled = false;
};
