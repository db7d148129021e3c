#pragma once
// The chart editor's screen-free rules: section lengths and start times, the
// lane of a drawn note, the snap and zoom arithmetic, the metronome, the
// selected note's pulse, the information line, the waveform slices and the
// note pass over drawn notes (receptor lights and hit sounds).
#include "core/Array.h"
#include "core/Dynamic.h"

#include <string>
#include <vector>

class AudioBuffer;

namespace chartrules {

// Rows of a chart: a note [time, lane, sustain, type, ...] has an element 2;
// an event [time, [[name, value 1, value 2], ...]] has none.
ArrayBase* rows(const Dynamic& list);
bool isNoteRow(const Dynamic& row);
// A section row the grid draws: a list whose time and lane read as finite
// numbers, as the play state takes them (other rows stay in the chart).
bool drawableRow(const Dynamic& row);
// Writes a field of a record; anything that is not a record is left alone.
void put(const Dynamic& record, std::string_view name, const Dynamic& value);

// Beats of section `index` (4 when it or its count is missing; bounded as the
// song clock bounds it).
double sectionBeats(const Dynamic& song, int index);
// The song tempo, or `fallback` when the chart's is not usable.
double songTempo(const Dynamic& song, double fallback);
// Start of section `index` in ms: the sections before it, each at the tempo in
// force (a section with changeBPM and a usable bpm sets it); missing sections
// add nothing.
double sectionStart(const Dynamic& song, int index, double fallbackTempo);
// The tempo in force in section `index`: its own when it changes tempo to a
// usable value, else the last change before it, else the song's.
double sectionTempo(const Dynamic& song, int index, double fallbackTempo);

// Grid lane (0 to 7) of a drawn note: its lane inside its half, moved to the
// other half when its side is not the section's; event markers stay negative.
int gridLane(int noteData, bool mustPress, bool mustHitSection);
// The selected note's grey at pulse value v (0.4 to 1 of full brightness).
uint32_t pulseColor(double v);
// "4 / 1" ... "1 / 24".
std::string zoomLabel(double zoom);
// The beat one snap before or after `beat` (snap = rows per four beats).
double snappedBeat(double beat, int quantization, bool forward);
// Whether a metronome tick sounds between two song positions.
bool metronomeTicks(double position, double last, double bpm, double offset);
// The information text under the song time.
std::string infoText(double songPosition, double musicLength, int section, double decBeat, int step, int quantization);
// floor(v * 100 + 0.5) / 100 in its shortest decimal form.
std::string round2(double v);

// One drawn note as the note pass sees it.
struct PassNote {
    double strumTime = 0;
    int noteData = 0;
    bool mustPress = false;
    double sustainLength = 0;
};
// What one frame of the note pass asks for.
struct PassResult {
    struct Light {
        int lane;          // grid lane of the receptor
        double resetAnim;  // seconds until it goes back to "static"
    };
    std::vector<Light> lights;
    std::vector<std::string> sounds;  // at most one per lane number
};
// The notes crossed between `last` (excluded) and `position` (included) while
// playing: every one lights its receptor; one hit sound per lane number (0 to
// 3) plays when the side's box is ticked ("GF_<n>" when the player is "gf").
PassResult notePass(const std::vector<PassNote>& notes, double position, double last, bool playing, bool mustHitSection,
                    bool soundBf, bool soundDad, const std::string& player1);

// Waveform slices: per channel [minimum magnitudes, maximum values], one
// entry per slice of the section's samples, added into `lists`.
using Slices = Array<Array<Array<double>>>;
Slices newSlices();
Slices waveformData(const AudioBuffer* buffer, double startMs, double endMs, double scale, Slices lists, double count);

}  // namespace chartrules
