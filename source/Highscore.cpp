/*
 * Keeps three maps of results in memory and writes the changed one to the save after each set.
 * Songs and weeks are addressed by a key that formatSong makes from name and difficulty. The save
 * methods compare with the stored best first, while the set methods overwrite whatever is there.
 * load should run before the first set, because a set puts the map in memory over the saved field.
 */
#include "Highscore.h"

#include "CoolUtil.h"
#include "Paths.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"

#include <cmath>

StringMap Highscore::weekScores = newMap<std::string, Dynamic>();
StringMap Highscore::songScores = newMap<std::string, Dynamic>();
StringMap Highscore::songRating = newMap<std::string, Dynamic>();

namespace {
int storedInt(const Dynamic& v) { return v.isNumber() ? v.asInt() : 0; }
double storedFloat(const Dynamic& v) {
    // Infinity and NaN are numbers by type, so they need the check below to count as 0.
    double f = v.isNumber() ? v.asFloat() : 0;
    return std::isfinite(f) ? f : 0;
}

// A member replaced by name with a non-map reads as a new empty map.
StringMap& live(StringMap& m) {
    // Returns a reference to the member itself, so the new map stays in place for later calls.
    if (!m) m = newMap<std::string, Dynamic>();
    return m;
}

void store(const char* field, const StringMap& map) {
    // Without a save the new value lives in memory only.
    if (!FlxG::save) return;
    // The whole map is stored under its field each time, so a member that was replaced by another
    // map reaches the save as well.
    FlxG::save->data.set(field, Dynamic(map));
    if (!FlxG::save->flush()) TRACE("Could not write the scores to the save (", field, ")");
}
}  // namespace

void Highscore::resetSong(std::string_view song, int diff) {
    std::string key = formatSong(song, diff);
    setScore(key, 0);
    setRating(key, 0);
}

void Highscore::resetWeek(std::string_view week, int diff) { setWeekScore(formatSong(week, diff), 0); }

// Rounds down, never to nearest: 98.769 with 2 decimals becomes 9876.9, then 9876, then 98.76.
// Negative values move away from zero, so -1.25 with 1 decimal gives -1.3.
double Highscore::floorDecimal(double value, int decimals) {
    if (decimals < 1) return std::floor(value);
    double m = 1;
    for (int i = 0; i < decimals; ++i) m *= 10;
    return std::floor(value * m) / m;
}

void Highscore::saveScore(std::string_view song, int score, int diff, double rating) {
    std::string key = formatSong(song, diff);
    // A tie also returns here, so an equal score with a better rating leaves the old rating. A key
    // not stored yet passes, even with a score of 0.
    if (const Dynamic* stored = live(songScores)->find(key); stored && storedInt(*stored) >= score) return;
    setScore(key, score);
    // A negative rating, the default, means none was given and keeps the stored one. Otherwise the
    // rating belongs to the new best score, even when it is lower than the old rating.
    if (rating >= 0) setRating(key, rating);
}

void Highscore::saveWeekScore(std::string_view week, int score, int diff) {
    std::string key = formatSong(week, diff);
    // Only a strictly higher total gets past this line, or the first one for the key.
    if (const Dynamic* stored = live(weekScores)->find(key); stored && storedInt(*stored) >= score) return;
    setWeekScore(key, score);
}

void Highscore::setScore(const std::string& key, int score) {
    live(songScores)->set(key, score);
    store("songScores", songScores);
}

void Highscore::setWeekScore(const std::string& key, int score) {
    live(weekScores)->set(key, score);
    store("weekScores", weekScores);
}

void Highscore::setRating(const std::string& key, double rating) {
    live(songRating)->set(key, rating);
    store("songRating", songRating);
}

// Songs and weeks share this key form but live in separate maps, so equal names do not collide.
std::string Highscore::formatSong(std::string_view song, int diff) {
    return Paths::formatToSongPath(song) + CoolUtil::getDifficultyFilePath(diff);
}

int Highscore::getScore(std::string_view song, int diff) {
    std::string key = formatSong(song, diff);
    // Asking for an unknown song stores a 0 for it, so a read can also write and flush the save.
    if (!live(songScores)->exists(key)) setScore(key, 0);
    return storedInt(live(songScores)->get(key));
}

double Highscore::getRating(std::string_view song, int diff) {
    std::string key = formatSong(song, diff);
    if (!live(songRating)->exists(key)) setRating(key, 0);
    return storedFloat(live(songRating)->get(key));
}

int Highscore::getWeekScore(std::string_view week, int diff) {
    std::string key = formatSong(week, diff);
    if (!live(weekScores)->exists(key)) setWeekScore(key, 0);
    return storedInt(live(weekScores)->get(key));
}

void Highscore::load() {
    if (!FlxG::save) return;
    auto take = [](const char* field, StringMap& member) {
        Dynamic stored = FlxG::save->data.get(field);
        // A field that was never saved leaves the map in memory as it is.
        if (stored.isNull()) return;
        if (auto* same = stored.as<MapOf<std::string, Dynamic>>()) {
            // The member and the save now hold the same map, so an entry set later is seen through
            // both.
            member = StringMap(same);
            return;
        }
        StringMap converted = Conv<StringMap>::from(stored);
        if (!converted) {
            TRACE("Ignoring saved ", field, ": not a map");
            return;
        }
        // The converted map is also put back into the save data, so that here too both sides hold
        // one map. Nothing is flushed until the next store.
        member = converted;
        FlxG::save->data.set(field, Dynamic(member));
    };
    take("weekScores", weekScores);
    take("songScores", songScores);
    take("songRating", songRating);
}

REFLECT_CLASS(Highscore, Object, "Highscore") {
    using S = const std::string&;
    c.staticField("weekScores", &Highscore::weekScores);
    c.staticField("songScores", &Highscore::songScores);
    c.staticField("songRating", &Highscore::songRating);
    // The lambdas turn the std::string that reflection passes into the string_view the method
    // takes; the braces give the defaults of the trailing arguments.
    c.staticMethod("resetSong", [](S s, int d) { Highscore::resetSong(s, d); }, {0});
    c.staticMethod("resetWeek", [](S s, int d) { Highscore::resetWeek(s, d); }, {0});
    c.staticMethod("floorDecimal", &Highscore::floorDecimal);
    c.staticMethod("saveScore", [](S s, int score, int d, double r) { Highscore::saveScore(s, score, d, r); },
                   {0, 0, -1});
    c.staticMethod("saveWeekScore", [](S s, int score, int d) { Highscore::saveWeekScore(s, score, d); }, {0, 0});
    c.staticMethod("setScore", &Highscore::setScore);
    c.staticMethod("setWeekScore", &Highscore::setWeekScore);
    c.staticMethod("setRating", &Highscore::setRating);
    c.staticMethod("formatSong", [](S s, int d) { return Highscore::formatSong(s, d); });
    c.staticMethod("getScore", [](S s, int d) { return Highscore::getScore(s, d); });
    c.staticMethod("getRating", [](S s, int d) { return Highscore::getRating(s, d); });
    c.staticMethod("getWeekScore", [](S s, int d) { return Highscore::getWeekScore(s, d); });
    c.staticMethod("load", &Highscore::load);
    // These write the player's scores to the save at once.
    for (const char* name :
         {"resetSong", "resetWeek", "saveScore", "saveWeekScore", "setScore", "setWeekScore", "setRating"})
        c.notForScripts(name, Reach::Saves);
}
