/*
 * Converts between song time, steps and beats over one shared tempo map. mapBPMChanges walks the
 * chart's sections once and stores a mark where the tempo changes; a conversion picks the last
 * mark at or before the given time or step and counts on from it at that mark's tempo. Ahead of
 * the first mark the static tempo counts, which changeBPM sets, so both calls are needed before
 * the results fit a song. All of this state is static, so a new map or tempo takes effect for
 * every caller at once.
 */
#include "Conductor.h"

#include "PlaySession.h"
#include "Rating.h"
#include "core/Trace.h"

#include <algorithm>
#include <cmath>

// The next two values are computed from the ones above them, so the order of definition matters:
// 100 gives 600 ms a beat and 150 ms a step. Later changes go through changeBPM, which keeps the
// three in step.
double Conductor::bpm = 100;
double Conductor::crochet = (60 / bpm) * 1000;
double Conductor::stepCrochet = crochet / 4;
double Conductor::songPosition = 0;
double Conductor::lastSongPos = 0;
double Conductor::offset = 0;
double Conductor::safeZoneOffset = (10.0 / 60) * 1000;
Array<Ref<BpmChangeMark>> Conductor::bpmChangeMap = newArray<Ref<BpmChangeMark>>();

namespace {
// a / b, or 0 when b is not a usable step or tempo length.
double safeDiv(double a, double b) {
    // The negated test also turns away NaN, which `b <= 0` would let through.
    if (!(b > 0) || !std::isfinite(b)) return 0;
    double q = a / b;
    return std::isfinite(q) ? q : 0;
}
// Covers the stretch before the first mark, built on each call from the tempo in force at that
// moment.
Ref<BpmChangeMark> defaultMark() { return make<BpmChangeMark>(0, 0, Conductor::bpm, Conductor::stepCrochet); }
}  // namespace

std::string BpmChangeMark::toString() {
    return concatText("{stepTime: ", stepTime, ", songTime: ", songTime, ", bpm: ", bpm, ", stepCrochet: ", stepCrochet,
                      "}");
}

bool Conductor::validTempo(const Dynamic& v) { return v.isNumber() && std::isfinite(v.asFloat()) && v.asFloat() > 0; }

double Conductor::computeSafeZoneOffset() {
    Dynamic frames = 10;
    if (const ClassInfo* prefs = Classes::find("ClientPrefs"); prefs && prefs->hasStatic("safeFrames"))
        frames = prefs->getStatic("safeFrames");
    return (frames.asFloat() / 60) * 1000;
}

Ref<Rating> Conductor::judgeNote(const Dynamic&, double diff) {
    return judgeAmong(PlaySession::currentRatings(), diff);
}

Ref<Rating> Conductor::judgeAmong(const Array<Ref<Rating>>& ratings, double diff) {
    if (!ratings) return nullptr;
    const auto& grades = ratings->items;
    if (grades.empty()) return nullptr;
    // The last grade stays out of the loop because it takes whatever is left, without its window
    // being read. Windows must run from narrow to wide: with 45 and 90 ahead of the last, 45 gets
    // the first grade, 60 the second and 200 the last.
    for (size_t i = 0; i + 1 < grades.size(); ++i) {
        const auto& g = grades[i];
        if (g && !g->hitWindow.isNull() && diff <= g->hitWindow.asFloat()) return g;
    }
    return grades.back();
}

double Conductor::getCrotchetAtTime(double time) { return getBPMFromSeconds(time)->stepCrochet * 4; }

Ref<BpmChangeMark> Conductor::getBPMFromSeconds(double time) {
    Ref<BpmChangeMark> mark = defaultMark();
    // There is no early exit, so the last match wins. This relies on marks being in song order; of
    // two at the same time, the later counts.
    for (const auto& m : bpmChangeMap->items)
        if (m && m->songTime <= time) mark = m;
    return mark;
}

Ref<BpmChangeMark> Conductor::getBPMFromStep(double step) {
    Ref<BpmChangeMark> mark = defaultMark();
    for (const auto& m : bpmChangeMap->items)
        if (m && m->stepTime <= step) mark = m;
    return mark;
}

double Conductor::beatToSeconds(double beat) {
    double step = beat * 4;
    auto mark = getBPMFromStep(step);
    // The result is in milliseconds. Beat 8 at tempo 120 with no marks is step 32: 32 / 2 * 0.25 *
    // 1000 = 4000.
    return mark->songTime + safeDiv(step - mark->stepTime, mark->bpm / 60) * 0.25 * 1000;
}

double Conductor::getStep(double time) {
    auto mark = getBPMFromSeconds(time);
    return mark->stepTime + safeDiv(time - mark->songTime, mark->stepCrochet);
}

double Conductor::getStepRounded(double time) {
    auto mark = getBPMFromSeconds(time);
    // The elapsed milliseconds are rounded down, not the step: at 100 ms a step, 250.7 ms gives
    // 2.5, and getBeatRounded does the final floor.
    return mark->stepTime + safeDiv(std::floor(time - mark->songTime), mark->stepCrochet);
}

double Conductor::getBeat(double time) { return getStep(time) / 4; }

int Conductor::getBeatRounded(double time) { return toInt(std::floor(getStepRounded(time) / 4)); }

void Conductor::mapBPMChanges(const Dynamic& song) {
    bpmChangeMap = newArray<Ref<BpmChangeMark>>();
    Dynamic songBpm = song.get("bpm");
    double tempo = bpm;
    if (validTempo(songBpm)) tempo = songBpm.asFloat();
    else TRACE("Skipping unusable song tempo ", songBpm, ", keeping ", bpm);
    double steps = 0;  // saturates at the Int limit when it becomes a mark
    double position = 0;
    Dynamic notes = song.get("notes");
    int count = notes.length();
    for (int i = 0; i < count; ++i) {
        Dynamic section = notes.at(i);
        if (section.get("changeBPM").asBool()) {
            Dynamic newBpm = section.get("bpm");
            // A missing or non-numeric tempo counts as different so that it reaches the check and
            // its trace; repeating the current tempo adds no mark.
            bool differs = newBpm.isNull() || !newBpm.isNumber() || newBpm.asFloat() != tempo;
            if (differs) {
                if (validTempo(newBpm)) {
                    tempo = newBpm.asFloat();
                    bpmChangeMap->push(make<BpmChangeMark>(toInt(steps), position, tempo, ((60 / tempo) * 1000) / 4));
                } else {
                    TRACE("Skipping tempo change to ", newBpm, " in section ", i);
                }
            }
        }
        // The length is added after the tempo change, so a mark sits at its section's start and
        // the section runs at the new tempo. Four beats at 100 are 16 steps of 150 ms, which puts
        // the next section at step 16, 2400 ms.
        int d = roundToInt(getSectionBeats(song, i) * 4);
        steps += d;
        position += (((60 / tempo) * 1000) / 4) * d;
    }
    TRACE("new BPM map BUDDY ", Dynamic(bpmChangeMap));
}

double Conductor::getSectionBeats(const Dynamic& song, int section) {
    Dynamic beats = song.get("notes").at(section).get("sectionBeats");
    if (!beats.isNumber() || !std::isfinite(beats.asFloat())) return 4;
    return std::clamp(beats.asFloat(), 0.0, MAX_SECTION_BEATS);
}

double Conductor::calculateCrochet(double bpm) { return (60 / bpm) * 1000; }

void Conductor::changeBPM(double newBpm) {
    // Returning before the first assignment leaves all three tempo values as they were.
    if (!(newBpm > 0) || !std::isfinite(newBpm)) {
        TRACE("Ignoring unusable tempo ", newBpm);
        return;
    }
    bpm = newBpm;
    crochet = (60 / bpm) * 1000;
    stepCrochet = crochet / 4;
}

REFLECT_CLASS(BpmChangeMark, Object, "BpmChangeMark") {
    c.field("stepTime", &BpmChangeMark::stepTime);
    c.field("songTime", &BpmChangeMark::songTime);
    c.field("bpm", &BpmChangeMark::bpm);
    c.field("stepCrochet", &BpmChangeMark::stepCrochet);
}

REFLECT_CLASS(Conductor, Object, "Conductor") {
    c.staticField("bpm", &Conductor::bpm);
    c.staticField("crochet", &Conductor::crochet);
    c.staticField("stepCrochet", &Conductor::stepCrochet);
    c.staticField("songPosition", &Conductor::songPosition);
    c.staticField("lastSongPos", &Conductor::lastSongPos);
    c.staticField("offset", &Conductor::offset);
    c.staticField("safeZoneOffset", &Conductor::safeZoneOffset);
    c.staticField("bpmChangeMap", &Conductor::bpmChangeMap);
    c.staticMethod("judgeNote", &Conductor::judgeNote, {0});
    c.staticMethod("getCrotchetAtTime", &Conductor::getCrotchetAtTime);
    c.staticMethod("getBPMFromSeconds", &Conductor::getBPMFromSeconds);
    c.staticMethod("getBPMFromStep", &Conductor::getBPMFromStep);
    c.staticMethod("beatToSeconds", &Conductor::beatToSeconds);
    c.staticMethod("getStep", &Conductor::getStep);
    c.staticMethod("getStepRounded", &Conductor::getStepRounded);
    c.staticMethod("getBeat", &Conductor::getBeat);
    c.staticMethod("getBeatRounded", &Conductor::getBeatRounded);
    c.staticMethod("mapBPMChanges", &Conductor::mapBPMChanges);
    c.staticMethod("getSectionBeats", &Conductor::getSectionBeats);
    c.staticMethod("calculateCrochet", &Conductor::calculateCrochet);
    c.staticMethod("changeBPM", &Conductor::changeBPM);
}
