/*
 * Talks to the local chat client from one I/O thread, with the callers on other threads reaching
 * it through a mutex-guarded Client. Outgoing, updatePresence fills a single slot, and the thread
 * takes the presence from it once READY has arrived, turns it into JSON and sends it as a frame.
 * Incoming, bytes collect in an inbox, are cut into frames and become events, which wait until
 * runCallbacks delivers them. The socket, inbox and ready flag belong to the I/O thread alone, and
 * the lock is not held during socket traffic or handler calls. After initialize, a further
 * initialize has an effect only once shutdown has run.
 */
#include "DiscordRpc.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace DiscordRpc {
std::chrono::milliseconds reconnectDelay{5000};
}

namespace {

enum Opcode : uint32_t { Handshake = 0, Frame = 1, Close = 2, Ping = 3, Pong = 4 };
// The code handed to the disconnected handler when the drop is noticed on this side; a close frame
// brings its own code instead.
constexpr int kPipeClosed = 1;
// Largest body length accepted: 65536 passes, 65537 drops the connection, so a bad header cannot
// make the inbox wait for gigabytes.
constexpr uint32_t kMaxFrame = 64 * 1024;

struct Event {
    enum Kind { Ready, Error, Disconnected } kind;
    int code = 0;
    std::string message;
};

struct Client {
    std::mutex lock;  // guards everything below except the thread's own socket state
    std::condition_variable wake;
    std::thread thread;
    bool running = false;
    bool stop = false;
    std::string applicationId;
    DiscordHandlers handlers;
    std::deque<Event> events;
    // Holds the newest presence only: an update made before the last one was sent replaces it, so
    // a burst of changes sends just the latest.
    std::optional<DiscordPresence> pending;

    // I/O thread only.
    int fd = -1;
    bool ready = false;
    std::vector<char> inbox;
    uint64_t nonce = 0;

    // A program that ends without shutdown (exit() on a lost display
    // connection or a fatal error) stops and joins the I/O thread here.
    ~Client() {
        {
            std::lock_guard g(lock);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }
};

// Built before main, so at exit it outlives the presence thread of
// DiscordClient (built later, so destroyed and joined first), which calls in here.
Client theClient;

Client& client() { return theClient; }

// Just the first variable that is set and not empty counts. If no socket answers in that
// directory, the others are not tried.
std::vector<std::string> socketDirs() {
    for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"}) {
        const char* v = std::getenv(var);
        if (v && *v) return {v};
    }
    return {"/tmp"};
}

// Returns a connected descriptor that the caller must close, or -1.
int connectSocket() {
    for (const std::string& dir : socketDirs()) {
        for (int i = 0; i < 10; ++i) {
            std::string path = dir + "/discord-ipc-" + std::to_string(i);
            sockaddr_un addr{};
            // The path needs room for its closing zero as well, so one that fills sun_path exactly
            // is skipped too, rather than cut short.
            if (path.size() >= sizeof(addr.sun_path)) continue;
            addr.sun_family = AF_UNIX;
            std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
            // Each try gets a new socket, because the state of one whose connect failed is
            // unspecified. SOCK_CLOEXEC keeps the descriptor out of programs started by exec.
            int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return -1;
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return fd;
            ::close(fd);
        }
    }
    return -1;
}

// Writes without blocking for long: a peer that stops reading for a second
// counts as gone, so shutdown never waits on a stuck socket.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE; without it SIGPIPE would by
        // default end the whole program.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            // The second is counted anew for each wait, not for the whole message, so a slow peer
            // that keeps reading is not cut off.
            if (::poll(&p, 1, 1000) <= 0) return false;
            continue;
        }
        if (n <= 0) return false;
        // send may take only part of the data; the loop goes on with the rest.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Both numbers are written byte by byte, so the result does not depend on the machine's byte
// order. Opcode 1 with a 300 byte body starts 01 00 00 00 2C 01 00 00.
bool sendFrame(int fd, uint32_t op, const std::string& body) {
    std::string msg(8, '\0');
    uint32_t len = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) {
        msg[i] = static_cast<char>((op >> (8 * i)) & 0xFF);
        msg[4 + i] = static_cast<char>((len >> (8 * i)) & 0xFF);
    }
    msg += body;
    return writeAll(fd, msg.data(), msg.size());
}

uint32_t readU32(const char* p) {
    uint32_t v = 0;
    // Goes from the highest byte down: 2C 01 00 00 builds 0, 0, 1, then 1 * 256 + 44 = 300.
    // Without the unsigned cast a byte above 0x7F could be sign-extended and spoil the upper bits.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeOptional(Writer& w, const char* key, const std::string& value) {
    if (value.empty()) return;
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

std::string handshakeBody(const std::string& applicationId) {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.StartObject();
    w.Key("v");
    w.Int(1);
    w.Key("client_id");
    w.String(applicationId.c_str(), static_cast<rapidjson::SizeType>(applicationId.size()));
    w.EndObject();
    return buf.GetString();
}

std::string presenceBody(const DiscordPresence& p, int pid, const std::string& nonce) {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.StartObject();
    w.Key("nonce");
    w.String(nonce.c_str());
    w.Key("cmd");
    w.String("SET_ACTIVITY");
    w.Key("args");
    w.StartObject();
    w.Key("pid");
    w.Int(pid);
    w.Key("activity");
    w.StartObject();
    writeOptional(w, "state", p.state);
    writeOptional(w, "details", p.details);
    // The timestamps object, like assets below, is opened only when it will have a member, so no
    // empty object is sent. A presence with details alone gives an activity holding just
    // "details".
    if (p.startTimestamp != 0 || p.endTimestamp != 0) {
        w.Key("timestamps");
        w.StartObject();
        if (p.startTimestamp != 0) {
            w.Key("start");
            w.Int64(p.startTimestamp);
        }
        if (p.endTimestamp != 0) {
            w.Key("end");
            w.Int64(p.endTimestamp);
        }
        w.EndObject();
    }
    if (!p.largeImageKey.empty() || !p.largeImageText.empty() || !p.smallImageKey.empty() ||
        !p.smallImageText.empty()) {
        w.Key("assets");
        w.StartObject();
        writeOptional(w, "large_image", p.largeImageKey);
        writeOptional(w, "large_text", p.largeImageText);
        writeOptional(w, "small_image", p.smallImageKey);
        writeOptional(w, "small_text", p.smallImageText);
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    w.EndObject();
    return buf.GetString();
}

// Takes the lock itself, so the caller must not hold it: std::mutex cannot be locked twice by one
// thread.
void queue(Client& c, Event e) {
    std::lock_guard g(c.lock);
    c.events.push_back(std::move(e));
}

// Reads code and message of a close body or an ERROR event's data.
void readError(const rapidjson::Value& v, int& code, std::string& message) {
    // A missing field or one of another type leaves the caller's preset value (0 or "") in place.
    if (!v.IsObject()) return;
    auto it = v.FindMember("code");
    if (it != v.MemberEnd() && it->value.IsInt()) code = it->value.GetInt();
    it = v.FindMember("message");
    if (it != v.MemberEnd() && it->value.IsString()) message = it->value.GetString();
}

// The event is queued only while a socket is open, so dropping twice reports once. Clearing ready
// holds presences back until the next READY, and clearing the inbox keeps half a frame from being
// joined to the next connection's bytes.
void dropConnection(Client& c, int code, const std::string& message) {
    if (c.fd >= 0) {
        ::close(c.fd);
        c.fd = -1;
        queue(c, {Event::Disconnected, code, message});
    }
    c.ready = false;
    c.inbox.clear();
}

// Handles one received frame; false when the connection must be dropped.
bool handleFrame(Client& c, uint32_t op, const std::string& body) {
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    switch (op) {
    case Frame: {
        // A body that is no JSON object, or has no text "evt", is ignored and the connection stays
        // open.
        if (!doc.IsObject()) return true;
        auto evt = doc.FindMember("evt");
        if (evt == doc.MemberEnd() || !evt->value.IsString()) return true;
        std::string name = evt->value.GetString();
        if (name == "READY") {
            c.ready = true;
            queue(c, {Event::Ready, 0, ""});
        } else if (name == "ERROR") {
            int code = 0;
            std::string message;
            auto data = doc.FindMember("data");
            if (data != doc.MemberEnd()) readError(data->value, code, message);
            queue(c, {Event::Error, code, message});
        }
        return true;
    }
    case Close: {
        int code = 0;
        std::string message;
        readError(doc, code, message);
        dropConnection(c, code, message);
        return false;
    }
    case Ping:
        if (!sendFrame(c.fd, Pong, body)) {
            dropConnection(c, kPipeClosed, "Pipe closed");
            return false;
        }
        return true;
    default: return true;
    }
}

// First drains the socket until it would block, then handles each complete frame in the inbox. The
// caller must check fd afterwards, since a drop in here sets it to -1.
void readAvailable(Client& c) {
    char buf[4096];
    for (;;) {
        ssize_t n = ::recv(c.fd, buf, sizeof(buf), MSG_DONTWAIT);
        if (n > 0) {
            c.inbox.insert(c.inbox.end(), buf, buf + n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0 && errno == EINTR) continue;
        // Reached when recv returns 0, meaning the peer closed, or on an error other than the two
        // handled above.
        dropConnection(c, kPipeClosed, "Pipe closed");
        return;
    }
    size_t at = 0;
    // Frames may arrive split or several at once. With 313 bytes holding a 300 byte body, the
    // first pass moves at to 308; the 5 bytes left are too few for a header and stay for the next
    // read.
    while (c.inbox.size() - at >= 8) {
        uint32_t op = readU32(&c.inbox[at]);
        uint32_t len = readU32(&c.inbox[at + 4]);
        if (len > kMaxFrame) {
            dropConnection(c, kPipeClosed, "Pipe closed");
            return;
        }
        // The subtraction cannot wrap below zero, because the loop condition guarantees at least 8
        // bytes after at.
        if (c.inbox.size() - at - 8 < len) break;
        std::string body(&c.inbox[at + 8], len);
        at += 8 + len;
        // On false the connection was dropped and the inbox already emptied, so the erase below
        // must not run.
        if (!handleFrame(c, op, body)) return;
    }
    c.inbox.erase(c.inbox.begin(), c.inbox.begin() + static_cast<std::ptrdiff_t>(at));
}

// One pass checks for stop, connects if an attempt is due, then either waits briefly without a
// socket or sends the pending presence and polls for input.
void ioLoop() {
    Client& c = client();
    // Starting at the current time makes the first attempt immediate. The steady clock keeps the
    // pause right when the system time is changed.
    auto nextAttempt = std::chrono::steady_clock::now();
    std::string applicationId;
    {
        std::lock_guard g(c.lock);
        applicationId = c.applicationId;
    }
    for (;;) {
        {
            std::unique_lock g(c.lock);
            if (c.stop) break;
        }
        auto now = std::chrono::steady_clock::now();
        if (c.fd < 0 && now >= nextAttempt) {
            c.fd = connectSocket();
            if (c.fd >= 0 && !sendFrame(c.fd, Handshake, handshakeBody(applicationId))) {
                dropConnection(c, kPipeClosed, "Pipe closed");
            }
            // Covers both failures: no socket found, and a handshake that could not be sent, where
            // dropConnection has set fd back to -1.
            if (c.fd < 0) nextAttempt = now + DiscordRpc::reconnectDelay;
        }
        if (c.fd < 0) {
            std::unique_lock g(c.lock);
            c.wake.wait_for(g, std::chrono::milliseconds(20), [&] { return c.stop; });
            continue;
        }
        if (c.ready) {
            std::optional<DiscordPresence> p;
            {
                std::lock_guard g(c.lock);
                // The swap empties the slot and keeps the lock only for a moment; sending happens
                // after it is released, so updatePresence does not wait on the socket.
                p.swap(c.pending);
            }
            if (p) {
                std::string body = presenceBody(*p, static_cast<int>(::getpid()), std::to_string(++c.nonce));
                if (!sendFrame(c.fd, Frame, body)) {
                    dropConnection(c, kPipeClosed, "Pipe closed");
                    nextAttempt = now + DiscordRpc::reconnectDelay;
                    continue;
                }
            }
        }
        pollfd pfd{c.fd, POLLIN, 0};
        // The condition variable cannot wake this poll, so its 20 ms limit decides how soon a new
        // presence or a stop is noticed while connected.
        int r = ::poll(&pfd, 1, 20);
        if (r > 0) readAvailable(c);
        // Reads the clock again, since the poll took time after now was set, so the full pause
        // counts from the drop.
        if (c.fd < 0) nextAttempt = std::chrono::steady_clock::now() + DiscordRpc::reconnectDelay;
    }
    if (c.fd >= 0) {
        ::close(c.fd);
        c.fd = -1;
    }
    c.ready = false;
    c.inbox.clear();
}

}  // namespace

// The new thread first takes the lock held here, so it sees the finished setup. A presence set
// before this call stays pending and goes out after READY.
void DiscordRpc::initialize(const std::string& applicationId, DiscordHandlers handlers) {
    Client& c = client();
    std::lock_guard g(c.lock);
    if (c.running) return;
    c.running = true;
    c.stop = false;
    c.applicationId = applicationId;
    c.handlers = std::move(handlers);
    c.events.clear();
    c.thread = std::thread(ioLoop);
}

void DiscordRpc::updatePresence(const DiscordPresence& presence) {
    Client& c = client();
    std::lock_guard g(c.lock);
    c.pending = presence;
}

// Takes the queue and a copy of the handlers, then calls them without the lock, because a handler
// may call updatePresence, which locks it again. Events arriving meanwhile wait for the next call.
void DiscordRpc::runCallbacks() {
    Client& c = client();
    std::deque<Event> events;
    DiscordHandlers handlers;
    {
        std::lock_guard g(c.lock);
        if (!c.running) return;
        events.swap(c.events);
        handlers = c.handlers;
    }
    for (const Event& e : events) {
        switch (e.kind) {
        case Event::Ready:
            if (handlers.ready) handlers.ready();
            break;
        case Event::Error:
            if (handlers.errored) handlers.errored(e.code, e.message);
            break;
        case Event::Disconnected:
            if (handlers.disconnected) handlers.disconnected(e.code, e.message);
            break;
        }
    }
}

void DiscordRpc::shutdown() {
    Client& c = client();
    std::thread t;
    {
        std::lock_guard g(c.lock);
        if (!c.running) return;
        c.stop = true;
        // The handle is moved out so the join can happen without the lock, which the I/O thread
        // needs to see stop and to queue events.
        t.swap(c.thread);
    }
    c.wake.notify_all();
    if (t.joinable()) t.join();
    // Clearing waits until after the join, as the thread could still add events before that. Until
    // running is false here, initialize does nothing.
    std::lock_guard g(c.lock);
    c.running = false;
    c.events.clear();
    c.pending.reset();
    c.handlers = {};
}
