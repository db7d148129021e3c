/*
 * Reads go through readAll, which reports failure as a false result and a reason; getContent turns
 * that into an exception and tryGetContent into an empty optional. Saves go through atomicWrite,
 * which builds a complete temporary file and renames it over the target as its last step. The two
 * test hooks are process-wide state, consulted on each read or write. removeLeftoverTemporaries
 * depends on the name pattern that atomicWrite builds, so the two must change together.
 */
#include "sys/io/File.h"

#include "core/ClassInfo.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A static inside the function is built on first use, so a hook can be set during the start-up of
// other files too.
File::WriteHook& writeHook() {
    static File::WriteHook hook;
    return hook;
}

File::ReadHook& readHook() {
    static File::ReadHook hook;
    return hook;
}

// Regular files only, opened without blocking (a FIFO would wait for a
// writer), and no more than the read bound. On failure `why` says what went
// wrong.
bool readAll(std::string_view path, std::string& out, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    std::string p(path);
    if (auto& hook = readHook()) {
        try {
            hook(p);
        } catch (const std::exception& e) {
            return fail(e.what());
        }
    }
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    std::string reason;
    // The checks ask the open descriptor, not the path, so they hold for the very file that is
    // read even if the name is changed meanwhile.
    if (::fstat(fd, &st) != 0) reason = std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) reason = "not a regular file";
    else if (static_cast<uintmax_t>(st.st_size) > File::MAX_READ_BYTES)
        reason = "larger than " + std::to_string(File::MAX_READ_BYTES) + " bytes";
    // From here an empty reason means no failure so far; a set one skips the loop and still
    // reaches the close.
    if (reason.empty()) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    while (reason.empty()) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) reason = std::strerror(errno);
        // Zero is the end of the file, which leaves the reason empty and so counts as success.
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
        // A file that grows while it is read.
        if (out.size() > File::MAX_READ_BYTES)
            reason = "larger than " + std::to_string(File::MAX_READ_BYTES) + " bytes";
    }
    ::close(fd);
    // On failure `out` may hold part of the file; both callers drop it.
    return reason.empty() || fail(reason);
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // One write may take fewer bytes than asked: if 4 of 10 are taken, the next call sends the
        // remaining 6. With size 0 nothing is written and the result is true, so empty files can
        // be saved.
        ssize_t w = ::write(fd, data, size);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        size -= static_cast<size_t>(w);
    }
    return true;
}

void atomicWrite(std::string_view path, const char* data, size_t size) {
    static unsigned counter = 0;
    std::string target(path);
    auto fail = [&target](int err) {
        throw RuntimeError("Could not write file " + target + ": " + std::strerror(err));
    };
    if (target.empty()) fail(ENOENT);
    if (target.ends_with('/')) fail(EISDIR);
    // The temporary is always a new file: a name that is taken (by a leftover,
    // or a link planted there) is never opened or followed; the next is tried.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name is worth another try; any other error would repeat, so the loop ends
        // with errno still set for the report below.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) fail(errno);
    int err = 0;
    if (!writeAll(fd, data, size) || ::fsync(fd) != 0) err = errno;
    // Closing can report a late write error, so it counts as well, but an earlier error is the one
    // kept.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        // The saved code is passed because unlink may have changed errno.
        fail(err);
    }
    if (auto& hook = writeHook()) {
        try {
            hook(temp);
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
    }
    // The temporary lies in the target's own folder, so the rename normally stays within one file
    // system, which it needs to be atomic.
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        fail(err);
    }
}
}  // namespace

std::string File::getContent(std::string_view path) {
    std::string out;
    if (!readAll(path, out, nullptr)) throw RuntimeError("Could not read file " + std::string(path));
    return out;
}

std::optional<std::string> File::tryGetContent(std::string_view path, std::string* why) {
    std::string out;
    if (!readAll(path, out, why)) return std::nullopt;
    return out;
}

void File::removeLeftoverTemporaries(std::string_view path) {
    std::string target(path);
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
    // For "saves/a.json" the folder is "saves" and the prefix "a.json.tmp"; in "a.json.tmp4321_7"
    // the process number is then 4321.
    std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + ".tmp";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string_view name(e->d_name);
        if (!name.starts_with(prefix)) continue;
        // <target>.tmp<pid>_<n>: a leftover unless that process still runs.
        std::string_view rest = name.substr(prefix.size());
        size_t underscore = rest.find('_');
        auto digits = [](std::string_view s) {
            return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        // At most 10 digits may stand before the underscore, so stoll below cannot overflow.
        if (underscore == std::string_view::npos || !digits(rest.substr(0, underscore)) ||
            !digits(rest.substr(underscore + 1)) || underscore > 10)
            continue;
        long long n = std::stoll(std::string(rest.substr(0, underscore)));
        // kill treats 0 and negative numbers as process groups, so only a real process number may
        // reach it.
        if (n < 1 || n > std::numeric_limits<pid_t>::max()) continue;
        auto pid = static_cast<pid_t>(n);
        // Signal 0 sends nothing and only tests for the process; EPERM means it runs under another
        // user. Files with this process's own number are deleted too, so do not call this during a
        // save of the same path.
        if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM)) continue;
        ::unlink((dir + "/" + std::string(name)).c_str());
    }
    ::closedir(d);
}

std::vector<uint8_t> File::getBytes(std::string_view path) {
    std::string s = getContent(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

void File::saveContent(std::string_view path, std::string_view text) { atomicWrite(path, text.data(), text.size()); }

void File::saveBytes(std::string_view path, const std::vector<uint8_t>& data) {
    atomicWrite(path, reinterpret_cast<const char*>(data.data()), data.size());
}

// Returns the previous hook so that a test can put it back; an empty one turns the hook off.
File::WriteHook File::setWriteHook(WriteHook hook) {
    std::swap(writeHook(), hook);
    return hook;
}

File::ReadHook File::setReadHook(ReadHook hook) {
    std::swap(readHook(), hook);
    return hook;
}
