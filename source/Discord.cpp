/*
 * Keeps one background thread that starts the rich-presence client and then runs its queued
 * callbacks at a fixed interval, while presence updates go straight from the calling thread to
 * DiscordRpc. Game code, Lua scripts and reflected calls all meet in changePresence, which fills
 * in one DiscordPresence and turns a duration into clock times. The three handlers run on the
 * presence thread, because that is the thread that calls runCallbacks. A stop flag under a mutex,
 * paired with a condition variable, ends the loop.
 */
#include "Discord.h"

#include "DiscordRpc.h"
#include "MainMenuState.h"

#include "core/Reflect.h"
#include "core/Trace.h"

#include <lua.hpp>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifndef JIVVIN_DISCORD_CLIENT_ID
#define JIVVIN_DISCORD_CLIENT_ID ""
#endif

bool DiscordClient::isInitialized = false;
std::string DiscordClient::clientID = JIVVIN_DISCORD_CLIENT_ID;
std::chrono::milliseconds DiscordClient::callbackInterval{2000};

namespace {

struct PresenceThread {
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;

    // The flag is set under the lock so the loop cannot test it, miss the change and then sleep
    // through the notify. The lock is released before the join because the loop needs it to leave
    // its wait. A second call finds nothing to join.
    void stopAndJoin() {
        {
            std::lock_guard g(lock);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }
    // A program that ends without shutdown (exit() on a lost display
    // connection or a fatal error) joins the thread here: one still joinable
    // when destroyed would abort the program.
    ~PresenceThread() { stopAndJoin(); }
};

PresenceThread& presenceThread() {
    static PresenceThread t;
    return t;
}

// With an empty id the client is not started here; runCallbacks then returns at once while the
// client is not running, and the loop idles until it is stopped.
void presenceLoop(std::string id) {
    TRACE("Discord Client starting...");
    if (!id.empty()) {
        DiscordRpc::initialize(id, {&DiscordClient::onReady, &DiscordClient::onError, &DiscordClient::onDisconnected});
    }
    TRACE("Discord Client started.");
    PresenceThread& t = presenceThread();
    for (;;) {
        DiscordRpc::runCallbacks();
        std::unique_lock g(t.lock);
        // wait_for returns the predicate's value: true means stop was set, false means the
        // interval ran out and callbacks are due again. At 2000 ms a queued event can wait about
        // two seconds for its handler, but a stop ends the wait early.
        if (t.wake.wait_for(g, DiscordClient::callbackInterval, [&] { return t.stop; })) break;
    }
}

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::string> optString(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return std::nullopt;
    size_t len = 0;
    // Numbers are accepted too and come back as their text; tables and booleans give null and so
    // nullopt. Copying by length keeps zero bytes inside the string.
    const char* s = lua_tolstring(L, i, &len);
    if (!s) return std::nullopt;
    return std::string(s, len);
}

int luaChangePresence(lua_State* L) {
    std::string details = optString(L, 1).value_or("");
    // Lua truth applies: 0 and "" count as true, only false and nil do not.
    bool hasStart = !lua_isnoneornil(L, 4) && lua_toboolean(L, 4);
    double end = lua_isnumber(L, 5) ? lua_tonumber(L, 5) : 0;
    DiscordClient::changePresence(details, optString(L, 2), optString(L, 3), hasStart, end);
    return 0;
}

std::optional<std::string> optArg(const Args& a, size_t i) {
    if (!a.has(i)) return std::nullopt;
    return a[i].asString();
}

}  // namespace

void DiscordClient::initialize() {
    PresenceThread& t = presenceThread();
    {
        std::lock_guard g(t.lock);
        if (t.thread.joinable() && !t.stop) return;  // already running: never a second thread
        // A finished shutdown leaves stop true; uncleared, it would end the new loop after a
        // single pass.
        t.stop = false;
    }
    // Assigning over a joinable std::thread terminates the program, so the old one is joined
    // first.
    if (t.thread.joinable()) t.thread.join();
    t.thread = std::thread(presenceLoop, clientID);
    TRACE("Discord Client initialized");
    isInitialized = true;
}

void DiscordClient::shutdown() {
    presenceThread().stopAndJoin();
    DiscordRpc::shutdown();
}

DiscordPresence DiscordClient::lastPresence;

void DiscordClient::changePresence(const std::string& details, const std::optional<std::string>& state,
                                   const std::optional<std::string>& smallImageKey, bool hasStartTimestamp,
                                   double endTimestamp) {
    int64_t now = nowMs();
    int64_t start = hasStartTimestamp ? now : 0;
    int64_t end = endTimestamp > 0 ? now + static_cast<int64_t>(endTimestamp) : 0;
    DiscordPresence p;
    p.details = details;
    p.state = state.value_or("");
    p.largeImageKey = "icon";
    p.largeImageText = "Grumb Face Jivvin Version: " + MainMenuState::grumbfaceJivvinVersion;
    p.smallImageKey = smallImageKey.value_or("");
    // Milliseconds become whole seconds, rounded down: now 1700000000500 with a duration of 90000
    // gives 1700000090500, sent as 1700000090. A 0 stays 0 and is left out of the message.
    p.startTimestamp = start / 1000;
    p.endTimestamp = end / 1000;
    lastPresence = p;
    DiscordRpc::updatePresence(p);
}

// Goes to updatePresence directly, so lastPresence keeps what changePresence stored there.
void DiscordClient::onReady() {
    DiscordPresence p;
    p.details = "In the Menus";
    p.largeImageKey = "icon";
    p.largeImageText = "Kinet Engine";
    DiscordRpc::updatePresence(p);
}

void DiscordClient::onError(int errorCode, const std::string& message) { TRACE("Error! ", errorCode, " : ", message); }

void DiscordClient::onDisconnected(int errorCode, const std::string& message) {
    TRACE("Disconnected! ", errorCode, " : ", message);
}

void DiscordClient::addLuaCallbacks(lua_State* lua) {
    if (!lua) return;
    lua_pushcfunction(lua, &luaChangePresence);
    lua_setglobal(lua, "changePresence");
}

REFLECT_CLASS(DiscordClient, Object, "DiscordClient") {
    c.staticField("isInitialized", &DiscordClient::isInitialized);
    c.staticMethod("initialize", &DiscordClient::initialize);
    c.notForScripts("initialize", Reach::Addresses);
    // Optional arguments a script leaves out take the defaults of the C++ signature: no state, no
    // small image, no start time and an end of 0.
    c.rawStaticMethod("changePresence", [](const Args& a) -> Dynamic {
        DiscordClient::changePresence(a[0].asString(), optArg(a, 1), optArg(a, 2), a.has(3) && a[3].asBool(),
                                      a.has(4) ? a[4].asFloat() : 0);
        return Dynamic();
    });
    c.staticMethod("shutdown", &DiscordClient::shutdown);
    c.staticMethod("onReady", &DiscordClient::onReady);
    c.staticMethod("onError", [](int code, std::string message) { DiscordClient::onError(code, message); });
    c.staticMethod("onDisconnected",
                   [](int code, std::string message) { DiscordClient::onDisconnected(code, message); });
}
