#include "sys/FileSystem.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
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
    fs::rename(toPath(from), toPath(to), ec);
    return !ec;
}

std::string FileSystem::absolutePath(std::string_view path) {
    std::error_code ec;
    fs::path p = fs::absolute(toPath(path), ec);
    return ec ? std::string(path) : p.lexically_normal().string();
}
