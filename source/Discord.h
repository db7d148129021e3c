#pragma once
// Rich presence in a running chat client (DiscordClient, over DiscordRpc).
//
// initialize starts the presence thread: it starts the client with clientID
// and the three handlers, then runs the client's pending callbacks every
// callbackInterval until shutdown. shutdown sets the stop flag, wakes and
// joins the thread, and only then shuts the client down, so no handler runs
// after it returns. A program that ends without shutdown (exit() when the
// display connection is lost, a fatal error) joins the thread as it ends. An
// empty clientID (the build setting JIVVIN_DISCORD_CLIENT_ID left empty)
// starts no connection at all.
//
// changePresence times: start is now when hasStartTimestamp is true, else 0;
// a positive endTimestamp (a duration in ms) is always now plus that
// duration, 0 or less sends no end time. Both go out as 64-bit seconds.
#include "DiscordRpc.h"
#include "core/Object.h"

#include <chrono>
#include <optional>
#include <string>

struct lua_State;

class DiscordClient : public Object {
    REFLECT_CLASS_DECL(DiscordClient)
public:
    static bool isInitialized;
    // The application identifier (decimal digits), from the build setting.
    static std::string clientID;
    // How often the presence thread runs pending callbacks.
    static std::chrono::milliseconds callbackInterval;

    static void initialize();
    static void shutdown();
    // The presence last asked for (what a running client would show).
    static DiscordPresence lastPresence;
    static void changePresence(const std::string& details, const std::optional<std::string>& state = std::nullopt,
                               const std::optional<std::string>& smallImageKey = std::nullopt,
                               bool hasStartTimestamp = false, double endTimestamp = 0);
    static void onReady();
    static void onError(int errorCode, const std::string& message);
    static void onDisconnected(int errorCode, const std::string& message);
    // Registers the global Lua function "changePresence" in the state.
    static void addLuaCallbacks(lua_State* lua);
};
