#include "editors/EditorFileDialog.h"

#include "core/Trace.h"
#include "editors/EditorNotice.h"
#include "haxe/Json.h"
#include "openfl/events/Event.h"
#include "openfl/events/IOErrorEvent.h"
#include "openfl/net/FileFilter.h"
#include "openfl/net/FileReference.h"
#include "sys/io/File.h"

namespace EditorFileDialog {

namespace {
const char* const kSaveListeners[3][2] = {
    {"complete", "onSaveComplete"}, {"cancel", "onSaveCancel"}, {"ioError", "onSaveError"}};
const char* const kLoadListeners[3][2] = {
    {"select", "onLoadComplete"}, {"cancel", "onLoadCancel"}, {"ioError", "onLoadError"}};

// The owner's listener read by name (a bound method: reading it again gives an
// equal value, so removal finds what was added).
Dynamic listener(Object& owner, const char* name) {
    Dynamic m = Dynamic(Ref<Object>(&owner)).get(name);
    if (!m.isFunction()) TRACE("The editor has no listener ", name);
    return m;
}

void attach(Object& owner, FileReference& f, const char* const (&table)[3][2]) {
    for (const auto& row : table) {
        Dynamic m = listener(owner, row[1]);
        if (m.isFunction()) f.addEventListener(row[0], m);
    }
}

void detach(Object& owner, FileReference* f, const char* const (&table)[3][2]) {
    if (!f) return;
    for (const auto& row : table) {
        Dynamic m = Dynamic(Ref<Object>(&owner)).get(row[1]);
        if (m.isFunction()) f->removeEventListener(row[0], m);
    }
}
}  // namespace

bool save(Object& owner, Ref<FileReference>& file, const std::string& text, const std::string& defaultName,
          const std::string& fallbackName) {
    if (text.empty()) return false;
    file = make<FileReference>();
    attach(owner, *file, kSaveListeners);
    Ref<FileReference> f = file;  // the dialog may call back before save returns
    f->save(Dynamic(text), Dynamic(FileReference::safeFileName(defaultName, fallbackName)));
    return true;
}

void saveFinished(Object& owner, Ref<FileReference>& file, const Dynamic& event) {
    Ref<FileReference> f = file;
    detach(owner, f.get(), kSaveListeners);
    file = nullptr;
    auto* e = event.as<Event>();
    if (!e) return;
    if (auto* io = event.as<IOErrorEvent>()) {
        std::string msg = "Could not save the file: " + (io->text.empty() ? std::string("unknown error") : io->text);
        TRACE(msg);
        EditorNotice::show(msg, true);
    } else if (e->type == Event::COMPLETE) {
        Dynamic target = e->target;
        std::string name = target.get("name").isString() ? target.get("name").str() : std::string("file");
        EditorNotice::show("Saved " + name);
    }
}

void browse(Object& owner, Ref<FileReference>& file) {
    file = make<FileReference>();
    attach(owner, *file, kLoadListeners);
    Ref<FileReference> f = file;
    f->browse(Dynamic(newDynArray({Dynamic(make<FileFilter>("JSON", "json"))})));
}

std::optional<Picked> readPicked(Object& owner, Ref<FileReference>& file, const TracePlace& place,
                                 const std::function<bool(const Dynamic&)>& accept) {
    Ref<FileReference> f = file;
    detach(owner, f.get(), kLoadListeners);
    file = nullptr;
    if (!f || f->path().empty()) return std::nullopt;
    std::string name = f->name.isString() ? f->name.str() : f->path();
    auto text = File::tryGetContent(f->path());
    if (!text) {
        std::string msg = "Could not read " + name;
        TRACE(msg);
        EditorNotice::show(msg, true);
        return std::nullopt;
    }
    Dynamic record;
    try {
        record = Json::parse(*text, name);
    } catch (const std::exception& e) {
        std::string msg = name + " is not valid JSON: " + e.what();
        TRACE(msg);
        EditorNotice::show(msg, true);
        return std::nullopt;
    }
    if (!record.isObject() || (accept && !accept(record))) return std::nullopt;
    std::string shortName = name.size() > 5 ? name.substr(0, name.size() - 5) : std::string();
    traceAt(place.file, place.loaded, "Successfully loaded file: " + shortName);
    return Picked{record, shortName};
}

void loadCancelled(Object& owner, Ref<FileReference>& file, const TracePlace& place) {
    detach(owner, file.get(), kLoadListeners);
    file = nullptr;
    traceAt(place.file, place.cancelled, "Cancelled file loading.");
}

void loadFailed(Object& owner, Ref<FileReference>& file, const TracePlace& place) {
    detach(owner, file.get(), kLoadListeners);
    file = nullptr;
    traceAt(place.file, place.problem, "Problem loading file");
}

}  // namespace EditorFileDialog
