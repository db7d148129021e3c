#pragma once
// The score of a play: the combo, the grade counts, hits, misses and the
// rating shown. The play state holds one; by name they are its own fields.
#include "Rating.h"

#include "core/Array.h"
#include "core/Dynamic.h"

#include <string>

struct PlayScore {
    int combo = 0;
    Array<Ref<Rating>> ratingsData = newArray<Ref<Rating>>();
    int sicks = 0;
    int goods = 0;
    int bads = 0;
    int shits = 0;
    int songScore = 0;
    int songHits = 0;
    int songMisses = 0;
    int totalPlayed = 0;
    double totalNotesHit = 0;
    std::string ratingName = "?";
    double ratingPercent = 0;
    Dynamic ratingFC;  // String or null
};
