#pragma once
// Files decoded ahead on worker threads: start() takes a list of files, the
// workers read and decode them in the order given, and take() hands a file's
// result to the caller's thread (waiting for a worker that has it, or
// decoding it there when no worker has reached it yet). The result is the
// same either way, so nothing depends on the workers' timing.
//
// `decode` reads and decodes one file and touches nothing but its argument;
// it gives no value when the file cannot be read, and take() then gives no
// value either, leaving the file to the caller's own load. Only the caller's
// thread starts, takes and drops.
#include "sys/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#ifdef __linux__
#include <sys/resource.h>
#include <pthread.h>
#include <sched.h>
#endif

namespace openfl {

// While one lives, the workers that start wait before their first file, so a
// caller that starts several lists makes every worker thread before any of
// them decodes: a worker runs at the lowest priority and may be kept off the
// cores while it holds the process's memory map, which making a thread needs.
class DecodeHold {
public:
    DecodeHold() {
        std::lock_guard lock(gate().m);
        ++gate().held;
    }
    ~DecodeHold() {
        {
            std::lock_guard lock(gate().m);
            --gate().held;
        }
        gate().open.notify_all();
    }
    DecodeHold(const DecodeHold&) = delete;
    DecodeHold& operator=(const DecodeHold&) = delete;

    // On a worker: until no hold is left, or `stop` is set.
    static void waitOpen(const std::atomic<bool>& stop) {
        std::unique_lock lock(gate().m);
        gate().open.wait(lock, [&stop] { return gate().held == 0 || stop.load(); });
    }
    // After a `stop` is set.
    static void wake() {
        { std::lock_guard lock(gate().m); }
        gate().open.notify_all();
    }

private:
    struct Gate {
        std::mutex m;
        std::condition_variable open;
        int held = 0;
    };
    static Gate& gate() {
        static Gate g;
        return g;
    }
};

template <class Result>
class DecodeAhead {
public:
    using Decode = std::optional<Result> (*)(const std::string& path);

    DecodeAhead(Decode decode, size_t workers) : decode_(decode), maxWorkers_(workers) {}
    ~DecodeAhead() { drop(); }
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // Replaces the list; files that are not there now are left out.
    void start(const std::vector<std::string>& paths) {
        drop();
        for (const std::string& path : paths) {
            if (find(path) || !FileSystem::exists(path) || FileSystem::isDirectory(path)) continue;
            auto job = std::make_unique<Job>();
            job->path = path;
            jobs_.push_back(std::move(job));
        }
        unfinished_ = static_cast<int>(jobs_.size());
        size_t workers = std::min(jobs_.size(), maxWorkers_);
        for (size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
    }

    // The result for `path` when it is on the list (the job is then gone).
    std::optional<Result> take(const std::string& path) {
        std::unique_lock lock(m_);
        Job* job = find(path);
        if (!job) return std::nullopt;
        std::optional<Result> out;
        if (job->state == Job::Waiting) {
            job->state = Job::Taken;  // the workers skip it; decoded here
            --unfinished_;
            lock.unlock();
            out = decode_(path);
            lock.lock();
        } else {
            // The workers run below the game's thread; one that gets no time
            // (every core busy with other work) is not waited for: the file
            // is decoded here and the worker's result dropped.
            for (;;) {
                double before = workerCpuMs(*job);
                if (done_.wait_for(lock, kPatience, [job] { return job->state == Job::Done; })) {
                    out = std::move(job->result);
                    break;
                }
                if (workerCpuMs(*job) - before < kStarvedMs) {
                    job->state = Job::Taken;
                    --unfinished_;
                    lock.unlock();
                    out = decode_(path);
                    lock.lock();
                    break;
                }
            }
        }
        job->state = Job::Taken;
        job->result.reset();
        return out;
    }

    void drop() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        DecodeHold::wake();
        for (std::thread& t : workers_) t.join();
        workers_.clear();
        jobs_.clear();
        unfinished_ = 0;
        stop_ = false;
    }

    // Waits at most `limit` for the workers to be through the list; answers
    // whether they are (taken files count as through). It takes no lock: a
    // worker holding one may wait long for a core.
    template <class Duration>
    bool waitDone(Duration limit) {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
        for (;;) {
            if (unfinished_.load() == 0) return true;
            auto now = Clock::now();
            if (now >= end) return false;
            std::this_thread::sleep_for(std::min<Clock::duration>(end - now, kPoll));
        }
    }

    int count() {
        std::lock_guard lock(m_);
        return static_cast<int>(
            std::count_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return j->state != Job::Taken; }));
    }

private:
    static constexpr int kWorkerNice = 19;
    static constexpr std::chrono::milliseconds kPatience{20};
    static constexpr double kStarvedMs = 2;  // worker time in kPatience below which it starves
    static constexpr std::chrono::microseconds kPoll{200};
    struct Job {
        enum State { Waiting, Running, Done, Taken };
        std::string path;
        State state = Waiting;
        std::optional<Result> result;
#ifdef __linux__
        clockid_t workerClock{};  // the CPU clock of the worker on it (Running)
#endif
    };

    // The CPU time of the worker on a running job (ms); large when unknown,
    // so that it never reads as starving.
    static double workerCpuMs(const Job& job) {
#ifdef __linux__
        timespec ts{};
        if (clock_gettime(job.workerClock, &ts) == 0) return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
#endif
        (void)job;
        static double tick = 0;
        return tick += 1e9;
    }

    void work() {
#ifdef __linux__
        // Below the game's thread: on a busy core the frames come first.
        setpriority(PRIO_PROCESS, 0, kWorkerNice);
        sched_param idle{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
        clockid_t clock{};
        pthread_getcpuclockid(pthread_self(), &clock);
        std::this_thread::yield();  // a thread just made runs at once on a busy core: give it back
#endif
        DecodeHold::waitOpen(stop_);
        std::unique_lock lock(m_);
        while (!stop_) {
            auto next = std::find_if(jobs_.begin(), jobs_.end(),
                                     [](const auto& j) { return j->state == Job::Waiting; });
            if (next == jobs_.end()) break;
            Job* job = next->get();
            job->state = Job::Running;
#ifdef __linux__
            job->workerClock = clock;
#endif
            lock.unlock();
            std::optional<Result> result = decode_(job->path);
            lock.lock();
            if (job->state == Job::Running) {  // not taken over by take()
                job->result = std::move(result);
                job->state = Job::Done;
                --unfinished_;
            }
            // Woken, the game's thread runs at once on this core: it must find
            // the lock free, or wait for this thread to get the core back.
            lock.unlock();
            done_.notify_all();
            lock.lock();
        }
    }

    // Called with the lock held, or before the workers start. A job taken
    // stays in its slot, emptied (a worker may still hold it).
    Job* find(const std::string& path) {
        for (auto& job : jobs_)
            if (job->path == path && job->state != Job::Taken) return job.get();
        return nullptr;
    }

    Decode decode_;
    size_t maxWorkers_;
    std::mutex m_;
    std::condition_variable done_;
    std::vector<std::unique_ptr<Job>> jobs_;
    std::vector<std::thread> workers_;
    std::atomic<bool> stop_{false};   // changed under m_
    std::atomic<int> unfinished_{0};  // jobs waiting or running (changed under m_)
};

}  // namespace openfl
