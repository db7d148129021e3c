#pragma once
// The song clock: position, tempo, the tempo map of the loaded chart, the
// conversions between milliseconds, steps and beats, and the hit judgement.
//
// A tempo that is missing, zero, negative or not finite never reaches the
// clock: changeBPM ignores it and mapBPMChanges skips such a change mark with a
// trace line (a bad starting tempo falls back to the tempo in force). Every
// division by a step length checks it, so no conversion yields NaN or infinity.
//
// Section lengths are bounded: `sectionBeats` counts within 0..MAX_SECTION_BEATS
// (a finite value past either end counts as that end), and step counts saturate at
// the Int limits instead of overflowing.
#include "core/Array.h"
#include "core/Reflect.h"

class Rating;

class BpmChangeMark : public Object {
    REFLECT_CLASS_DECL(BpmChangeMark)
public:
    BpmChangeMark() = default;
    BpmChangeMark(int stepTime, double songTime, double bpm, double stepCrochet)
        : stepTime(stepTime), songTime(songTime), bpm(bpm), stepCrochet(stepCrochet) {}
    int stepTime = 0;
    double songTime = 0;
    double bpm = 0;
    double stepCrochet = 0;
    std::string toString() override;
};

class Conductor : public Object {
    REFLECT_CLASS_DECL(Conductor)
public:
    static double bpm;
    static double crochet;
    static double stepCrochet;
    static double songPosition;
    static double lastSongPos;
    static double offset;
    static double safeZoneOffset;
    static Array<Ref<BpmChangeMark>> bpmChangeMap;

    // diff is the absolute timing difference in ms; note is not consulted.
    // For scripts: the running play state's grades. The game grades its hits
    // with judgeAmong over the screen's own grades.
    static Ref<Rating> judgeNote(const Dynamic& note, double diff = 0);
    // The grade of diff in a list: the first whose window holds it, else the
    // last one; null for an empty list.
    static Ref<Rating> judgeAmong(const Array<Ref<Rating>>& grades, double diff);
    static double getCrotchetAtTime(double time);
    static Ref<BpmChangeMark> getBPMFromSeconds(double time);
    static Ref<BpmChangeMark> getBPMFromStep(double step);
    static double beatToSeconds(double beat);
    static double getStep(double time);
    static double getStepRounded(double time);
    static double getBeat(double time);
    static int getBeatRounded(double time);
    static void mapBPMChanges(const Dynamic& song);
    static double getSectionBeats(const Dynamic& song, int section);
    static constexpr double MAX_SECTION_BEATS = 1024;
    static double calculateCrochet(double bpm);
    static void changeBPM(double newBpm);

    // A usable tempo: finite and above zero.
    static bool validTempo(const Dynamic& v);
    // safeFrames (settings) converted at 60 frames per second.
    static double computeSafeZoneOffset();
};
