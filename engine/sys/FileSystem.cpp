/*
 * Wraps std::filesystem so that a file system error comes back as false, an empty list or the
 * unchanged path: the calls take an error_code instead of throwing. unsafePathReason stands apart:
 * it judges a path by its text alone and never touches the disk. The other functions do not call
 * it, so callers check paths built from content first.
 */
#include "sys/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// An empty path becomes the working directory here, so functions that must refuse one test for it
// themselves.
fs::path toPath(std::string_view p) { return fs::path(std::string(p.empty() ? "." : p)); }
}  // namespace

bool FileSystem::exists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::exists(toPath(path), ec);
}

bool FileSystem::isDirectory(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(toPath(path), ec);
}

Array<std::string> FileSystem::readDirectory(std::string_view path) {
    auto out = newArray<std::string>();
    std::error_code ec;
    fs::directory_iterator it(toPath(path), ec), end;
    for (; !ec && it != end; it.increment(ec)) out->push(it->path().filename().string());
    std::sort(out->items.begin(), out->items.end());
    return out;
}

bool FileSystem::createDirectory(std::string_view path) {
    std::error_code ec;
    // The result is ignored because it is false for a folder that already exists; isDirectory then
    // counts that as success.
    fs::create_directories(toPath(path), ec);
    return !ec && isDirectory(path);
}

bool FileSystem::deleteFile(std::string_view path) {
    std::error_code ec;
    fs::path p = toPath(path);
    if (fs::is_directory(p, ec)) return false;
    return fs::remove(p, ec) && !ec;
}

bool FileSystem::deleteDirectory(std::string_view path) {
    std::error_code ec;
    fs::path p = toPath(path);
    if (!fs::is_directory(p, ec)) return false;
    return fs::remove(p, ec) && !ec;
}

bool FileSystem::rename(std::string_view from, std::string_view to) {
    std::error_code ec;
    // An existing file at the new name is replaced.
    fs::rename(toPath(from), toPath(to), ec);
    return !ec;
}

// Calls itself on what follows the first colon, so "lib:sub:../c" passes twice and is refused as
// "../c". Each round drops a colon, so it ends. An empty key gives null.
const char* FileSystem::unsafePathReason(std::string_view key) noexcept {
    if (!key.empty() && key.front() == '/') return "absolute path";
    if (key.size() >= 2 && key[1] == ':' && std::isalpha(static_cast<unsigned char>(key[0]))) return "drive name";
    if (key.find('\\') != std::string_view::npos) return "backslash";
    for (char ch : key)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return "control character";
    // "a/../b" and "a//b" are refused; a trailing slash names a folder.
    for (size_t start = 0;;) {
        size_t end = key.find('/', start);
        std::string_view part = key.substr(start, end == std::string_view::npos ? end : end - start);
        if (part == "..") return "\"..\" component";
        if (part.empty() && end != std::string_view::npos) return "empty component";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Readers strip a "library:" prefix: what follows must pass too.
    if (std::string_view path = withoutLibrary(key); path.size() != key.size())
        if (const char* why = unsafePathReason(path)) return why;
    return nullptr;
}

std::string_view FileSystem::withoutLibrary(std::string_view id) noexcept {
    size_t colon = id.find(':');
    return colon == std::string_view::npos ? id : id.substr(colon + 1);
}

std::string FileSystem::absolutePath(std::string_view path) {
    std::error_code ec;
    // Folds "." and ".." by text alone; symbolic links are not resolved.
    fs::path p = fs::absolute(toPath(path), ec);
    return ec ? std::string(path) : p.lexically_normal().string();
}
