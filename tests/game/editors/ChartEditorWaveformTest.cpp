// The waveform: slices of known tones, and the editor's canvas for the shown
// section from the instrumental, the voices or both.
#include "ChartEditorFixture.h"

#include "editors/ChartWaveform.h"
#include "editors/ChartingRules.h"

#include "lime/media/AudioBuffer.h"
#include "openfl/media/Sound.h"

#include <cmath>

namespace {

using chartrules::Slices;

// A buffer of `frames` frames at 44.1 kHz from one function per channel.
Ref<AudioBuffer> tone(int channels, int frames, const std::function<int(int, int)>& sample) {
    auto pcm = std::make_shared<PcmData>();
    pcm->sampleRate = 44100;
    pcm->channels = channels;
    pcm->samples.resize(static_cast<size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            pcm->samples[static_cast<size_t>(f * channels + c)] = static_cast<int16_t>(sample(f, c));
    return make<AudioBuffer>(pcm);
}

std::vector<double> list(const Slices& s, int side, int which) { return s->at(side)->at(which)->items; }

TEST(ChartWaveformSlices, AKnownToneGivesItsPeaksPerSlice) {
    // Left: a sine of amplitude 16384 (100 frames a period); right: a square of 8192.
    auto buffer = tone(2, 44100, [](int f, int c) {
        if (c == 0) return static_cast<int>(std::lround(16384 * std::sin(2 * M_PI * f / 100.0)));
        return (f / 50) % 2 == 0 ? 8192 : -8192;
    });
    Slices s = chartrules::waveformData(buffer.get(), 0, 1000, 1, nullptr, 100);
    // 441 frames a slice; the first closes at frame 0 (slices sit on multiples
    // of the slice length), then one per 441 frames, at most count + 1.
    std::vector<double> lmax = list(s, 0, 1), lmin = list(s, 0, 0), rmax = list(s, 1, 1), rmin = list(s, 1, 0);
    ASSERT_EQ(lmax.size(), 101u);
    EXPECT_EQ(lmax[0], 0);
    EXPECT_EQ(rmax[0], 8192 / 65535.0);
    EXPECT_EQ(rmin[0], 0);
    for (size_t i = 1; i < 100; ++i) {
        EXPECT_NEAR(lmax[i], 16384 / 65535.0, 1e-6) << i;
        EXPECT_NEAR(lmin[i], 16384 / 65535.0, 1e-6) << i;
        EXPECT_EQ(rmax[i], 8192 / 65535.0) << i;
        EXPECT_EQ(rmin[i], 8192 / 65535.0) << i;
    }
    // Scaled, and added into lists given.
    Slices twice = chartrules::waveformData(buffer.get(), 0, 1000, 1, s, 100);
    EXPECT_EQ(twice, s);
    EXPECT_NEAR(list(s, 1, 1)[5], 2 * 8192 / 65535.0, 1e-12);
    Slices half = chartrules::waveformData(buffer.get(), 0, 1000, 0.5, nullptr, 100);
    EXPECT_NEAR(list(half, 1, 1)[5], 4096 / 65535.0, 1e-12);
}

TEST(ChartWaveformSlices, ExtremesMonoEdgesAndMissingAudio) {
    // The extreme samples: 0x8000 reads -32768, 0x7FFF 32767.
    auto extremes = tone(2, 4410, [](int f, int c) { return f == 7 ? (c == 0 ? -32768 : 32767) : 0; });
    Slices s = chartrules::waveformData(extremes.get(), 0, 100, 1, nullptr, 10);
    EXPECT_DOUBLE_EQ(list(s, 0, 0)[1], 32768 / 65535.0);
    EXPECT_DOUBLE_EQ(list(s, 1, 1)[1], 32767 / 65535.0);
    // Mono: the right side repeats the left.
    auto mono = tone(1, 4410, [](int f, int) { return f % 20 < 10 ? 1000 : -3000; });
    Slices m = chartrules::waveformData(mono.get(), 0, 100, 1, nullptr, 10);
    EXPECT_EQ(list(m, 1, 0), list(m, 0, 0));
    EXPECT_EQ(list(m, 1, 1), list(m, 0, 1));
    EXPECT_NEAR(list(m, 0, 0)[3], 3000 / 65535.0, 1e-12);
    // Fewer samples than slices: nothing written.
    Slices few = chartrules::waveformData(mono.get(), 0, 1, 1, nullptr, 1280);
    EXPECT_EQ(list(few, 0, 0), std::vector<double>{0});
    // Past the end of the audio: only zeros.
    Slices late = chartrules::waveformData(mono.get(), 5000, 6000, 1, nullptr, 10);
    for (double v : list(late, 0, 1)) EXPECT_EQ(v, 0);
    // No buffer: fresh default lists, the given ones untouched.
    Slices given = chartrules::newSlices();
    given->at(0)->at(0)->push(9);
    Slices none = chartrules::waveformData(nullptr, 0, 10, 1, given, 10);
    EXPECT_NE(none, given);
    EXPECT_EQ(list(none, 0, 0), std::vector<double>{0});
    EXPECT_EQ(list(given, 0, 0), (std::vector<double>{0, 9}));
}

class ChartWaveformTest : public ChartEditorTest {
protected:
    ChartWaveform* canvas() const { return dynamic_cast<ChartWaveform*>(editor->waveformSprite.get()); }
};

TEST_F(ChartWaveformTest, TheCanvasShowsTheShownSectionOfTheChosenTracks) {
    Dynamic song = blankChart(4, 150);
    open(song);
    ASSERT_TRUE(canvas());
    EXPECT_EQ(editor->waveformSprite->x, 40);
    // Both options off: an empty canvas.
    editor->updateWaveform();
    EXPECT_EQ(canvas()->barCount(), 0u);

    editor->changeSection(2);
    tick("Charting", "Waveform for Instrumental");
    ASSERT_TRUE(FlxG::save->data.get("chart_waveformInst").asBool());
    EXPECT_EQ(canvas()->canvasWidth(), 320);
    EXPECT_EQ(canvas()->canvasHeight(), 640);
    // One slice per grid row, plus the one that falls below the canvas.
    EXPECT_EQ(editor->wavData->at(0)->at(1)->length(), 641);
    // The slices are those of the section's span of the instrumental.
    Ref<AudioBuffer> inst = FlxG::sound->music->_sound->buffer;
    Slices expected = chartrules::waveformData(inst.get(), 3200, 4800, 1, chartrules::newSlices(), 640);
    for (int r : {5, 100, 400, 639}) {
        EXPECT_NEAR(editor->wavData->at(0)->at(1)->at(r), list(expected, 0, 1)[static_cast<size_t>(r)], 1e-12) << r;
        EXPECT_NEAR(editor->wavData->at(1)->at(0)->at(r), list(expected, 1, 0)[static_cast<size_t>(r)], 1e-12) << r;
    }
    size_t bars = canvas()->barCount();
    EXPECT_GT(bars, 300u);
    // A row's bar: its left and right extents around the middle (160).
    int row = 400;
    double gain = 320 / 1.12;
    auto scaled = [&](double v) { return std::clamp(v * gain, -160.0, 160.0) / 2; };
    double left = scaled(list(expected, 0, 0)[row]) + scaled(list(expected, 1, 0)[row]);
    double right = scaled(list(expected, 0, 1)[row]) + scaled(list(expected, 1, 1)[row]);
    if (left + right >= 2) {
        EXPECT_EQ(canvas()->getPixel32(static_cast<int>(160 - left / 2), row), 0xFF0000FFu);
        EXPECT_EQ(canvas()->getPixel32(static_cast<int>(160 + right - 1), row), 0xFF0000FFu);
        EXPECT_EQ(canvas()->getPixel32(static_cast<int>(160 + right + 2), row), 0u);
    }

    // Voices only, then both summed (chosen by hand in the save).
    tick("Charting", "Waveform for Voices");
    EXPECT_FALSE(FlxG::save->data.get("chart_waveformInst").asBool());
    Ref<AudioBuffer> voices = editor->vocals->_sound->buffer;
    Slices v = chartrules::waveformData(voices.get(), 3200, 4800, 1, chartrules::newSlices(), 640);
    EXPECT_NEAR(editor->wavData->at(0)->at(1)->at(200), list(v, 0, 1)[200], 1e-12);
    FlxG::save->data.set("chart_waveformInst", true);
    editor->updateWaveform();
    EXPECT_NEAR(editor->wavData->at(0)->at(1)->at(200), list(v, 0, 1)[200] + list(expected, 0, 1)[200], 1e-12);

    // The canvas follows the grid at another zoom: one row a pixel.
    editor->curZoom = 4;
    editor->updateZoom();
    EXPECT_EQ(canvas()->canvasHeight(), 40 * 16 * 3);
    EXPECT_EQ(editor->wavData->at(0)->at(1)->length(), 40 * 16 * 3 + 1);
    // Both off again: wiped.
    FlxG::save->data.set("chart_waveformInst", false);
    FlxG::save->data.set("chart_waveformVoices", false);
    editor->updateWaveform();
    EXPECT_EQ(canvas()->barCount(), 0u);
}

// A zoom made while the waveform is off: switched on, it covers the new grid.
TEST_F(ChartWaveformTest, SwitchedOnAfterAZoomItCoversTheWholeGrid) {
    open(blankChart(4, 150));
    ASSERT_TRUE(canvas());
    EXPECT_EQ(canvas()->canvasHeight(), 640);
    editor->curZoom = 4;  // 3 times
    editor->updateZoom();
    ASSERT_EQ(editor->gridBG->height, 640 * 3);
    tick("Charting", "Waveform for Instrumental");
    ASSERT_TRUE(FlxG::save->data.get("chart_waveformInst").asBool());
    EXPECT_EQ(canvas()->canvasWidth(), 320);
    EXPECT_EQ(canvas()->canvasHeight(), 640 * 3);
    // Bars below the old height are drawn: more bars than the old canvas had rows.
    EXPECT_GT(canvas()->barCount(), 640u);
    int below = 0;
    for (int y = 700; y < 640 * 3; y += 10)
        for (int x = 120; x < 200; ++x)
            if (canvas()->getPixel32(x, y) == 0xFF0000FFu) {
                ++below;
                break;
            }
    EXPECT_GT(below, 50);
    // Back to a smaller zoom, off and on again: the canvas shrinks with the grid.
    tick("Charting", "Waveform for Instrumental");
    editor->curZoom = 2;
    editor->updateZoom();
    tick("Charting", "Waveform for Instrumental");
    EXPECT_EQ(canvas()->canvasHeight(), 640);
}

}  // namespace
