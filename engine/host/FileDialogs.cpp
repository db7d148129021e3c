/*
 * Runs a chooser program as a child process and turns its output and exit code into a dialog
 * result, without blocking the game. Opening builds the arguments, connects two pipes, spawns the
 * child and returns a pending dialog that owns the process and the read ends. Each poll empties
 * the pipes and checks for the exit; the first poll after it settles the result, which later polls
 * repeat. A shared set of process ids lets an exit handler end children still running, so an id
 * must leave the set once its child is reaped.
 */
#include "host/FileDialogs.h"

#include "core/Trace.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace host {

namespace {
// Children of dialogs still open; ended when the program exits. Never freed:
// the exit handler runs after static destructors may have run.
std::set<pid_t>& liveChildren() {
    static auto* s = new std::set<pid_t>();
    return *s;
}
void endChildren() {
    for (pid_t pid : liveChildren()) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    liveChildren().clear();
}

void drain(int fd, std::string& into) {
    if (fd < 0) return;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            into.append(buf, static_cast<size_t>(n));
            // Text past 1 MiB is dropped, but reading goes on, so the child never stalls on a full
            // pipe.
            if (into.size() > (1u << 20)) into.resize(1u << 20);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Reached at the end of the output, on an error, or when a non-blocking pipe is empty for
        // now.
        break;
    }
}

class Immediate final : public PendingFileDialog {
public:
    explicit Immediate(FileDialogResult r) : result_(std::move(r)) {}
    std::optional<FileDialogResult> poll() override { return result_; }

private:
    FileDialogResult result_;
};

FileDialogResult failed(std::string why) {
    FileDialogResult r;
    r.status = FileDialogResult::Status::Failed;
    r.error = std::move(why);
    return r;
}

class ChildDialog final : public PendingFileDialog {
public:
    ChildDialog(pid_t pid, int out, int err) : pid_(pid), out_(out), err_(err) {}
    ~ChildDialog() override {
        // The id is positive only until the child has been reaped. After that the system may give
        // the number to another process, which must not be signalled.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            liveChildren().erase(pid_);
        }
        closeFds();
    }
    std::optional<FileDialogResult> poll() override {
        if (pid_ <= 0) return result_;
        // Emptied while the child still runs, or a chatty one could block on a full pipe and never
        // exit.
        drain(out_, outText_);
        drain(err_, errText_);
        int status = 0;
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == 0) return std::nullopt;
        liveChildren().erase(pid_);
        pid_ = -1;
        // The child may have written its path between the first drain and its exit; this second
        // pass collects it.
        drain(out_, outText_);
        drain(err_, errText_);
        closeFds();
        if (r < 0) result_ = failed("the file chooser could not be watched");
        else result_ = decide(status);
        return result_;
    }

private:
    FileDialogResult decide(int status) const {
        FileDialogResult res;
        if (!WIFEXITED(status)) return failed("the file chooser was stopped");
        int code = WEXITSTATUS(status);
        if (code == 0) {
            // Takes the first line, or the whole text if there is no line break: "/tmp/a.json"
            // followed by a break gives "/tmp/a.json". An empty line keeps the default status,
            // Cancelled.
            std::string path = outText_.substr(0, outText_.find('\n'));
            if (!path.empty() && path.back() == '\r') path.pop_back();
            if (path.empty()) return res;  // nothing picked
            res.status = FileDialogResult::Status::Picked;
            res.path = path;
            return res;
        }
        if (code == 1) {
            // Exit code 1 is ambiguous, so the error text decides between a missing display and a
            // user who closed the dialog.
            if (errText_.find("cannot open display") != std::string::npos)
                return failed("the file chooser found no display to open on");
            return res;
        }
        if (code == 5) return res;  // timed out: as if closed
        return failed("the file chooser ended with code " + std::to_string(code));
    }
    void closeFds() {
        if (out_ >= 0) ::close(out_);
        if (err_ >= 0) ::close(err_);
        out_ = err_ = -1;
    }
    pid_t pid_;
    int out_, err_;
    std::string outText_, errText_;
    std::optional<FileDialogResult> result_;
};

std::shared_ptr<FileDialogBackend>& current() {
    static std::shared_ptr<FileDialogBackend> b;
    return b;
}
}  // namespace

std::unique_ptr<PendingFileDialog> failedDialog(const std::string& why) {
    return std::make_unique<Immediate>(failed(why));
}

std::vector<std::string> ChooserProcessDialogs::arguments(const FileDialogRequest& req) const {
    std::vector<std::string> a{program, "--file-selection"};
    if (req.kind == FileDialogRequest::Kind::Save) {
        a.push_back("--title=Save file");
        a.push_back("--save");
        a.push_back("--confirm-overwrite");
        // The name is joined to its option in one argument, so a name starting with a dash is not
        // taken for an option.
        if (!req.defaultName.empty()) a.push_back("--filename=" + req.defaultName);
    } else {
        a.push_back("--title=Open file");
    }
    for (const auto& f : req.filters) {
        if (f.extensions.empty()) continue;
        std::string desc;
        // The bar separates the description from the patterns, so it is removed from the
        // description. "Chart|v2" with json and txt gives "--file-filter=Chartv2 | *.json *.txt".
        for (char c : f.description)
            if (c != '|') desc += c;
        std::string spec = "--file-filter=" + (desc.empty() ? std::string("Files") : desc) + " |";
        for (const auto& e : f.extensions) spec += " *." + e;
        a.push_back(spec);
    }
    if (timeoutSeconds > 0) a.push_back("--timeout=" + std::to_string(timeoutSeconds));
    return a;
}

std::unique_ptr<PendingFileDialog> ChooserProcessDialogs::open(const FileDialogRequest& req) {
    std::vector<std::string> args = arguments(req);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);

    int out[2], err[2];
    // Close-on-exec keeps the pipe ends out of spawned programs; the copies made on 1 and 2 below
    // do not carry the flag, so the chooser keeps those.
    if (::pipe2(out, O_CLOEXEC) != 0) return std::make_unique<Immediate>(failed(std::strerror(errno)));
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return std::make_unique<Immediate>(failed(std::strerror(errno)));
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    pid_t pid = -1;
    // Searches PATH for the program and returns the error number itself instead of setting errno.
    int rc = ::posix_spawnp(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    ::close(err[1]);
    if (rc != 0) {
        ::close(out[0]);
        ::close(err[0]);
        TRACE("No file chooser could be started (", program, ": ", std::strerror(rc),
              "); install zenity to save and open files");
        return std::make_unique<Immediate>(failed("no file chooser is installed (" + program + ")"));
    }
    ::fcntl(out[0], F_SETFL, ::fcntl(out[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(err[0], F_SETFL, ::fcntl(err[0], F_GETFL) | O_NONBLOCK);
    // The static makes the exit handler register once, at the first dialog that starts.
    static const bool atExit = [] { return std::atexit(endChildren) == 0; }();
    (void)atExit;
    liveChildren().insert(pid);
    return std::make_unique<ChildDialog>(pid, out[0], err[0]);
}

FileDialogBackend& FileDialogs::backend() {
    auto& b = current();
    // Created on first use, and again after setBackend was given null.
    if (!b) b = std::make_shared<ChooserProcessDialogs>();
    return *b;
}

std::shared_ptr<FileDialogBackend> FileDialogs::setBackend(std::shared_ptr<FileDialogBackend> b) {
    // Null if no backend was set or used yet; handing that back later restores the default.
    auto old = current();
    current() = std::move(b);
    return old;
}

}  // namespace host
