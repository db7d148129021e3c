#pragma once
// Save objects ("flixel.util.FlxSave"): a named record kept in a file.
//
//  bind(name, folder)  loads <root>/<folder>/<name>.sav (<root>/<name>.sav
//                      without a folder) into `data` (an empty record when
//                      there is no file). The root is the
//                      JIVVIN_SAVE_DIR environment variable when set, else
//                      <XDG data home or ~/.local/share>/GrumbFaceJivvin on
//                      Linux, %APPDATA%/GrumbFaceJivvin on Windows. Name and
//                      folder are single path parts: characters other than
//                      letters, digits, ' ', '_', '-', '.' become '-', and a
//                      leading '.' does too, so no name reaches outside the
//                      root. An empty name fails: bind returns false and
//                      `data` becomes an object that reads every field as
//                      null and ignores writes; flush does nothing. Binding
//                      again drops unflushed changes.
//  data                the record; writes stay in memory until flush. It
//                      holds the live lists and maps, so a flush writes what
//                      they hold at that moment.
//  flush()             writes the whole record atomically (temporary file,
//                      sync, rename): a crash or a full disk leaves the old
//                      file or the new one. Returns success; a failure (or
//                      flushing an unbound slot) writes a trace line.
//  erase()             empties `data` and deletes the file.
//  close()             flushes, then unbinds (data becomes an empty record).
//
// A file whose contents cannot be decoded is moved aside to
// "<name>.sav.corrupt-<seconds since 1970>" (kept, never deleted), the save
// starts empty and a trace line says so. A file that exists but cannot be
// read at all (a permission or I/O error) is left alone: the save starts
// empty, flush and erase refuse for as long as it stays bound (a trace line
// says why), so nothing is written over the player's progress. A successful
// flush also removes the temporary files that interrupted flushes of the
// same file left behind.
//
// File format (UTF-8 JSON, one object):
//   {"format": "jivvin-save", "version": 1, "data": <value>}
// Values: null, true/false and strings as JSON; an Int as a JSON integer; a
// Float always with a fraction or exponent ("1.0", "2.5", "1e+21"); NaN and
// infinities as {"$float": "NaN" | "Infinity" | "-Infinity"}. A record is a
// JSON object; a record with a key starting with '$' is
// {"$record": [[key, value], ...]}. A list of Dynamic is a JSON array; a typed
// list is {"$array": <type>, "items": [...]}; a map is
// {"$map": <key type><value type>, "entries": [[key, value], ...]}, in
// insertion order. Types: d Dynamic, i Int, f Float, b Bool, s String,
// a<type> a list of that type, m<key><value> a map. Typed containers come
// back as the same C++ type, so members converted from them share them.
// Enum values: {"$enum": <class path>, "index": i, "args": [...]}. Other
// objects (sprites, callables) are written as null.
#include "core/Anon.h"
#include "core/Dynamic.h"
#include "core/Object.h"

#include <string>
#include <string_view>

class FlxSave : public Object {
    REFLECT_CLASS_DECL(FlxSave)
public:
    FlxSave();

    Dynamic data;

    bool bind(const std::string& name, const std::string& folder = "");
    bool flush();
    bool erase();
    void close();
    void destroy();

    bool isBound() const noexcept { return !file_.empty(); }
    const std::string& name() const noexcept { return name_; }
    const std::string& path() const noexcept { return folder_; }
    // The file this save is bound to ("" when unbound).
    const std::string& file() const noexcept { return file_; }

    // The folder that holds every save.
    static std::string saveRoot();
    // A name or folder made safe as one path part.
    static std::string safePart(std::string_view part);

    // The file format, for tools and tests.
    static std::string encode(const Dynamic& value);
    static Dynamic decode(std::string_view text);

private:
    std::string name_, folder_, file_;
    std::string unreadable_;  // why the bound file could not be read
};
