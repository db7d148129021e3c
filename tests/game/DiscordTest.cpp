/*
 * Runs the presence client end to end against a fake chat client that listens on a Unix socket in
 * a temporary folder. The fixture points XDG_RUNTIME_DIR at that folder, shortens the client's
 * delays and collects trace lines, so a test can wait for a frame or a trace instead of guessing
 * at timing. Tests that look at presences first accept the connection, read the handshake and send
 * ready; the frames arrive in that order on one stream, and an unread one would be taken for the
 * next.
 */
#include "Discord.h"
#include "DiscordRpc.h"

#include "core/Trace.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <lua.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A chat client's presence endpoint on a socket in a temporary folder.
class FakeServer {
public:
    // Listening starts here so that the socket exists before the client looks for it. The checks
    // sit in listen(), a void function, because gtest's fatal assertions cannot be used in a
    // constructor.
    explicit FakeServer(std::string path) : path_(std::move(path)) { listen(); }
    ~FakeServer() {
        closeClient();
        // stop() leaves -1 here, so a server destroyed after it does not close the same descriptor
        // twice.
        if (listenFd_ >= 0) ::close(listenFd_);
        ::unlink(path_.c_str());
    }
    // Removes a leftover socket file first, since bind fails on a path that exists even when
    // nobody listens on it. Tests call this again after stop() to play a restarted chat client on
    // the same path.
    void listen() {
        ::unlink(path_.c_str());
        listenFd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The struct is zeroed and the copy stops one byte short of the array, so the path stays
        // terminated; a longer path would be cut.
        std::strncpy(addr.sun_path, path_.c_str(), sizeof(addr.sun_path) - 1);
        ASSERT_EQ(::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        ASSERT_EQ(::listen(listenFd_, 4), 0);
    }
    // Stops listening and drops the connection, as a quitting client does.
    void stop() {
        closeClient();
        ::close(listenFd_);
        listenFd_ = -1;
        ::unlink(path_.c_str());
    }
    bool accept(std::chrono::milliseconds timeout = 3000ms) {
        pollfd p{listenFd_, POLLIN, 0};
        // A plain accept would block the test forever if the client never connected; the poll
        // turns that into false after the timeout.
        if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
        clientFd_ = ::accept(listenFd_, nullptr, nullptr);
        return clientFd_ >= 0;
    }
    void closeClient() {
        if (clientFd_ >= 0) ::close(clientFd_);
        clientFd_ = -1;
    }
    struct Frame {
        uint32_t op = 0;
        std::string body;
        // Stays false when the header or the body did not arrive whole; op and body may then hold
        // only part of a frame.
        bool ok = false;
    };
    // The timeout counts separately for the header and the body, so one call can take up to twice
    // as long. An empty body succeeds at once, as there is nothing left to wait for.
    Frame read(std::chrono::milliseconds timeout = 3000ms) {
        Frame f;
        char head[8];
        if (!readExact(head, 8, timeout)) return f;
        f.op = u32(head);
        uint32_t len = u32(head + 4);
        f.body.resize(len);
        if (!readExact(f.body.data(), len, timeout)) return f;
        f.ok = true;
        return f;
    }
    // True when the peer closed the connection within the timeout.
    bool sawClose(std::chrono::milliseconds timeout = 3000ms) {
        pollfd p{clientFd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
        char c;
        // recv gives 0 only at the end of the stream. A frame still unread would yield a byte here
        // and a false result, so read pending frames first.
        return ::recv(clientFd_, &c, 1, 0) == 0;
    }
    void send(uint32_t op, const std::string& body) {
        std::string msg(8, '\0');
        // Writes opcode and body length lowest byte first: opcode 1 with a body of 300 bytes gives
        // 01 00 00 00 2C 01 00 00.
        for (int i = 0; i < 4; ++i) {
            msg[i] = static_cast<char>((op >> (8 * i)) & 0xFF);
            msg[4 + i] = static_cast<char>((body.size() >> (8 * i)) & 0xFF);
        }
        msg += body;
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and end the whole test program instead of failing this check.
        ASSERT_EQ(::send(clientFd_, msg.data(), msg.size(), MSG_NOSIGNAL), static_cast<ssize_t>(msg.size()));
    }
    // The client answers this event with the menus presence, so a test has to read that frame
    // before its own.
    void sendReady() { send(1, R"({"cmd":"DISPATCH","evt":"READY","data":{"v":1},"nonce":null})"); }

private:
    static uint32_t u32(const char* p) {
        uint32_t v = 0;
        // Goes from the highest byte down. The cast stops a byte such as 0x80 from being
        // sign-extended and setting all the bits above it.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
        return v;
    }
    bool readExact(char* out, size_t n, std::chrono::milliseconds timeout) {
        // One deadline covers all the pieces, as a stream socket may hand over a frame in several
        // parts.
        auto until = std::chrono::steady_clock::now() + timeout;
        while (n > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{clientFd_, POLLIN, 0};
            // The check for zero or less has to come before poll, which takes a negative timeout
            // as "wait forever".
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            ssize_t r = ::recv(clientFd_, out, n, 0);
            if (r <= 0) return false;
            out += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }
    std::string path_;
    int listenFd_ = -1;
    int clientFd_ = -1;
};

class DiscordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/jivvin-ipc-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // Kept apart from the old value so that TearDown can tell a variable that was unset from
        // one that was set but empty.
        hadOld_ = old != nullptr;
        if (old) oldDir_ = old;
        ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        oldId_ = DiscordClient::clientID;
        oldInterval_ = DiscordClient::callbackInterval;
        oldDelay_ = DiscordRpc::reconnectDelay;
        DiscordClient::clientID = "112233445566778899";
        // These static settings have to be in place before a test calls initialize(); the short
        // times keep the reconnect test quick.
        DiscordClient::callbackInterval = 10ms;
        DiscordRpc::reconnectDelay = 30ms;
        oldSink_ = setTraceSink([this](const std::string& line) {
            // Lines can come from the client's threads while the test thread reads the list.
            std::lock_guard g(traceLock_);
            traces_.push_back(line);
        });
    }
    void TearDown() override {
        // Comes first: the sink captures this fixture, and the threads must be gone before the
        // sink, the settings and the folder are taken away.
        DiscordClient::shutdown();
        DiscordClient::isInitialized = false;
        setTraceSink(oldSink_);
        DiscordClient::clientID = oldId_;
        DiscordClient::callbackInterval = oldInterval_;
        DiscordRpc::reconnectDelay = oldDelay_;
        if (hadOld_) ::setenv("XDG_RUNTIME_DIR", oldDir_.c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(dir_);
    }
    // Returns a copy, so callers can loop over it without holding the lock that the sink needs.
    std::vector<std::string> traces() {
        std::lock_guard g(traceLock_);
        return traces_;
    }
    // Waits for a trace line of source/Discord ending in the message.
    bool waitForTrace(const std::string& message, std::chrono::milliseconds timeout = 3000ms) {
        auto until = std::chrono::steady_clock::now() + timeout;
        do {
            for (const auto& t : traces())
                if (t.starts_with("source/Discord:") && t.ends_with(": " + message)) return true;
            std::this_thread::sleep_for(5ms);
        } while (std::chrono::steady_clock::now() < until);
        return false;
    }
    // Reads frames until a SET_ACTIVITY arrives; returns its activity object.
    static rapidjson::Document readActivity(FakeServer& server) {
        rapidjson::Document doc;
        // Passes over other frames, up to ten in all, and gives up at the first failed read. The
        // failure recorded below does not stop the test.
        for (int i = 0; i < 10; ++i) {
            auto f = server.read();
            if (!f.ok) break;
            doc.Parse(f.body.c_str());
            if (f.op == 1 && doc.IsObject() && doc.HasMember("cmd") &&
                std::string(doc["cmd"].GetString()) == "SET_ACTIVITY") {
                rapidjson::Document act;
                // Copies into the result's own allocator, because the memory of the parsed frame
                // goes away with doc on return.
                act.CopyFrom(doc["args"]["activity"], act.GetAllocator());
                EXPECT_EQ(doc["args"]["pid"].GetInt(), static_cast<int>(::getpid()));
                return act;
            }
        }
        ADD_FAILURE() << "no presence frame arrived";
        return doc;
    }
    static std::string str(const rapidjson::Value& obj, const char* key) {
        // The marker lets one string comparison tell a missing key from an empty value.
        if (!obj.IsObject() || !obj.HasMember(key)) return "<absent>";
        return obj[key].GetString();
    }
    std::string socketPath() const { return dir_ + "/discord-ipc-0"; }

    std::string dir_, oldDir_, oldId_;
    bool hadOld_ = false;
    std::chrono::milliseconds oldInterval_{}, oldDelay_{};
    TraceSink oldSink_;
    std::mutex traceLock_;
    std::vector<std::string> traces_;
};

int64_t nowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// One long session: each step relies on the connection and the frames the step before left behind,
// so the order matters.
TEST_F(DiscordTest, HandshakeReadyPresenceAndReconnect) {
    FakeServer server(socketPath());
    DiscordClient::initialize();
    EXPECT_TRUE(DiscordClient::isInitialized);
    ASSERT_TRUE(server.accept());

    auto hello = server.read();
    ASSERT_TRUE(hello.ok);
    EXPECT_EQ(hello.op, 0u);
    rapidjson::Document hs;
    hs.Parse(hello.body.c_str());
    EXPECT_EQ(hs["v"].GetInt(), 1);
    EXPECT_EQ(str(hs, "client_id"), "112233445566778899");

    for (const char* line : {"Discord Client starting...", "Discord Client started.", "Discord Client initialized"})
        EXPECT_TRUE(waitForTrace(line)) << line;

    // Ready: the menus presence.
    server.sendReady();
    {
        auto act = readActivity(server);
        EXPECT_EQ(str(act, "details"), "In the Menus");
        EXPECT_EQ(str(act, "state"), "<absent>");
        EXPECT_EQ(str(act["assets"], "large_image"), "icon");
        EXPECT_EQ(str(act["assets"], "large_text"), "Kinet Engine");
        EXPECT_FALSE(act.HasMember("timestamps"));
    }

    // The screens' updates: texts and times.
    struct Case {
        const char* state;
        const char* small;
        bool hasStart;
        // Given in milliseconds, while the frame carries seconds: 90000 is expected as 90 seconds
        // from now. Zero and negative values give no end time.
        double end;
        bool wantStart;
        int64_t wantEndAfterNow;  // -1: no end time
    };
    const Case cases[] = {
        {"Picking", nullptr, false, 0, false, -1},
        {nullptr, "sk", true, 0, true, -1},
        {"Playing", nullptr, true, 90000, true, 90},
        {"Waiting", nullptr, false, 30000, false, 30},  // a duration is always from now
        {"Back", nullptr, false, -5000, false, -1},
    };
    for (const Case& c : cases) {
        // The client reads the clock somewhere between before and after, so times are checked
        // against that range and not for equality.
        int64_t before = nowSeconds();
        DiscordClient::changePresence("Freeplay", c.state ? std::optional<std::string>(c.state) : std::nullopt,
                                      c.small ? std::optional<std::string>(c.small) : std::nullopt, c.hasStart, c.end);
        auto act = readActivity(server);
        int64_t after = nowSeconds();
        SCOPED_TRACE(c.state ? c.state : "null");
        EXPECT_EQ(str(act, "details"), "Freeplay");
        EXPECT_EQ(str(act, "state"), c.state ? c.state : "<absent>");
        EXPECT_EQ(str(act["assets"], "large_image"), "icon");
        EXPECT_EQ(str(act["assets"], "large_text"), "Grumb Face Jivvin Version: 1.0");
        EXPECT_EQ(str(act["assets"], "small_image"), c.small ? c.small : "<absent>");
        const rapidjson::Value* ts = act.HasMember("timestamps") ? &act["timestamps"] : nullptr;
        if (c.wantStart) {
            ASSERT_TRUE(ts && ts->HasMember("start"));
            EXPECT_GE((*ts)["start"].GetInt64(), before);
            EXPECT_LE((*ts)["start"].GetInt64(), after);
        } else {
            EXPECT_FALSE(ts && ts->HasMember("start"));
        }
        if (c.wantEndAfterNow >= 0) {
            ASSERT_TRUE(ts && ts->HasMember("end"));
            EXPECT_GE((*ts)["end"].GetInt64(), before + c.wantEndAfterNow);
            EXPECT_LE((*ts)["end"].GetInt64(), after + c.wantEndAfterNow);
        } else {
            EXPECT_FALSE(ts && ts->HasMember("end"));
        }
    }

    // An error event reaches the error handler; pings are answered.
    server.send(1, R"({"cmd":"SET_ACTIVITY","evt":"ERROR","data":{"code":4000,"message":"bad activity"},"nonce":"3"})");
    EXPECT_TRUE(waitForTrace("Error! 4000 : bad activity"));
    server.send(3, R"({"x":1})");
    auto pong = server.read();
    EXPECT_EQ(pong.op, 4u);
    EXPECT_EQ(pong.body, R"({"x":1})");

    // The chat client restarts: the drop is reported, the client reconnects
    // with a new handshake, and ready sends the menus presence again.
    server.stop();
    EXPECT_TRUE(waitForTrace("Disconnected! 1 : Pipe closed"));
    server.listen();
    ASSERT_TRUE(server.accept());
    auto again = server.read();
    EXPECT_EQ(again.op, 0u);
    server.sendReady();
    EXPECT_EQ(str(readActivity(server), "details"), "In the Menus");

    // A close frame from the chat client is a disconnect with its code.
    server.send(2, R"({"code":4000,"message":"Invalid Client ID"})");
    EXPECT_TRUE(waitForTrace("Disconnected! 4000 : Invalid Client ID"));
    // The server did not close its side after the close frame, so another connection shows that
    // the client dropped the old one itself.
    ASSERT_TRUE(server.accept());
    // Takes the new handshake off the stream; otherwise sawClose() below would receive one of its
    // bytes and return false.
    server.read();

    // Shutdown closes the connection; no handler runs afterwards.
    DiscordClient::shutdown();
    EXPECT_TRUE(server.sawClose());
    size_t count = traces().size();
    // Longer than both the callback interval of 10 ms and the reconnect delay of 30 ms, so a
    // thread still running would have time to trace.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(traces().size(), count);
}

TEST_F(DiscordTest, NoChatClientRunningDoesNothing) {
    DiscordClient::initialize();
    DiscordClient::changePresence("In the Menus");
    std::this_thread::sleep_for(80ms);
    auto start = std::chrono::steady_clock::now();
    DiscordClient::shutdown();
    // Shutdown must not wait out a long sleep in one of the threads.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    std::vector<std::string> messages;
    for (const auto& t : traces()) messages.push_back(t.substr(t.find(": ") + 2));
    std::sort(messages.begin(), messages.end());
    // Exactly these three lines: failed connection attempts leave no trace. Sorting keeps the
    // check free of the order in which they came.
    EXPECT_EQ(messages, (std::vector<std::string>{"Discord Client initialized", "Discord Client started.",
                                                  "Discord Client starting..."}));
}

// A program that ends without shutdown (exit() when the display connection
// is lost, or a fatal error) stops and joins the presence and connection
// threads instead of aborting on a thread still joinable.
TEST_F(DiscordTest, ExitWithoutShutdownEndsCleanly) {
    // This style runs the test program anew for the child; a plain fork would copy only the
    // calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Code 3 means the child got through the handshake, 1 that no client connected; an abort would
    // be a signal and match neither. std::exit does not destroy locals, so the server still holds
    // the connection open while the threads are stopped.
    EXPECT_EXIT(
        {
            FakeServer server(socketPath());
            DiscordClient::initialize();
            if (!server.accept()) std::exit(1);
            server.read();
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
}

TEST_F(DiscordTest, LuaChangePresenceLeavesOutMissingArguments) {
    FakeServer server(socketPath());
    DiscordClient::initialize();
    ASSERT_TRUE(server.accept());
    server.read();
    server.sendReady();
    readActivity(server);

    lua_State* L = luaL_newstate();
    DiscordClient::addLuaCallbacks(L);
    ASSERT_EQ(luaL_dostring(L, "changePresence('Story Mode', 'Week 1')"), 0);
    // Closed before the frame is read, so a presence still waiting to be sent cannot lean on
    // strings owned by Lua.
    lua_close(L);
    auto act = readActivity(server);
    EXPECT_EQ(str(act, "details"), "Story Mode");
    EXPECT_EQ(str(act, "state"), "Week 1");
    EXPECT_EQ(str(act["assets"], "small_image"), "<absent>");
    EXPECT_FALSE(act.HasMember("timestamps"));
}

}  // namespace
