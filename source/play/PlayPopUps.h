#pragma once
#include "Paths.h"

#include <string>
#include <unordered_map>

// Which judgement pop-ups a hit shows: the combo word, its digits and the
// rating picture. The play state holds one; by name they are its own fields.
struct PlayPopUps {
    bool showCombo = false;
    bool showComboNum = true;
    bool showRating = true;
    // The pictures the pop-ups showed, by image key, served again while
    // Paths would answer the same.
    std::unordered_map<std::string, Paths::ImageMemo> pictures;
};
