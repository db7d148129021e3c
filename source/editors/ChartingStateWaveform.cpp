// The waveform of the shown section behind the lanes.
#include "editors/ChartingState.h"

#include "Conductor.h"
#include "editors/ChartWaveform.h"
#include "editors/ChartingRules.h"

#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "lime/media/AudioBuffer.h"

#include <algorithm>
#include <cmath>

namespace {
// Gives null when there is no sound or it has no loaded data, so callers test one result only.
Ref<AudioBuffer> bufferOf(const Ref<FlxSound>& sound) {
    return sound && sound->_sound ? sound->_sound->buffer : Ref<AudioBuffer>();
}
}  // namespace

// Passes the buffer on as a raw pointer, so the caller's Ref has to live through the call. The
// second argument is ignored.
Array<Array<Array<double>>> ChartingState::waveformData(const Ref<AudioBuffer>& buffer, const Dynamic&, double time,
                                                        double endTime, double multiply,
                                                        Array<Array<Array<double>>> array, double steps) {
    return chartrules::waveformData(buffer.get(), time, endTime, multiply, array, steps);
}

// Repaints only when the section's time span, the grid height, one of the two switches or one of
// the buffers has changed since the last call.
void ChartingState::updateWaveform() {
    auto* canvas = dynamic_cast<ChartWaveform*>(waveformSprite.get());
    if (!canvas) return;
    int gridHeight = gridBG ? toInt(std::trunc(gridBG->height)) : FlxG::height;
    Dynamic saved = FlxG::save ? FlxG::save->data : Dynamic();
    // Four steps per beat, rounded to whole steps: 4 beats with steps of 125 ms cover 2000 ms.
    double steps = roundToInt(getSectionBeats().asFloat() * 4);
    double start = sectionStartTime();
    double end = start + Conductor::stepCrochet * steps;
    WaveKey key{start,
                end,
                gridHeight,
                saved.get("chart_waveformInst").asBool(),
                saved.get("chart_waveformVoices").asBool(),
                bufferOf(SoundFrontEnd::currentMusic()).get(),
                bufferOf(vocals).get()};
    // The canvas already shows exactly this.
    if (waveShown_ && key == shownWave_) return;
    // Stored before the return for two switched-off waveforms, so an empty canvas is remembered
    // too.
    shownWave_ = key;
    waveShown_ = true;
    // A canvas of another size than the grid (a zoom made while the waveform
    // was off) is made again too.
    int canvasWidth = toInt(std::trunc(GRID_SIZE * 8.0));
    if (waveformPrinted || canvas->canvasWidth() != canvasWidth || canvas->canvasHeight() != gridHeight) {
        canvas->resetCanvas(canvasWidth, gridHeight);
        waveformPrinted = false;
    }
    bool inst = key.inst, voices = key.voices;
    if (!inst && !voices) return;

    if (!wavData) wavData = chartrules::newSlices();
    // Empties the lists but keeps the arrays for reuse; old samples would otherwise show in the
    // new section.
    for (const auto& side : wavData->items)
        if (side)
            for (const auto& list : side->items)
                if (list) list->clear();

    if (inst)
        if (Ref<AudioBuffer> b = bufferOf(SoundFrontEnd::currentMusic()))
            wavData = waveformData(b, Dynamic(), start, end, 1, wavData, gridHeight);
    // With both switches on, this pass gets the lists the instrumental has just filled.
    if (voices)
        if (Ref<AudioBuffer> b = bufferOf(vocals))
            wavData = waveformData(b, Dynamic(), start, end, 1, wavData, gridHeight);

    int w = toInt(std::trunc(GRID_SIZE * 8.0));
    int half = toInt(std::trunc(w * 0.5));
    // Scales samples to pixels. With a width of 320, a sample of 0.28 becomes 80, then 40 after
    // the halving below.
    double gain = w / 1.12;
    auto list = [this](int side, int which) {
        Array<Array<double>> s = wavData ? wavData->at(side) : nullptr;
        return s ? s->at(which) : Array<double>();
    };
    Array<double> lists[4] = {list(0, 0), list(0, 1), list(1, 0), list(1, 1)};
    int rows = 0;
    for (const auto& l : lists)
        if (l) rows = std::max(rows, l->length());
    for (int r = 0; r < rows; ++r) {
        double v[4];
        for (int i = 0; i < 4; ++i) {
            double x = lists[i] ? lists[i]->at(r) : 0;
            // Each value is held to a quarter of the width, so two of them together reach the
            // canvas edge at most.
            v[i] = std::clamp(x * gain, -static_cast<double>(half), static_cast<double>(half)) / 2;
        }
        double lm = v[0], lx = v[1], rm = v[2], rx = v[3];
        // One pixel row around the centre: the two minimum values reach left, the two maximum
        // values right.
        canvas->fillRect(half - (lm + rm), r, (lm + lx) + (rm + rx), 1, FlxColor(0xFF0000FFu));
    }
    waveformPrinted = true;
}
