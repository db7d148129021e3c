#include "platform/VirtualHost.h"

#include <algorithm>

void VirtualHost::at(double time, const SDL_Event& e) {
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

bool VirtualHost::advance(double to) {
    double next = std::min(to, quitAt_);
    if (!scheduled_.empty()) next = std::min(next, scheduled_.front().first);
    next = std::max(next, now_);
    if (onAdvance) onAdvance(now_, next);
    now_ = next;
    if (now_ >= quitAt_) quit_ = true;
    bool woke = false;
    while (!scheduled_.empty() && scheduled_.front().first <= now_) {
        auto ev = scheduled_.front();
        scheduled_.erase(scheduled_.begin());
        if (onMoment) onMoment(ev.first, ev.second);
        arrived_.push_back(ev);
        woke = true;
    }
    return woke;
}

void VirtualHost::waitUntil(double deadline) {
    while (now_ < deadline && !quit_)
        if (advance(deadline) && wakeOnEvent) return;
}

void VirtualHost::spend(double seconds) {
    for (double end = now_ + seconds; now_ < end && !quit_;) advance(end);
}

void VirtualHost::present() {
    ++presented;
    spend(presentCost);
}

void VirtualHost::whenClosed(const void* owner, std::function<void()> fn) {
    forget(owner);
    closers_.emplace_back(owner, std::move(fn));
}

void VirtualHost::forget(const void* owner) {
    std::erase_if(closers_, [owner](const auto& c) { return c.first == owner; });
}

VirtualHost::~VirtualHost() {
    auto closers = std::move(closers_);
    for (auto& c : closers) c.second();
}
