// How far a voice's reported position leads what the speaker is playing.
//
// A simulated device runs the real mixer on its own thread: it asks for a
// 512-frame buffer whenever it still holds `queue` frames to play, and plays
// output frame j at exactly start + (j + queue) / rate. The track's samples
// encode their own frame number, so the frame at the speaker at any moment
// is read back from the output. The game thread reads the mixer's position at
// random moments (0.5 to 3 ms apart) and compares it with what the speaker
// plays at that moment: through a start from the top, after a seek while
// playing and after a pause and resume (each measured once the device has
// played out what was mixed before the change).
//
// Prints the median lead and the 99th percentile of its size for device
// queues of one and two buffers, each with its ratio to its goal:
//  - median within 1 ms: the clock is what is heard, not what was mixed. 1 ms
//    is under a tenth of one mix (11.6 ms) and a quarter of a 240 Hz frame;
//  - 99th percentile under one mix: the clock is taken again at every
//    callback, so no error outlives a buffer. A device thread that wakes late
//    (a loaded machine) stamps its buffer late and the clock lags for that
//    buffer; reads that were themselves preempted are left out.
#include "audio/Mixer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kBuffer = Mixer::BUFFER_FRAMES;
constexpr double kMedianGoalMs = 1.0;
constexpr double kSpreadGoalMs = 1000.0 * kBuffer / Mixer::RATE;

// Frame i of the track holds i: the low 14 bits on the left, the next 14 on
// the right (values under 16384 come out of the mix unchanged at full gain).
std::shared_ptr<PcmData> numberedTrack(int64_t frames) {
    auto p = std::make_shared<PcmData>();
    p->samples.resize(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
        p->samples[static_cast<size_t>(2 * i)] = static_cast<int16_t>(i & 0x3FFF);
        p->samples[static_cast<size_t>(2 * i + 1)] = static_cast<int16_t>((i >> 14) & 0x3FFF);
    }
    return p;
}

class SimDevice {
public:
    SimDevice(int queue, double seconds)
        : queue_(queue), track_(static_cast<size_t>(seconds * Mixer::RATE) + kBuffer, -1) {}
    ~SimDevice() { stop(); }

    void start() {
        start_ = Clock::now();
        thread_ = std::thread([this] { run(); });
    }
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // The track frame at the speaker at `t` (fractional); negative when
    // nothing of the track is playing or the output is not known.
    double heardAt(Clock::time_point t) const {
        double p = std::chrono::duration<double>(t - start_).count() * Mixer::RATE - queue_;
        if (p < 0) return -1;
        auto j = static_cast<int64_t>(p);
        if (j + 1 >= written_.load(std::memory_order_acquire)) return -1;
        int32_t a = track_[static_cast<size_t>(j)], b = track_[static_cast<size_t>(j + 1)];
        if (a < 0 || b != a + 1) return -1;  // silence or a jump in the track
        return a + (p - static_cast<double>(j));
    }

private:
    void run() {
        std::vector<int16_t> buf(static_cast<size_t>(kBuffer) * 2);
        while (!stop_) {
            int64_t w = written_.load(std::memory_order_relaxed);
            if (w + kBuffer > static_cast<int64_t>(track_.size())) break;
            // Asks for the next buffer once it holds `queue` frames: at start + w / rate.
            std::this_thread::sleep_until(start_ + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(double(w) / Mixer::RATE)));
            Mixer::get().mix(buf.data(), kBuffer);
            for (int i = 0; i < kBuffer; ++i) {
                int l = buf[static_cast<size_t>(2 * i)], r = buf[static_cast<size_t>(2 * i + 1)];
                track_[static_cast<size_t>(w + i)] = (l == 0 && r == 0) ? -1 : (l | (r << 14));
            }
            written_.store(w + kBuffer, std::memory_order_release);
        }
    }

    int queue_;
    std::vector<int32_t> track_;  // output frame -> track frame (-1: silence)
    std::atomic<int64_t> written_{0};
    std::atomic<bool> stop_{false};
    Clock::time_point start_;
    std::thread thread_;
};

struct Figures {
    double median = 0, p99 = 0, worst = 0;
    size_t reads = 0;
};

Figures figures(std::vector<double> leads) {
    Figures f;
    f.reads = leads.size();
    if (leads.empty()) return f;
    std::sort(leads.begin(), leads.end());
    f.median = leads[leads.size() / 2];
    std::vector<double> size(leads.size());
    std::transform(leads.begin(), leads.end(), size.begin(), [](double x) { return std::abs(x); });
    std::sort(size.begin(), size.end());
    f.p99 = size[std::min(size.size() - 1, size.size() * 99 / 100)];
    f.worst = size.back();
    return f;
}

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Reads the position for `seconds` after `settle` seconds, at random gaps.
void measure(SimDevice& dev, const std::shared_ptr<Voice>& v, double settle, double seconds, std::vector<double>& leads,
             uint32_t& seed, int& skipped) {
    sleepFor(settle);
    auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        seed = seed * 1664525u + 1013904223u;
        sleepFor(0.0005 + 0.0025 * ((seed >> 8) & 0xFFFF) / 65536.0);
        auto t1 = Clock::now();
        double reported = Mixer::get().position(v);
        auto t2 = Clock::now();
        if (t2 - t1 > std::chrono::microseconds(50)) {  // preempted while reading: no sure moment
            ++skipped;
            continue;
        }
        double heard = dev.heardAt(t1 + (t2 - t1) / 2);
        if (heard < 0) continue;
        leads.push_back((reported - heard) * 1000.0 / Mixer::RATE);
    }
}

void BM_AudioClockLead(benchmark::State& state) {
    const int queue = static_cast<int>(state.range(0));
    auto pcm = numberedTrack(static_cast<int64_t>(40) * Mixer::RATE);
    Figures all;
    for (auto _ : state) {
        Mixer& m = Mixer::get();
        m.useExternalDevice(queue);
        auto v = m.createVoice(pcm);
        std::vector<double> phase[3], every;
        uint32_t seed = 12345;
        int skipped = 0;
        const double drain = static_cast<double>(queue + 2 * kBuffer) / Mixer::RATE + 0.002;
        {
            SimDevice dev(queue, 8);
            dev.start();
            sleepFor(0.03);
            m.play(v, 0);
            measure(dev, v, 0, 1.5, phase[0], seed, skipped);
            m.seek(v, 20 * Mixer::RATE);
            measure(dev, v, drain, 1.5, phase[1], seed, skipped);
            m.pause(v);
            sleepFor(0.1);
            m.play(v, std::llround(m.position(v)));
            measure(dev, v, drain, 1.5, phase[2], seed, skipped);
            dev.stop();
        }
        m.releaseVoice(v);
        m.useManualClock();
        const char* names[] = {"start from the top", "seek while playing", "pause and resume"};
        std::printf("device queue %d frames (%.1f ms), buffer %d frames:\n", queue, queue * 1000.0 / Mixer::RATE,
                    kBuffer);
        for (int i = 0; i < 3; ++i) {
            Figures f = figures(phase[i]);
            std::printf("  %-20s lead median %+7.3f ms, |lead| p99 %6.3f ms, worst %6.3f ms (%zu reads)\n", names[i],
                        f.median, f.p99, f.worst, f.reads);
            every.insert(every.end(), phase[i].begin(), phase[i].end());
        }
        all = figures(every);
        std::printf("  (%d reads taking over 50 us left out)\n", skipped);
        double medianRatio = std::abs(all.median) / kMedianGoalMs, spreadRatio = all.p99 / kSpreadGoalMs;
        std::printf(
            "  all: lead median %+.3f ms: %.2f of the goal (within %.1f ms); |lead| p99 %.3f ms: %.2f of the "
            "goal (under one mix, %.1f ms)\n",
            all.median, medianRatio, kMedianGoalMs, all.p99, spreadRatio, kSpreadGoalMs);
        state.counters["lead_median_ms"] = all.median;
        state.counters["lead_p99_ms"] = all.p99;
        state.counters["median_ratio_to_goal"] = medianRatio;
        state.counters["p99_ratio_to_goal"] = spreadRatio;
    }
}
BENCHMARK(BM_AudioClockLead)
    ->Arg(Mixer::BUFFER_FRAMES)
    ->Arg(2 * Mixer::BUFFER_FRAMES)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
}  // namespace
