#pragma once
// Whole-file reads and writes. Paths as in FileSystem. Not registered by class
// path: scripts reach files only through the game's own file functions.
//  getContent / getBytes  the whole file; RuntimeError "Could not read file
//                         <path>" when it is missing or unreadable, is not a
//                         regular file (a folder, a FIFO, a device) or holds
//                         more than MAX_READ_BYTES.
//  saveContent / saveBytes  atomic replace: the data goes to a temporary file
//                         beside the target ("<path>.tmp<pid>_<n>", always
//                         newly made: an existing name or link there is never
//                         followed), is flushed to disk, then renamed over it,
//                         so readers see the old file or the new one, never a
//                         torn one. Missing folders are not created.
//                         RuntimeError "Could not write file <path>: <the
//                         system's reason>" on failure (the old file is left
//                         as it was).
//  tryGetContent          the text, or no value (no error); `why`, when given,
//                         says why it could not be read.
//  removeLeftoverTemporaries  deletes the temporary files an interrupted
//                         replace of this path left beside it (those of
//                         processes that no longer run).
#include "core/Object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class File {
public:
    File() = delete;
    static constexpr size_t MAX_READ_BYTES = size_t(256) << 20;
    static std::string getContent(std::string_view path);
    static std::optional<std::string> tryGetContent(std::string_view path, std::string* why = nullptr);
    static void removeLeftoverTemporaries(std::string_view path);
    static std::vector<uint8_t> getBytes(std::string_view path);
    static void saveContent(std::string_view path, std::string_view text);
    static void saveBytes(std::string_view path, const std::vector<uint8_t>& data);

    // Test hook: called with the temporary path after the data is written and
    // before the rename; throwing from it aborts the write like a failed disk.
    using WriteHook = std::function<void(const std::string& tempPath)>;
    static WriteHook setWriteHook(WriteHook hook);
    // Test hook: called with the path before a read; throwing from it fails
    // the read with the exception's message (an I/O or permission error).
    using ReadHook = std::function<void(const std::string& path)>;
    static ReadHook setReadHook(ReadHook hook);
};
