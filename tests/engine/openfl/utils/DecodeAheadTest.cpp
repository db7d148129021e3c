#include "openfl/utils/DecodeAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<bool> gOpen{false};

// Waits for the gate, then gives the path's length.
std::optional<size_t> gatedLength(const std::string& path) {
    while (!gOpen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return path.size();
}

// waitDone answers whether the workers are through the list within the wait,
// and a taken file counts as through.
TEST(DecodeAhead, WaitDoneAnswersWhetherTheWorkersAreThrough) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("decode-ahead-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string a = (dir / "a.bin").string(), b = (dir / "bb.bin").string();
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    gOpen = false;
    {
        openfl::DecodeAhead<size_t> ahead(&gatedLength, 1);
        ahead.start({a, b});
        EXPECT_FALSE(ahead.waitDone(std::chrono::milliseconds(5)));
        gOpen = true;
        EXPECT_TRUE(ahead.waitDone(std::chrono::seconds(10)));
        EXPECT_EQ(ahead.take(b), b.size());
        EXPECT_TRUE(ahead.waitDone(std::chrono::milliseconds(0)));
    }
    {
        openfl::DecodeAhead<size_t> none(&gatedLength, 1);
        EXPECT_TRUE(none.waitDone(std::chrono::milliseconds(0)));  // nothing listed
    }
    std::filesystem::remove_all(dir);
}

std::thread::id gMain;

// On a worker: waits (using no CPU) for the gate; on the test's thread: at once.
std::optional<size_t> stalledOnWorkers(const std::string& path) {
    while (std::this_thread::get_id() != gMain && !gOpen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return path.size() + (std::this_thread::get_id() == gMain ? 0 : 1000);
}

// A worker that gets no time is not waited for: take() decodes the file
// itself, and the worker's later result is dropped.
TEST(DecodeAhead, AWorkerThatGetsNoTimeIsNotWaitedFor) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("decode-ahead-stall-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string a = (dir / "a.bin").string();
    std::ofstream(a) << "a";
    gOpen = false;
    gMain = std::this_thread::get_id();
    {
        openfl::DecodeAhead<size_t> ahead(&stalledOnWorkers, 1);
        ahead.start({a});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the worker is on it
        EXPECT_EQ(ahead.take(a), a.size());                          // decoded here, not by the stalled worker
        EXPECT_TRUE(ahead.waitDone(std::chrono::milliseconds(0)));
        gOpen = true;
    }
    std::filesystem::remove_all(dir);
}

// A file taken before a worker reached it counts as through at once; the wait
// for the one a worker is on keeps to its limit.
TEST(DecodeAhead, AFileTakenBeforeTheWorkersCountsAsThrough) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("decode-ahead-taken-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string a = (dir / "a.bin").string(), b = (dir / "bb.bin").string();
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    gOpen = false;
    gMain = std::this_thread::get_id();
    {
        openfl::DecodeAhead<size_t> ahead(&stalledOnWorkers, 1);
        ahead.start({a, b});
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the worker is on a
        EXPECT_EQ(ahead.take(b), b.size());                          // b waited: decoded here
        EXPECT_EQ(ahead.count(), 1);
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(ahead.waitDone(std::chrono::milliseconds(5)));
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_GE(ms, 5);
        EXPECT_LT(ms, 500);
        gOpen = true;
        EXPECT_TRUE(ahead.waitDone(std::chrono::seconds(10)));
        EXPECT_EQ(ahead.take(a), a.size() + 1000);  // the worker's result
        ahead.drop();
        EXPECT_TRUE(ahead.waitDone(std::chrono::milliseconds(0)));
    }
    std::filesystem::remove_all(dir);
}

std::atomic<int> gDecoded{0};

std::optional<size_t> countedLength(const std::string& path) {
    ++gDecoded;
    return path.size();
}

// Workers started under a hold (of any list) decode nothing until the last
// hold ends; a list dropped under a hold ends its waiting workers.
TEST(DecodeAhead, WorkersStartedUnderAHoldWaitForItsEnd) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("decode-ahead-hold-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string a = (dir / "a.bin").string(), b = (dir / "bb.bin").string();
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    gDecoded = 0;
    {
        openfl::DecodeAhead<size_t> first(&countedLength, 2), second(&countedLength, 1);
        {
            openfl::DecodeHold hold;
            first.start({a});
            {
                openfl::DecodeHold inner;
                second.start({b});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(gDecoded, 0);
            EXPECT_FALSE(first.waitDone(std::chrono::milliseconds(0)));
        }
        EXPECT_TRUE(first.waitDone(std::chrono::seconds(10)));
        EXPECT_TRUE(second.waitDone(std::chrono::seconds(10)));
        EXPECT_EQ(gDecoded, 2);
        EXPECT_EQ(first.take(a), a.size());
        EXPECT_EQ(second.take(b), b.size());
    }
    {
        openfl::DecodeAhead<size_t> dropped(&countedLength, 1);
        openfl::DecodeHold hold;
        dropped.start({a});
        dropped.drop();  // does not wait for the hold
        EXPECT_EQ(gDecoded, 2);
        EXPECT_EQ(dropped.take(a), std::nullopt);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
