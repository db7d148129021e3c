/*
 * Works out the numbers and short texts the chart editor shows or acts on, purely from the values
 * passed in. The section functions walk the song's sections in order and carry the last usable
 * tempo forward. notePass relies on gridLane to place its lights, and waveformData writes through
 * addInto into the nested lists that newSlices shapes, so a second call with the same lists adds
 * another track on top of the first.
 */
#include "editors/ChartingRules.h"

#include "Conductor.h"

#include "core/Anon.h"
#include "audio/PcmData.h"
#include "lime/media/AudioBuffer.h"

#include <algorithm>
#include <cmath>

namespace chartrules {

ArrayBase* rows(const Dynamic& list) { return list.asArray(); }

bool isNoteRow(const Dynamic& row) { return row.asArray() && !row.at(2).isNull(); }

bool drawableRow(const Dynamic& row) {
    return row.asArray() && std::isfinite(row.at(0).asFloat()) && std::isfinite(row.at(1).asFloat());
}

void put(const Dynamic& record, std::string_view name, const Dynamic& value) {
    // Lists are turned away explicitly, so a malformed record that is really an array is never
    // given a named field.
    if (Object* o = record.asObject(); o && !record.asArray()) record.set(name, value, Access::Field);
}

double sectionBeats(const Dynamic& song, int index) {
    if (index < 0) return 4;
    return Conductor::getSectionBeats(song, index);
}

double songTempo(const Dynamic& song, double fallback) {
    Dynamic bpm = song.get("bpm");
    return Conductor::validTempo(bpm) ? bpm.asFloat() : fallback;
}

// The tempo change is applied before the section's length is added, so a section counts at its own
// tempo. With four-beat sections at 120 bpm and a change to 60 in section 1, section 2 starts at
// 2000 + 4000 = 6000 ms. The fallback is divided by when the song has no usable tempo, so it must
// be above 0.
double sectionStart(const Dynamic& song, int index, double fallbackTempo) {
    double bpm = songTempo(song, fallbackTempo);
    double position = 0;
    Dynamic notes = song.get("notes");
    int count = std::min(index, notes.length());
    for (int i = 0; i < count; ++i) {
        Dynamic section = notes.at(i);
        if (!section.isObject()) continue;
        if (section.get("changeBPM").asBool() && Conductor::validTempo(section.get("bpm")))
            bpm = section.get("bpm").asFloat();
        position += 60000 / bpm * sectionBeats(song, i);
    }
    return position;
}

double sectionTempo(const Dynamic& song, int index, double fallbackTempo) {
    Dynamic notes = song.get("notes");
    Dynamic own = notes.at(index);
    if (own.get("changeBPM").asBool() && Conductor::validTempo(own.get("bpm"))) return own.get("bpm").asFloat();
    double bpm = songTempo(song, fallbackTempo);
    int count = std::min(index, notes.length());
    for (int i = 0; i < count; ++i) {
        Dynamic section = notes.at(i);
        if (section.get("changeBPM").asBool() && Conductor::validTempo(section.get("bpm")))
            bpm = section.get("bpm").asFloat();
    }
    return bpm;
}

int gridLane(int noteData, bool mustPress, bool mustHitSection) {
    // Lane 2 on the side opposite the section's becomes 6.
    if (noteData > -1 && mustPress != mustHitSection) return noteData + 4;
    return noteData;
}

uint32_t pulseColor(double v) {
    // The clamp keeps the grey within one byte, so the sums below cannot carry into the next
    // channel; 0.4 gives 102, which is 0xFF666666.
    int c = std::clamp(roundToInt(v * 255), 0, 255);
    return 0xFF000000u + static_cast<uint32_t>(c) * 0x10000u + static_cast<uint32_t>(c) * 0x100u +
           static_cast<uint32_t>(c);
}

std::string zoomLabel(double zoom) {
    if (zoom >= 1) return "1 / " + formatFloat(zoom);
    return std::to_string(roundToInt(1 / zoom)) + " / 1";
}

double snappedBeat(double beat, int quantization, bool forward) {
    double snap = quantization / 4.0;
    if (!(snap > 0)) return beat;
    // The step is taken from the nearest snap line, not from the beat itself. At quantization 16
    // there are 4 lines per beat, so 1.3 settles on 1.25 and moves to 1.5 or 1.0.
    double onSnap = std::floor(beat * snap + 0.5) / snap;
    return forward ? onSnap + 1 / snap : onSnap - 1 / snap;
}

bool metronomeTicks(double position, double last, double bpm, double offset) {
    if (!(bpm > 0)) return false;
    double interval = 60 / bpm;
    // A tick falls wherever the count of whole beats differs, so moving backwards over a beat
    // counts too, and crossing several at once still gives one tick. At 120 bpm, going from 990 to
    // 1010 ms takes the count from 1 to 2.
    return std::floor((position + offset) / interval / 1000) != std::floor((offset + last) / interval / 1000);
}

std::string round2(double v) { return formatFloat(std::floor(v * 100 + 0.5) / 100); }

std::string infoText(double songPosition, double musicLength, int section, double decBeat, int step, int quantization) {
    // Cuts to four characters without rounding: 12.375 shows as 12.3.
    std::string beat = formatFloat(decBeat).substr(0, 4);
    return round2(songPosition / 1000) + " / " + round2(musicLength / 1000) + "\nSection: " + std::to_string(section) +
           "\n\nBeat: " + beat + "\n\nStep: " + std::to_string(step) +
           "\n\nBeat Snap: " + std::to_string(quantization) + "th";
}

PassResult notePass(const std::vector<PassNote>& notes, double position, double last, bool playing, bool mustHitSection,
                    bool soundBf, bool soundDad, const std::string& player1) {
    PassResult out;
    bool played[4] = {false, false, false, false};
    for (const PassNote& n : notes) {
        // The lane test also protects the played index below, since a negative lane would give a
        // negative remainder.
        if (!(n.strumTime <= position) || !(n.strumTime > last) || !playing || n.noteData <= -1) continue;
        int lane = gridLane(n.noteData, n.mustPress, mustHitSection);
        out.lights.push_back({lane, n.sustainLength / 1000 + 0.15});
        int data = n.noteData % 4;
        if (played[data]) continue;
        if ((soundBf && n.mustPress) || (soundDad && !n.mustPress)) {
            out.sounds.push_back(player1 == "gf" ? "GF_" + std::to_string(data + 1) : std::string("hitsound"));
            // Set only once a sound is queued, so a note whose side is unticked does not silence
            // the other side's note on the same lane.
            played[data] = true;
        }
    }
    return out;
}

Slices newSlices() {
    // Each list starts with a single 0, so slice 1 is added to that entry and later slices are
    // appended.
    auto side = [] { return newArray<Array<double>>({newArray<double>({0}), newArray<double>({0})}); };
    return newArray<Array<Array<double>>>({side(), side()});
}

namespace {
// Adds v to entry `slice` - 1, or appends it when the list is shorter.
void addInto(const Slices& lists, int side, int which, int slice, double v) {
    Array<Array<double>> s = lists->at(side);
    if (!s) return;
    Array<double> list = s->at(which);
    if (!list) return;
    // Appending lands on the right entry only because slices arrive in order, one at a time,
    // starting from 1.
    if (list->length() < slice) list->push(v);
    else list->items[static_cast<size_t>(slice - 1)] += v;
}
}  // namespace

Slices waveformData(const AudioBuffer* buffer, double startMs, double endMs, double scale, Slices lists, double count) {
    if (!buffer || buffer->get_dataLength() <= 0 || !buffer->pcm()) return newSlices();
    if (!lists) lists = newSlices();
    double perMs = buffer->get_sampleRate() / 1000.0;
    int64_t index = static_cast<int64_t>(std::trunc(startMs * perMs));
    double total = (endMs - startMs) * perMs;
    double slice = std::trunc(total / count);
    // Fewer samples than slices: nothing would be written.
    if (!(count >= 1) || !(slice >= 1) || !std::isfinite(slice) || slice > 1e15) return lists;
    const int64_t sliceLength = static_cast<int64_t>(slice);
    const PcmData& pcm = *buffer->pcm();
    const int channels = pcm.channels;
    const int64_t frames = pcm.frames();
    const int16_t* data = pcm.samples.data();
    // The walk runs to the data's length in bytes (past the last frame, where samples read 0).
    const int64_t end = static_cast<int64_t>(buffer->get_dataLength()) - 1;
    const bool mono = channels < 2;

    // The running extremes as raw samples (divided by 65535 when a slice closes).
    int lmin = 0, lmax = 0, rmin = 0, rmax = 0;
    int done = 0;
    // Slices close at multiples of the slice length counted from the start of the track, so the
    // first may be short: with length 34, index 100 has phase 32 and closes at 102. The extra
    // addition keeps the phase of a negative index at 0 or above.
    int64_t phase = ((index % sliceLength) + sliceLength) % sliceLength;  // index modulo the slice length
    auto close = [&] {
        ++done;
        double lo = std::abs(lmin / 65535.0), hi = lmax / 65535.0;
        addInto(lists, 0, 0, done, lo * scale);
        addInto(lists, 0, 1, done, hi * scale);
        addInto(lists, 1, 0, done, (mono ? lo : std::abs(rmin / 65535.0)) * scale);
        addInto(lists, 1, 1, done, (mono ? hi : rmax / 65535.0) * scale);
        lmin = lmax = rmin = rmax = 0;
    };
    while (index < end) {
        if (index >= frames) {
            // Only silence is left: straight to the next slice boundary.
            int64_t step = phase == 0 ? 0 : sliceLength - phase;
            index += step;
            if (index >= end) break;
            // The first close here still carries the extremes of the last real samples; later ones
            // add zeros.
            close();
            ++index;
            // The modulo matters for a slice length of 1, where every index is a boundary.
            phase = 1 % sliceLength;
            if (done > count) break;
            continue;
        }
        // Time before the track starts is walked but not read, so its slices still close and later
        // entries keep their place.
        if (index >= 0) {
            const int16_t* frame = data + index * channels;
            int left = frame[0];
            lmax = std::max(lmax, left);
            lmin = std::min(lmin, left);
            if (!mono) {
                int right = frame[1];
                rmax = std::max(rmax, right);
                rmin = std::min(rmin, right);
            }
        }
        if (phase == 0) close();
        ++index;
        if (++phase == sliceLength) phase = 0;
        // The slice length was truncated, so the range can hold more slices than asked for; the
        // walk ends after one beyond count.
        if (done > count) break;
    }
    return lists;
}

}  // namespace chartrules
