#pragma once
// File system queries and changes. Paths are relative to the working
// directory unless absolute; doubled slashes are fine. Not registered by class
// path: scripts reach files only through the game's own file functions.
//  exists            true for a file or a folder
//  readDirectory     entry names (no folder part), sorted by byte order so
//                    listings are repeatable; a missing or unreadable folder
//                    gives an empty list
//  createDirectory   creates the folder and any missing parents; false on
//                    failure
//  deleteFile        removes a file (not a folder); false on failure
//  deleteDirectory   removes an empty folder; false on failure
//
//  unsafePathReason  the one rule for relative paths built from content
//                    (keys, names, "library:path" ids): why the path could
//                    name something outside the folder it is taken in (an
//                    absolute path, a drive name, a backslash, a control
//                    character, a ".." or empty inner component, or any of
//                    these in the part after a "library:" prefix), or null
//                    when it cannot. A trailing slash names a folder and is
//                    fine. The game checks through Paths::isSafeKey.
//  withoutLibrary    the path of a "library:path" asset id: what follows its
//                    first colon, or the whole id when it has none
#include "core/Array.h"
#include "core/Object.h"

#include <string>
#include <string_view>

class FileSystem {
public:
    FileSystem() = delete;
    static bool exists(std::string_view path);
    static bool isDirectory(std::string_view path);
    static Array<std::string> readDirectory(std::string_view path);
    static bool createDirectory(std::string_view path);
    static bool deleteFile(std::string_view path);
    static bool deleteDirectory(std::string_view path);
    static bool rename(std::string_view from, std::string_view to);
    static const char* unsafePathReason(std::string_view path) noexcept;
    static std::string_view withoutLibrary(std::string_view id) noexcept;
    // The absolute form of a path (no existence test).
    static std::string absolutePath(std::string_view path);
};
