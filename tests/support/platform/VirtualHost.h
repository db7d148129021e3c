#pragma once
// A LoopHost on a virtual clock, for driving FlxGame::run without a window
// or real time: time moves only while the loop waits (unless realTimeBusy
// is set), events are scheduled
// at virtual moments and handed out (stamped with their moment) on the next
// turn of the loop. Nothing is drawn.
//
//   VirtualHost host;
//   host.at(1.5, InputInjector::keyEvent(FlxKey::A, true));
//   host.quitAt(3);
//   game->run(host);
#include "platform/LoopHost.h"

#include <SDL.h>

#include <functional>
#include <utility>
#include <vector>

class VirtualHost : public platform::LoopHost {
public:
    // Called as the clock moves from `from` to `to` (benchmarks advance the
    // audio clock with it), and when a scheduled event's moment comes.
    std::function<void(double from, double to)> onAdvance;
    std::function<void(double at, const SDL_Event&)> onMoment;
    // A waiting loop wakes when an event comes (as a window does), or sleeps
    // on to its deadline.
    bool wakeOnEvent = false;
    // Time also passes outside waits, at the real clock's pace: the loop's
    // updates and draws take the time they really take, and events due
    // meanwhile arrive for its next turn.
    bool realTimeBusy = false;

    void at(double time, const SDL_Event& e);
    void quitAt(double time) { quitAt_ = time; }
    int presented = 0;

    double now() override;
    bool nextEvent(SDL_Event& event, double& time) override;
    void waitUntil(double deadline) override;
    void present() override { ++presented; }
    bool closing() const override { return quit_; }
    void quit() override { quit_ = true; }
    render::Renderer* frameRenderer() override { return nullptr; }
    void drawableSize(int& w, int& h) const override { w = h = 0; }
    bool fullscreen() const override { return false; }
    void setFullscreen(bool) override {}
    // Closers run when the host goes away, as a closing window's do.
    void whenClosed(const void* owner, std::function<void()> fn) override;
    void forget(const void* owner) override;
    ~VirtualHost() override;

private:
    // Moves the clock to `to`, taking in the events due by then; true when one came.
    bool moveTo(double to);
    // Adds the real time since the last mark (realTimeBusy).
    void catchUp();
    double now_ = 0;
    double realMark_ = -1;
    double quitAt_ = 1e300;
    bool quit_ = false;
    std::vector<std::pair<double, SDL_Event>> scheduled_;  // by time
    std::vector<std::pair<double, SDL_Event>> arrived_;
    std::vector<std::pair<const void*, std::function<void()>>> closers_;
};
