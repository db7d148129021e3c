#include "sys/io/File.h"

#include "core/Reflect.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

REFLECT_CLASS(File, Object, "sys.io.File") {
    using S = const std::string&;
    c.staticMethod("getContent", [](S p) { return File::getContent(p); });
    c.staticMethod("saveContent", [](S p, S text) { File::saveContent(p, text); });
}

namespace {
File::WriteHook& writeHook() {
    static File::WriteHook hook;
    return hook;
}

// Regular files only, opened without blocking (a FIFO would wait for a
// writer), and no more than the read bound.
bool readAll(std::string_view path, std::string& out) {
    std::string p(path);
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uintmax_t>(st.st_size) <= File::MAX_READ_BYTES;
    if (ok) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        out.append(buf, static_cast<size_t>(n));
        ok = out.size() <= File::MAX_READ_BYTES;  // a file that grows while read
    }
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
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
    std::string temp = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    auto fail = [&] {
        ::unlink(temp.c_str());
        throw RuntimeError("Could not write file " + target);
    };
    if (std::string_view(target).ends_with('/') || target.empty()) throw RuntimeError("Could not write file " + target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw RuntimeError("Could not write file " + target);
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) fail();
    if (auto& hook = writeHook()) {
        try {
            hook(temp);
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) fail();
}
}  // namespace

std::string File::getContent(std::string_view path) {
    std::string out;
    if (!readAll(path, out)) throw RuntimeError("Could not read file " + std::string(path));
    return out;
}

std::optional<std::string> File::tryGetContent(std::string_view path) {
    std::string out;
    if (!readAll(path, out)) return std::nullopt;
    return out;
}

std::vector<uint8_t> File::getBytes(std::string_view path) {
    std::string s = getContent(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

void File::saveContent(std::string_view path, std::string_view text) { atomicWrite(path, text.data(), text.size()); }

void File::saveBytes(std::string_view path, const std::vector<uint8_t>& data) {
    atomicWrite(path, reinterpret_cast<const char*>(data.data()), data.size());
}

File::WriteHook File::setWriteHook(WriteHook hook) {
    std::swap(writeHook(), hook);
    return hook;
}
