/*
 * Keeps a record in memory and moves it to and from a JSON file. bind works out the file path,
 * reads the text and decodes it into `data`; flush encodes `data` and writes it back. Encoder and
 * decodeValue are two halves of one format and share the container table, so a change to one needs
 * the matching change in the other. A non-empty file_ means bound, and a non-empty unreadable_
 * blocks flush and erase. Format errors travel as RuntimeError, which bind and flush catch and
 * turn into a trace line.
 */
#include "flixel/util/FlxSave.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "haxe/Json.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <typeindex>
#include <unordered_map>

// Starts unbound, so flush returns false until bind has been called with a name.
Ref<FlxSave> FlxG::save = make<FlxSave>();

REFLECT_CLASS(FlxSave, Object, "flixel.util.FlxSave") {
    c.field("data", &FlxSave::data);
    // Scripts see null for the name and path of an unbound save, where the C++ accessors return
    // strings.
    c.getter("name", [](FlxSave& s) { return s.isBound() ? Dynamic(s.name()) : Dynamic(); });
    c.getter("path", [](FlxSave& s) { return s.isBound() ? Dynamic(s.path()) : Dynamic(); });
    c.getter("isBound", &FlxSave::isBound);
    c.method("bind", &FlxSave::bind, {""});
    c.method("flush", &FlxSave::flush);
    c.method("erase", &FlxSave::erase);
    c.method("close", &FlxSave::close);
    c.method("destroy", &FlxSave::destroy);
    // Scripts keep off the player's own saves (core/ScriptReach.h): FlxG.save
    // and any save bound into the player's folder.
    auto players = [](Object* self) {
        auto* s = static_cast<FlxSave*>(self);
        return s == FlxG::save.get() || (s->isBound() && ScriptReach::isPlayerSaveFolder(FlxSave::safePart(s->path())));
    };
    // Both ends of the call are checked: the object, which may already be bound to a player's
    // folder, and the folder asked for. The folder goes through safePart first because bind does
    // the same, so the comparison uses the folder name that ends up on disk.
    c.scriptCheck("bind", [players](const std::string& what, Object* self, const Args& a) {
        if (players(self) || (a[1].isString() && ScriptReach::isPlayerSaveFolder(FlxSave::safePart(a[1].str()))))
            ScriptReach::refuse(what, Reach::Saves);
    });
    // These calls take no folder, so only the object's present binding decides.
    for (const char* name : {"flush", "erase", "close", "destroy"})
        c.scriptCheck(name, [players](const std::string& what, Object* self, const Args&) {
            if (players(self)) ScriptReach::refuse(what, Reach::Saves);
        });
}

REFLECT_EXTEND(FlxG) {
    c.staticField("save", &FlxG::save);
    // Replacing the player's save object would send the game's own saves elsewhere.
    c.scriptCheck("save",
                  [](const std::string& what, Object*, const Args&) { ScriptReach::refuse(what, Reach::Saves); });
}

namespace {

// Typed containers the format restores as the same C++ type.
template <class T>
struct TypeCode;
template <>
struct TypeCode<Dynamic> {
    static std::string get() { return "d"; }
};
template <>
struct TypeCode<int> {
    static std::string get() { return "i"; }
};
template <>
struct TypeCode<double> {
    static std::string get() { return "f"; }
};
template <>
struct TypeCode<bool> {
    static std::string get() { return "b"; }
};
template <>
struct TypeCode<std::string> {
    static std::string get() { return "s"; }
};
// Codes nest by recursion: a list of lists of int is "aai", and a map from string to a list of
// double is "msaf".
template <class E>
struct TypeCode<Ref<ArrayOf<E>>> {
    static std::string get() { return "a" + TypeCode<E>::get(); }
};
template <class K, class V>
struct TypeCode<Ref<MapOf<K, V>>> {
    static std::string get() { return "m" + TypeCode<K>::get() + TypeCode<V>::get(); }
};

// Two tables that must mirror each other: codeOf gives the code for a live container's C++ type,
// and create makes an empty container from a code. Both are filled by the same list and map calls
// in the constructor. Dropping a type there makes files that hold its code fail to decode.
struct Containers {
    std::unordered_map<std::type_index, std::string> codeOf;  // "ai", "msd", ...
    std::unordered_map<std::string, std::function<Ref<Object>()>> create;

    template <class T>
    void list() {
        std::string code = TypeCode<Ref<ArrayOf<T>>>::get();
        codeOf[typeid(ArrayOf<T>)] = code;
        create[code] = [] { return Ref<Object>(make<ArrayOf<T>>()); };
    }
    template <class K, class V>
    void map() {
        std::string code = TypeCode<Ref<MapOf<K, V>>>::get();
        codeOf[typeid(MapOf<K, V>)] = code;
        create[code] = [] { return Ref<Object>(make<MapOf<K, V>>()); };
    }
    Containers() {
        list<Dynamic>(), list<int>(), list<double>(), list<bool>(), list<std::string>();
        list<Array<int>>(), list<Array<double>>(), list<Array<std::string>>(), list<Array<Dynamic>>();
        map<std::string, Dynamic>(), map<std::string, int>(), map<std::string, double>(), map<std::string, bool>();
        map<std::string, std::string>(), map<std::string, Array<int>>(), map<std::string, Array<Dynamic>>();
        map<std::string, Array<std::string>>(), map<std::string, Array<double>>();
        map<int, Dynamic>(), map<int, int>(), map<int, std::string>(), map<Dynamic, Dynamic>();
    }
    // typeid on a reference to a polymorphic object gives its actual type, so the lookup is by
    // exact container type. A type missing from the table is written under the fallback code and
    // is read back as the container that code names.
    std::string codeFor(const Object& o, const char* fallback) const {
        auto it = codeOf.find(typeid(o));
        return it == codeOf.end() ? fallback : it->second;
    }
};
const Containers& containers() {
    // Built on first use and then shared by encoding and decoding.
    static const Containers c;
    return c;
}

class Encoder {
public:
    std::string out;

    void value(const Dynamic& v, int depth) {
        // Containers can hold themselves, so the depth limit ends a cycle before the stack runs
        // out. flush catches the error before it has touched the file.
        if (depth > Json::kMaxDepth) throw RuntimeError("value nested too deeply (a cycle?)");
        // Past the size any save may be read back at, the file would be lost.
        if (out.size() > Json::kMaxText) throw RuntimeError("value too large to save (a list met along many paths?)");
        switch (v.kind()) {
        case Dynamic::Kind::Float: {
            double f = v.asFloat();
            if (!std::isfinite(f)) {
                out += R"({"$float":")";
                out += formatFloat(f);
                out += "\"}";
                return;
            }
            std::string s = formatFloat(f);
            // Keeps a whole Float apart from an Int in the text: 3.0 would otherwise be written as
            // "3". Text such as "1e+21" already has an exponent and stays as it is.
            if (s.find_first_of(".e") == std::string::npos) s += ".0";
            out += s;
            return;
        }
        case Dynamic::Kind::Object: object(*v.asObject(), depth); return;
        case Dynamic::Kind::Class: out += "null"; return;
        default: out += Json::stringify(v); return;
        }
    }

private:
    void text(std::string_view s) { out += Json::stringify(Dynamic(s)); }
    // Shared by maps and tagged records. Keys go through value too, so a map key may be of any
    // kind the format can write.
    void pair(const Dynamic& k, const Dynamic& v, int depth) {
        out += '[';
        value(k, depth + 1);
        out += ',';
        value(v, depth + 1);
        out += ']';
    }
    void object(Object& o, int depth) {
        if (auto* list = dynamic_cast<ArrayBase*>(&o)) {
            std::string code = containers().codeFor(o, "ad");
            // Lists of Dynamic use the bare JSON array form, which decodeValue restores without a
            // type code.
            bool plain = code == "ad";
            if (!plain) {
                out += R"({"$array":)";
                // The leading "a" is implied by the tag: "ai" is stored as "i", and decodeTagged
                // puts the "a" back.
                text(code.substr(1));
                out += R"(,"items":)";
            }
            out += '[';
            for (int i = 0; i < list->length(); ++i) {
                if (i) out += ',';
                value(list->getDyn(i), depth + 1);
            }
            out += ']';
            if (!plain) out += '}';
        } else if (auto* rec = dynamic_cast<Anon*>(&o)) {
            bool tagged = false;
            // A single key starting with '$' switches the whole record to the pair form. Written
            // as a plain object, a record whose first key was "$map", for example, would be read
            // back as a tag.
            for (const auto& f : rec->fields()) tagged = tagged || f.first.starts_with('$');
            if (tagged) {
                out += R"({"$record":[)";
                for (size_t i = 0; i < rec->fields().size(); ++i) {
                    if (i) out += ',';
                    pair(Dynamic(rec->fields()[i].first), rec->fields()[i].second, depth);
                }
                out += "]}";
                return;
            }
            out += '{';
            for (size_t i = 0; i < rec->fields().size(); ++i) {
                if (i) out += ',';
                text(rec->fields()[i].first);
                out += ':';
                value(rec->fields()[i].second, depth + 1);
            }
            out += '}';
        } else if (auto* map = dynamic_cast<MapBase*>(&o)) {
            out += R"({"$map":)";
            // The code loses its "m" as lists lose their "a": a map from string to double is
            // stored as "sd".
            text(containers().codeFor(o, "mdd").substr(1));
            out += R"(,"entries":[)";
            auto keys = map->keysDyn();
            for (int i = 0; i < keys->length(); ++i) {
                if (i) out += ',';
                pair(keys->items[static_cast<size_t>(i)], map->getDyn(keys->items[static_cast<size_t>(i)]), depth);
            }
            out += "]}";
        } else if (auto* e = dynamic_cast<EnumValue*>(&o)) {
            out += R"({"$enum":)";
            text(e->enumClass().path());
            out += R"(,"index":)" + std::to_string(e->index()) + R"(,"args":[)";
            for (size_t i = 0; i < e->args().size(); ++i) {
                if (i) out += ',';
                value(e->args()[i], depth + 1);
            }
            out += "]}";
        } else {
            out += "null";
        }
    }
};

[[noreturn]] void bad(const std::string& what) { throw RuntimeError("bad save value: " + what); }

Dynamic decodeValue(const Dynamic& v, int depth);

// Returns an empty container, or throws when the code is not in the table. The prefix added by the
// caller ("a" or "m") fixes whether a list or a map comes back, which is what makes the
// static_casts in decodeTagged valid.
Ref<Object> newContainer(const std::string& code) {
    auto it = containers().create.find(code);
    if (it == containers().create.end()) bad("unknown container type " + code);
    return it->second();
}

// Expects at least one field, with the tag as the first one; decodeValue checks this before
// calling. The encoder therefore has to write the tag ahead of "items", "entries" or "index".
Dynamic decodeTagged(Anon& rec, int depth) {
    const std::string& tag = rec.fields().front().first;
    if (tag == "$float") {
        const std::string& s = rec.get("$float").str();
        if (s == "NaN") return Dynamic(std::nan(""));
        if (s == "Infinity") return Dynamic(HUGE_VAL);
        if (s == "-Infinity") return Dynamic(-HUGE_VAL);
        bad("float " + s);
    }
    if (tag == "$record") {
        auto out = make<Anon>();
        auto* pairs = rec.get("$record").asArray();
        if (!pairs) bad("record");
        for (int i = 0; i < pairs->length(); ++i) {
            Dynamic p = pairs->getDyn(i);
            if (!p.at(0).isString()) bad("record key");
            // Keys are set as they stand, so names starting with '$' come back as ordinary fields
            // and are not taken for tags.
            out->set(p.at(0).str(), decodeValue(p.at(1), depth + 1));
        }
        return Dynamic(out);
    }
    if (tag == "$array") {
        Ref<Object> list = newContainer("a" + rec.get("$array").str());
        auto* items = rec.get("items").asArray();
        if (!items) bad("list");
        auto* dst = static_cast<ArrayBase*>(list.get());
        for (int i = 0; i < items->length(); ++i) dst->pushDyn(decodeValue(items->getDyn(i), depth + 1));
        return Dynamic(list);
    }
    if (tag == "$map") {
        Ref<Object> map = newContainer("m" + rec.get("$map").str());
        auto* entries = rec.get("entries").asArray();
        if (!entries) bad("map");
        auto* dst = static_cast<MapBase*>(map.get());
        for (int i = 0; i < entries->length(); ++i) {
            Dynamic p = entries->getDyn(i);
            dst->setDyn(decodeValue(p.at(0), depth + 1), decodeValue(p.at(1), depth + 1));
        }
        return Dynamic(map);
    }
    if (tag == "$enum") {
        const ClassInfo* cls = Classes::find(rec.get("$enum").str());
        auto* args = rec.get("args").asArray();
        // An enum that cannot be found gives null instead of an error, so the rest of the save
        // still loads.
        if (!cls || !cls->isEnum() || !args) return Dynamic();  // enum no longer known
        std::vector<Dynamic> a;
        // Arguments are decoded outside the try block, so a malformed argument still rejects the
        // whole document, while a constructor that cannot be created only turns this one value
        // into null.
        for (int i = 0; i < args->length(); ++i) a.push_back(decodeValue(args->getDyn(i), depth + 1));
        try {
            return cls->createEnumByIndex(rec.get("index").asInt(), Args(a));
        } catch (const RuntimeError&) {
            return Dynamic();
        }
    }
    bad("tag " + tag);
}

Dynamic decodeValue(const Dynamic& v, int depth) {
    if (depth > Json::kMaxDepth) bad("nesting");
    if (auto* rec = v.asAnon()) {
        // Only the first key is looked at, which is enough because the encoder puts its tags first
        // and uses the pair form for records with '$' keys.
        if (!rec->fields().empty() && rec->fields().front().first.starts_with('$')) return decodeTagged(*rec, depth);
        auto out = make<Anon>();
        out->reserve(rec->size());
        for (const auto& [k, val] : rec->fields()) out->set(k, decodeValue(val, depth + 1));
        return Dynamic(out);
    }
    if (auto* list = v.as<ArrayOf<Dynamic>>()) {
        // Lists are decoded in place and the same list is returned, whereas records are rebuilt.
        // decode passes in a document it has just parsed, so the change stays within that
        // document.
        for (auto& item : list->items) item = decodeValue(item, depth + 1);
        return v;
    }
    return v;
}

// The data of a slot that could not be bound: every field reads null and
// writes are ignored.
class UnboundData final : public Object {
public:
    Dynamic getField(std::string_view) override { return Dynamic(); }
    void setField(std::string_view, const Dynamic&, Access) override {}
    bool hasField(std::string_view) override { return false; }
    std::vector<std::string> fieldNames() override { return {}; }
    std::string toString() override { return "{}"; }
};

// Unset and empty variables both give an empty string, so callers test for one case only.
std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

FlxSave::FlxSave() : data(make<Anon>()) {}

std::string FlxSave::saveRoot() {
    // The override is used exactly as given, without the application folder that is added to the
    // other roots.
    std::string root = envOr("JIVVIN_SAVE_DIR");
    if (!root.empty()) return root;
#ifdef _WIN32
    std::string base = envOr("APPDATA");
    if (base.empty()) base = ".";
#else
    std::string base = envOr("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored in favour of HOME, and the current directory is the last
    // resort.
    if (base.empty() || base.front() != '/') {
        std::string home = envOr("HOME");
        base = home.empty() ? std::string(".") : home + "/.local/share";
    }
#endif
    return base + "/GrumbFaceJivvin";
}

std::string FlxSave::safePart(std::string_view part) {
    std::string out;
    out.reserve(part.size());
    // Works byte by byte, so a character outside ASCII becomes one '-' for each of its UTF-8
    // bytes. "a/b" becomes "a-b", and ".." becomes "-." once the leading dot is replaced below.
    for (char ch : part) {
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ' ||
                  ch == '_' || ch == '-' || ch == '.';
        out += ok ? ch : '-';
    }
    if (!out.empty() && out.front() == '.') out.front() = '-';
    return out;
}

std::string FlxSave::encode(const Dynamic& value) {
    Encoder e;
    // The wrapper is written by hand around the value, and decode checks format and version before
    // it looks at data.
    e.out = R"({"format":"jivvin-save","version":1,"data":)";
    e.value(value, 0);
    e.out += '}';
    return std::move(e.out);
}

Dynamic FlxSave::decode(std::string_view text) {
    Dynamic doc = Json::parse(text, "save", Json::Numbers::Exact);
    if (doc.get("format").str() != "jivvin-save") bad("not a save file");
    if (doc.get("version").asInt() != 1) bad("unknown version " + doc.get("version").toString());
    return decodeValue(doc.get("data"), 0);
}

bool FlxSave::bind(const std::string& name, const std::string& folder) {
    // Cleared before the name is checked, so a failed bind leaves the object unbound instead of
    // tied to the previous file.
    file_.clear();
    name_ = name;
    folder_ = folder;
    data = make<Anon>();
    if (name.empty()) {
        TRACE("Cannot bind a save without a name");
        data = make<UnboundData>();
        return false;
    }
    std::string dir = saveRoot();
    if (!folder.empty()) dir += "/" + safePart(folder);
    file_ = dir + "/" + safePart(name) + ".sav";
    // The reason belongs to the file bound earlier; if it stayed, flush and erase would refuse to
    // work on the new one.
    unreadable_.clear();
    // A missing file is a normal first run: the save is bound, its data is empty, and the first
    // flush creates the file.
    if (!FileSystem::exists(file_)) return true;
    std::string reason;
    auto text = File::tryGetContent(file_, &reason);
    if (!text) {
        // Not damaged, only unreadable now: keep it, and write nothing over it.
        unreadable_ = reason;
        TRACE("Save file ", file_, " could not be read (", reason, "); it is left as it is and not written this run");
        return true;
    }
    try {
        Dynamic loaded = decode(*text);
        // The top level must be a record. Text that decodes to a list or a map is treated like
        // damaged text.
        if (loaded.isAnon()) {
            data = loaded;
            return true;
        }
        reason = "its data is not a record";
    } catch (const RuntimeError& e) {
        reason = e.what();
    }
    std::string aside = file_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    // A second damaged file within the same second would get the same name, so "-1", "-2" and so
    // on are tried until one is free.
    for (int n = 1; FileSystem::exists(aside); ++n)
        aside = file_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
                std::to_string(n);
    if (FileSystem::rename(file_, aside))
        TRACE("Save file ", file_, " could not be read (", reason, "); moved it to ", aside, " and started empty");
    else TRACE("Save file ", file_, " could not be read (", reason, "); starting empty");
    // Still true after damage, because the save is bound and can be flushed; false is kept for an
    // empty name.
    return true;
}

bool FlxSave::flush() {
    if (!isBound()) {
        TRACE("Save not flushed: not bound");
        return false;
    }
    if (!unreadable_.empty()) {
        TRACE("Save ", name_, " not flushed: its file could not be read (", unreadable_, ")");
        return false;
    }
    try {
        // Encoding finishes before the disk is touched, so a value that cannot be encoded leaves
        // the old file as it was.
        std::string text = encode(data);
        // bind puts a '/' before the file name, so rfind has one to find. The folder is created
        // here, at the first write, and not by bind.
        std::string dir = file_.substr(0, file_.rfind('/'));
        if (!FileSystem::isDirectory(dir) && !FileSystem::createDirectory(dir))
            throw RuntimeError("Could not create folder " + dir);
        File::saveContent(file_, text);
        File::removeLeftoverTemporaries(file_);
        return true;
    } catch (const RuntimeError& e) {
        TRACE("Save ", name_, " not flushed: ", e.what());
        return false;
    }
}

bool FlxSave::erase() {
    // The data is emptied even when the call then returns false. The save stays bound, so a later
    // flush writes a file again. With no file present the result is true.
    data = make<Anon>();
    if (!isBound() || !unreadable_.empty()) return false;
    return !FileSystem::exists(file_) || FileSystem::deleteFile(file_);
}

void FlxSave::close() {
    // Must come before destroy, which clears the path and the data that flush needs.
    if (isBound()) flush();
    destroy();
}

// Unbinds without writing, so changes made since the last flush are dropped.
void FlxSave::destroy() {
    unreadable_.clear();
    file_.clear();
    name_.clear();
    folder_.clear();
    data = make<Anon>();
}
