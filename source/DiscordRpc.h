#pragma once
// A small client of the chat application's local rich-presence interface.
//
// Transport: a Unix stream socket "discord-ipc-N" (N = 0..9, first that
// accepts) in $XDG_RUNTIME_DIR, else $TMPDIR, $TMP, $TEMP, else /tmp. Every
// message is a frame: uint32 little-endian opcode, uint32 little-endian byte
// length, then that many bytes of UTF-8 JSON. Opcodes: 0 handshake
// {"v":1,"client_id":...}, 1 frame (commands and dispatched events), 2 close
// {"code":..,"message":..}, 3 ping (answered by 4 pong with the same body).
//
// The client owns one I/O thread: it connects, sends the handshake, waits for
// the READY event, sends the latest presence whenever one is pending, answers
// pings, and after a drop or a failed attempt tries again every
// reconnectDelay. Ready, error and disconnect events queue up until
// runCallbacks hands them to the handlers on the calling thread. A disconnect
// is reported only for a connection that had been opened (handshake sent), so
// with no chat client running nothing is reported and nothing fails.
//
// A program that ends without shutdown stops and joins the I/O thread as it
// ends. All functions are safe to call from any thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

struct DiscordPresence {
    // Empty strings and zero times are left out of the message.
    std::string details;
    std::string state;
    std::string largeImageKey;
    std::string largeImageText;
    std::string smallImageKey;
    std::string smallImageText;
    int64_t startTimestamp = 0;  // seconds since 1970-01-01 UTC
    int64_t endTimestamp = 0;
};

struct DiscordHandlers {
    std::function<void()> ready;
    std::function<void(int errorCode, const std::string& message)> errored;
    std::function<void(int errorCode, const std::string& message)> disconnected;
};

namespace DiscordRpc {
// Starts the I/O thread (a second call without shutdown does nothing).
void initialize(const std::string& applicationId, DiscordHandlers handlers);
// Replaces the pending presence; sent as soon as the connection is ready.
void updatePresence(const DiscordPresence& presence);
// Runs the queued handler calls on the calling thread.
void runCallbacks();
// Stops the I/O thread, closes the connection and drops queued events.
void shutdown();

// Pause between connection attempts.
extern std::chrono::milliseconds reconnectDelay;
}  // namespace DiscordRpc
