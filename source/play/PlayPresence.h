#pragma once
// What the play screen tells the presence client: the difficulty's name and
// the details lines while playing and paused. The play state holds one; by
// name they are its own fields.
#include "core/Dynamic.h"

#include <string>

struct PlayPresence {
    Dynamic storyDifficultyText = "";  // String or null
    std::string detailsText;
    std::string detailsPausedText;
};
