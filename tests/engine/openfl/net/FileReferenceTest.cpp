// Save and open dialogs through the scripted backend and through a chooser
// process (a stand-in script, and zenity itself when it is installed).
#include "core/Array.h"
#include "core/Convert.h"
#include "core/Function.h"
#include "core/Trace.h"
#include "openfl/events/Event.h"
#include "openfl/events/IOErrorEvent.h"
#include "openfl/net/FileFilter.h"
#include "openfl/net/FileReference.h"
#include "host/FileDialogs.h"
#include "host/ScriptedFileDialogs.h"
#include "sys/io/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Tests script an answer with pick, cancel or fail, start a dialog on a file from listened(), call
// pollDialogs() and then look at `got`. The answer may be scripted before or after the dialog
// opens, since it is delivered by the poll.
class FileReferenceTest : public ::testing::Test {
protected:
    std::shared_ptr<host::ScriptedFileDialogs> dialogs = std::make_shared<host::ScriptedFileDialogs>();
    // The backend is shared by the whole process, so the one found at the start is kept here and
    // put back in TearDown.
    std::shared_ptr<host::FileDialogBackend> previous;
    fs::path dir;
    std::vector<std::string> got;  // event types, with the ioError text
    // Trace lines written while the test runs, caught by the sink that SetUp installs.
    std::vector<std::string> traces;
    TraceSink prevSink;

    void SetUp() override {
        previous = host::FileDialogs::setBackend(dialogs);
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("jivvin-filedialog-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        prevSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
    }
    void TearDown() override {
        // The sink installed by SetUp captures this fixture, so it has to be taken out before the
        // fixture is destroyed.
        setTraceSink(prevSink);
        host::FileDialogs::setBackend(previous);
        fs::remove_all(dir);
    }
    Dynamic recorder() {
        return makeFunction([this](const Args& a) {
            auto* e = a[0].as<Event>();
            std::string s = e ? e->type : "?";
            // The cast gives null for other event types, so a cancel is recorded as "cancel" and a
            // failure as "ioError: " followed by its text.
            if (auto* io = a[0].as<IOErrorEvent>()) s += ": " + io->text;
            got.push_back(s);
            return Dynamic();
        });
    }
    Ref<FileReference> listened() {
        auto f = make<FileReference>();
        Dynamic r = recorder();
        // One listener serves all four types, so `got` shows their order and also reveals an event
        // that should not have been sent.
        for (const char* t : {"complete", "cancel", "ioError", "select"}) f->addEventListener(t, r);
        return f;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(FileReferenceTest, SaveWritesExactlyTheTextToThePickedPath) {
    auto f = listened();
    std::string path = (dir / "bopeebo.json").string();
    // Tabs, a line break and a letter outside ASCII would show up any change of line endings or
    // encoding on the way to the disk.
    f->save(Dynamic("{\n\t\"song\": \"é\"\n}"), Dynamic("bopeebo.json"));
    EXPECT_TRUE(f->dialogOpen());
    // No answer has been scripted yet, so this poll finds the dialog still open and must send
    // nothing.
    FileReference::pollDialogs();
    EXPECT_TRUE(got.empty()) << "nothing before the dialog closes";
    dialogs->pick(path);
    FileReference::pollDialogs();
    // A finished save reports "complete" alone. The recorder also listens for "select", so an
    // extra event would fail this.
    EXPECT_EQ(got, std::vector<std::string>{"complete"});
    EXPECT_EQ(read(path), "{\n\t\"song\": \"é\"\n}");
    EXPECT_EQ(f->name, Dynamic("bopeebo.json"));
    ASSERT_EQ(dialogs->requests.size(), 1u);
    EXPECT_EQ(dialogs->requests[0].kind, host::FileDialogRequest::Kind::Save);
    EXPECT_EQ(dialogs->requests[0].defaultName, "bopeebo.json");
    EXPECT_EQ(dialogs->requests[0].text, "{\n\t\"song\": \"é\"\n}");
    EXPECT_FALSE(f->dialogOpen());
}

TEST_F(FileReferenceTest, CancelAndFailuresAreEvents) {
    auto f = listened();
    // The answer is queued before the dialog opens and used up by the next save. The same file
    // object then goes through three dialogs, which shows that it can be used again after a cancel
    // or an error.
    dialogs->cancel();
    f->save(Dynamic("x"), Dynamic("a.json"));
    FileReference::pollDialogs();
    dialogs->fail("the chooser broke");
    f->save(Dynamic("x"), Dynamic("a.json"));
    FileReference::pollDialogs();
    // A path that cannot be written.
    dialogs->pick((dir / "missing" / "folder" / "a.json").string());
    f->save(Dynamic("x"), Dynamic("a.json"));
    FileReference::pollDialogs();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "cancel");
    EXPECT_EQ(got[1], "ioError: the chooser broke");
    // rfind with position 0 can match just at the start, so this tests for a prefix.
    EXPECT_EQ(got[2].rfind("ioError: ", 0), 0u) << got[2];
    // The system's reason is in the text: a missing folder is not a full disk.
    EXPECT_NE(got[2].find(std::strerror(ENOENT)), std::string::npos) << got[2];
    // A failed save must not create the folders that were missing from the path.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A save through the dialog removes the temporaries that saves of the same
// file left when the game was killed midway, as the game's own saves do.
TEST_F(FileReferenceTest, ASaveRemovesTheLeftoversOfKilledSaves) {
    auto f = listened();
    std::string path = (dir / "week.json").string();
    // This number lies far above the process ids that Linux hands out, so no running process can
    // own these temporaries.
    pid_t gone = 0x7ffffff0;
    for (const std::string& name :
         std::vector<std::string>{"week.json.tmp" + std::to_string(gone) + "_1",
                                  "week.json.tmp" + std::to_string(gone) + "_22", "other.json.tmp1_1"})
        File::saveContent((dir / name).string(), "{\"weekName\":");
    dialogs->pick(path);
    f->save(Dynamic("{}"), Dynamic("week.json"));
    FileReference::pollDialogs();
    ASSERT_EQ(got, std::vector<std::string>{"complete"});
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    // A directory is listed in no set order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.json.tmp1_1", "week.json"}));
}

TEST_F(FileReferenceTest, BrowseSelectsAPathAndOffersTheFilters) {
    auto f = listened();
    std::string path = (dir / "week1.json").string();
    dialogs->pick(path);
    auto filters = newDynArray({Dynamic(make<FileFilter>("JSON", "json"))});
    EXPECT_TRUE(f->browse(Dynamic(filters)));
    FileReference::pollDialogs();
    // Browsing reports "select" and the path without loading anything; week1.json is never created
    // in this test.
    EXPECT_EQ(got, std::vector<std::string>{"select"});
    EXPECT_EQ(f->name, Dynamic("week1.json"));
    EXPECT_EQ(Dynamic(f).get("__path"), Dynamic(path));
    ASSERT_EQ(dialogs->requests.size(), 1u);
    ASSERT_EQ(dialogs->requests[0].filters.size(), 1u);
    EXPECT_EQ(dialogs->requests[0].filters[0].description, "JSON");
    EXPECT_EQ(dialogs->requests[0].filters[0].extensions, std::vector<std::string>{"json"});
    // A filter may be a bare extension, as "json" above, or a list of patterns split by
    // semicolons, where the "*." and the spaces are dropped.
    EXPECT_EQ(make<FileFilter>("Pictures", "*.png; *.jpg")->extensions(), (std::vector<std::string>{"png", "jpg"}));
}

TEST_F(FileReferenceTest, AListenerMayDropTheOnlyReferenceWhileTheEventIsSent) {
    Ref<FileReference> owned = make<FileReference>();
    int calls = 0;
    Dynamic drop = makeFunction([&](const Args&) {
        ++calls;
        // From here on nothing but the code sending the event can keep the file object alive. It
        // has to hold its own reference until the last listener has returned.
        owned = nullptr;  // the owner lets go of its file object
        return Dynamic();
    });
    Dynamic after = makeFunction([&](const Args& a) {
        ++calls;
        // This listener was added second, so it runs after the owner let go and must still find a
        // live target.
        EXPECT_TRUE(a[0].get("target").as<FileReference>() != nullptr);
        return Dynamic();
    });
    owned->addEventListener("cancel", drop);
    owned->addEventListener("cancel", after);
    owned->save(Dynamic("x"), Dynamic("x.json"));
    dialogs->cancel();
    FileReference::pollDialogs();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(owned, nullptr);
}

TEST_F(FileReferenceTest, ProposedNamesAreOneSafePathPart) {
    struct Row {
        const char* in;
        const char* out;
    };
    // The rows show the steps: keep what follows the last slash or backslash, drop control
    // characters and those that file systems refuse, then strip leading dots and outer spaces. If
    // no name is left, as with "dir/" or the bare extension ".json", the fallback is used.
    const Row rows[] = {
        {"my-song.json", "my-song.json"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Users\\x\\dad.json", "dad.json"},
        {"wh<at>?.json", "what.json"},
        {"a:b*c|d\"e.json", "abcde.json"},
        {"tab\there\n.json", "tabhere.json"},
        {"...hidden.json", "hidden.json"},
        {".json", "chart.json"},
        {"", "chart.json"},
        {"  spaced  ", "spaced"},
        {"dir/", "chart.json"},
        {"///", "chart.json"},
    };
    for (const auto& r : rows) EXPECT_EQ(FileReference::safeFileName(r.in, "chart.json"), r.out) << r.in;
    // The engine applies it to whatever it is given.
    auto f = listened();
    f->save(Dynamic("x"), Dynamic("../evil.json"));
    f->save(Dynamic("x"), Dynamic());
    // Requests are recorded as soon as save is called, so neither a poll nor an answer is needed
    // to inspect them.
    ASSERT_EQ(dialogs->requests.size(), 2u);
    EXPECT_EQ(dialogs->requests[0].defaultName, "evil.json");
    // With a null name, save proposes "file".
    EXPECT_EQ(dialogs->requests[1].defaultName, "file");
}

// The chooser process: a stand-in script that records its argument vector.
class ChooserProcessTest : public FileReferenceTest {
protected:
    // File to which the script writes its arguments, one per line. Its path reaches the script
    // through the environment that a child process inherits.
    fs::path log;
    void SetUp() override {
        // The base class must go first because it creates `dir`, where the log is placed.
        FileReferenceTest::SetUp();
        log = dir / "args.txt";
        ::setenv("FAKE_CHOOSER_LOG", log.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("FAKE_CHOOSER_LOG");
        ::unsetenv("FAKE_CHOOSER_MODE");
        ::unsetenv("FAKE_CHOOSER_PATH");
        FileReferenceTest::TearDown();
    }
    void useProgram(const std::string& program, int timeout = 0) {
        // The returned backend can be dropped: the base fixture holds the one from before the test
        // and puts that back.
        host::FileDialogs::setBackend(std::make_shared<host::ChooserProcessDialogs>(program, timeout));
    }
    // Polls as the game's ticks do until an outcome arrives; the number of ticks.
    int waitForOutcome(double seconds = 30) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int ticks = 0;
        // The loop ends at once if `got` already holds something, so it must be empty on entry.
        // When the time runs out `got` stays empty, and the caller's check of it fails.
        while (got.empty() && std::chrono::steady_clock::now() < end) {
            FileReference::pollDialogs();
            ++ticks;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return ticks;
    }
    std::vector<std::string> args() const {
        std::ifstream in(log);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // The path is taken from the working directory, so these tests have to be started from the
    // folder that contains tests/.
    static std::string fake() { return fs::absolute("tests/data/dialogs/fake-chooser.sh").string(); }
};

TEST_F(ChooserProcessTest, SaveRunsTheChooserWithAnArgumentVector) {
    useProgram(fake());
    ::setenv("FAKE_CHOOSER_MODE", "pick", 1);
    std::string path = (dir / "out; rm -rf x.json").string();
    ::setenv("FAKE_CHOOSER_PATH", path.c_str(), 1);
    auto f = listened();
    // The name carries characters a shell would act on. The double quotes are removed by the file
    // name rules, while the single quote and $(a) must reach the program as they are.
    f->save(Dynamic("text"), Dynamic("it's $(a) \"b\".json"));
    waitForOutcome();
    EXPECT_EQ(got, std::vector<std::string>{"complete"});
    EXPECT_EQ(read(path), "text");
    // Every argument arrives as one word, untouched by any shell.
    EXPECT_EQ(args(), (std::vector<std::string>{"--file-selection", "--title=Save file", "--save",
                                                "--confirm-overwrite", "--filename=it's $(a) b.json"}));
}

TEST_F(ChooserProcessTest, OpenPassesTheFiltersAndTellsCancelFromFailure) {
    useProgram(fake());
    auto filters = Dynamic(newDynArray({Dynamic(make<FileFilter>("JSON", "json"))}));
    struct Row {
        const char* mode;
        const char* outcome;
    };
    for (const Row& r :
         {Row{"cancel", "cancel"}, Row{"nodisplay", "ioError: the file chooser found no display to open on"},
          Row{"crash", "ioError: the file chooser ended with code 3"}}) {
        // Without this the outcome of the row before would still be there, and waitForOutcome
        // would return without polling.
        got.clear();
        ::setenv("FAKE_CHOOSER_MODE", r.mode, 1);
        auto f = listened();
        f->browse(filters);
        waitForOutcome();
        EXPECT_EQ(got, std::vector<std::string>{r.outcome}) << r.mode;
    }
    auto a = args();
    ASSERT_GE(a.size(), 3u);
    EXPECT_EQ(a[1], "--title=Open file");
    // The filter's description and its pattern are joined into one argument, with the extension
    // "json" turned into "*.json".
    EXPECT_EQ(a[2], "--file-filter=JSON | *.json");
}

TEST_F(ChooserProcessTest, TheGameKeepsRunningWhileTheChooserIsOpen) {
    useProgram(fake());
    ::setenv("FAKE_CHOOSER_MODE", "slow", 1);
    auto f = listened();
    auto start = std::chrono::steady_clock::now();
    f->browse();
    auto opened = std::chrono::steady_clock::now();
    EXPECT_LT(std::chrono::duration<double>(opened - start).count(), 0.5) << "opening does not wait for the chooser";
    int ticks = waitForOutcome();
    EXPECT_EQ(got, std::vector<std::string>{"cancel"});
    // Each tick sleeps 5 ms, so more than ten of them means that polls kept returning while the
    // chooser was open. A poll that waited for the process would end the loop after very few.
    EXPECT_GT(ticks, 10);
}

TEST_F(ChooserProcessTest, AMissingChooserIsTracedAndFails) {
    useProgram("no-such-chooser-program");
    auto f = listened();
    f->save(Dynamic("x"), Dynamic("x.json"));
    waitForOutcome();
    EXPECT_EQ(got, std::vector<std::string>{"ioError: no file chooser is installed (no-such-chooser-program)"});
    ASSERT_EQ(traces.size(), 1u);
    // The event tells the game that the save failed, and the trace adds what to install.
    EXPECT_NE(traces[0].find("install zenity to save and open files"), std::string::npos) << traces[0];
}

bool onPath(const std::string& program) {
    const char* p = std::getenv("PATH");
    std::string path = p ? p : "";
    size_t start = 0;
    // The comparison includes the end of the string, so an empty PATH or one ending in a colon
    // gets a last pass with an empty entry instead of reading past the end.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        std::string d = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty entries are skipped; otherwise the program would be looked up in the root folder
        // as "/" plus its name.
        if (!d.empty() && ::access((d + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

TEST_F(ChooserProcessTest, TheRealChooserEndsWithAnOutcome) {
    if (!onPath("zenity")) GTEST_SKIP() << "zenity is not installed: the real chooser is not tried";
    // Nobody answers it: closed by its own timeout (or it has no display).
    useProgram("zenity", 1);
    auto f = listened();
    f->browse(Dynamic(newDynArray({Dynamic(make<FileFilter>("JSON", "json"))})));
    // The limit is far longer than the chooser's own timeout of 1, which leaves room for a slow
    // start.
    waitForOutcome(60);
    ASSERT_EQ(got.size(), 1u);
    // Which outcome comes depends on whether the machine has a display, so either is accepted, but
    // there must be exactly one.
    EXPECT_TRUE(got[0] == "cancel" || got[0].rfind("ioError: ", 0) == 0) << got[0];
}

}  // namespace
