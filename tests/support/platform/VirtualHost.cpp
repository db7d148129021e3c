/*
 * Runs a clock that jumps between due moments. moveTo alone advances it and shifts due events from
 * scheduled_ to arrived_, where nextEvent takes them in order. waitUntil and catchUp pick the
 * jumps, stopping at each event and at the quit time.
 */
#include "platform/VirtualHost.h"

#include <algorithm>
#include <chrono>

void VirtualHost::at(double time, const SDL_Event& e) {
    // upper_bound inserts after equal times, so events for the same moment keep their call order.
    auto it = std::upper_bound(scheduled_.begin(), scheduled_.end(), time,
                               [](double t, const std::pair<double, SDL_Event>& s) { return t < s.first; });
    scheduled_.insert(it, {time, e});
}

bool VirtualHost::nextEvent(SDL_Event& event, double& time) {
    if (arrived_.empty()) return false;
    event = arrived_.front().second;
    time = arrived_.front().first;
    arrived_.erase(arrived_.begin());
    return true;
}

double VirtualHost::now() {
    if (realTimeBusy) catchUp();
    return now_;
}

bool VirtualHost::moveTo(double to) {
    // An event scheduled in the past must not turn the clock back; it arrives now with its old
    // stamp.
    to = std::max(to, now_);
    if (onAdvance) onAdvance(now_, to);
    now_ = to;
    if (now_ >= quitAt_) quit_ = true;
    bool came = false;
    while (!scheduled_.empty() && scheduled_.front().first <= now_) {
        // Copied and erased before onMoment, so the callback may call at().
        auto ev = scheduled_.front();
        scheduled_.erase(scheduled_.begin());
        if (onMoment) onMoment(ev.first, ev.second);
        arrived_.push_back(ev);
        came = true;
    }
    return came;
}

namespace {
double realSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void VirtualHost::catchUp() {
    // The first call only sets the mark.
    if (realMark_ >= 0) {
        double to = now_ + (realSeconds() - realMark_);
        while (now_ < to && !quit_) {
            double next = std::min(to, quitAt_);
            if (!scheduled_.empty()) next = std::min(next, scheduled_.front().first);
            moveTo(next);
        }
    }
    // Time spent advancing the audio clock is the audio thread's, not the loop's.
    realMark_ = realSeconds();
}

void VirtualHost::waitUntil(double deadline) {
    if (realTimeBusy) catchUp();
    while (now_ < deadline && !quit_) {
        double next = std::min(deadline, quitAt_);
        if (!scheduled_.empty()) next = std::min(next, scheduled_.front().first);
        // With a deadline of 2 and an event at 1.5, wakeOnEvent returns at 1.5; otherwise the wait
        // continues to 2.
        if (moveTo(next) && wakeOnEvent) break;
    }
    if (realTimeBusy) realMark_ = realSeconds();
}

void VirtualHost::whenClosed(const void* owner, std::function<void()> fn) {
    // Keeps one closer per owner, the latest.
    forget(owner);
    closers_.emplace_back(owner, std::move(fn));
}

void VirtualHost::forget(const void* owner) {
    std::erase_if(closers_, [owner](const auto& c) { return c.first == owner; });
}

VirtualHost::~VirtualHost() {
    // Moved out first, so a closer may call forget without disturbing this loop.
    auto closers = std::move(closers_);
    for (auto& c : closers) c.second();
}
