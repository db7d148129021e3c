#pragma once
// Best score and accuracy per song and difficulty, best total per week, kept
// in the main save and flushed on every change. A stored value that is null or
// not a number (a damaged save) counts as 0, so it never blocks a new best.
#include "core/Map.h"
#include "core/Reflect.h"

#include <string>
#include <string_view>

class Highscore : public Object {
    REFLECT_CLASS_DECL(Highscore)
public:
    static StringMap weekScores;
    static StringMap songScores;
    static StringMap songRating;

    static void resetSong(std::string_view song, int diff = 0);
    static void resetWeek(std::string_view week, int diff = 0);
    static double floorDecimal(double value, int decimals);
    static void saveScore(std::string_view song, int score = 0, int diff = 0, double rating = -1);
    static void saveWeekScore(std::string_view week, int score = 0, int diff = 0);
    static void setScore(const std::string& key, int score);
    static void setWeekScore(const std::string& key, int score);
    static void setRating(const std::string& key, double rating);
    static std::string formatSong(std::string_view song, int diff);
    static int getScore(std::string_view song, int diff);
    static double getRating(std::string_view song, int diff);
    static int getWeekScore(std::string_view week, int diff);
    static void load();
};
