/*
 * Runs the save and open dialogs for the editors and reports the outcome. save() and browse()
 * create a FileReference in the owner's variable, attach three listeners and open the chooser; the
 * owner's handlers then call saveFinished(), readPicked(), loadCancelled() or loadFailed(), which
 * detach the same listeners and clear the variable. The overloads taking an owner look its
 * listeners up by name and forward to those taking Listeners.
 */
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
// The owner's listener read by name (a bound method: reading it again gives an
// equal value, so removal finds what was added).
Dynamic listener(Object& owner, const char* name) {
    Dynamic m = Dynamic(Ref<Object>(&owner)).get(name);
    // A missing handler is only traced, since attach() and detach() skip whatever is not a
    // function.
    if (!m.isFunction()) TRACE("The editor has no listener ", name);
    return m;
}

void attach(const Listeners& l, FileReference& f, const char* done) {
    if (l.done.isFunction()) f.addEventListener(done, l.done);
    if (l.cancel.isFunction()) f.addEventListener("cancel", l.cancel);
    if (l.error.isFunction()) f.addEventListener("ioError", l.error);
}

// The done event has to be the one used in attach(), "complete" for saving and "select" for
// opening, or that listener stays on the file. A null file is accepted, so a finish handler may
// run after the variable was cleared.
void detach(const Listeners& l, FileReference* f, const char* done) {
    if (!f) return;
    if (l.done.isFunction()) f->removeEventListener(done, l.done);
    if (l.cancel.isFunction()) f->removeEventListener("cancel", l.cancel);
    if (l.error.isFunction()) f->removeEventListener("ioError", l.error);
}
}  // namespace

Listeners saveListenersOf(Object& owner) {
    return {listener(owner, "onSaveComplete"), listener(owner, "onSaveCancel"), listener(owner, "onSaveError")};
}

Listeners loadListenersOf(Object& owner) {
    return {listener(owner, "onLoadComplete"), listener(owner, "onLoadCancel"), listener(owner, "onLoadError")};
}

bool save(Object& owner, Ref<FileReference>& file, const std::string& text, const std::string& defaultName,
          const std::string& fallbackName) {
    return save(saveListenersOf(owner), file, text, defaultName, fallbackName);
}
void saveFinished(Object& owner, Ref<FileReference>& file, const Dynamic& event) {
    saveFinished(saveListenersOf(owner), file, event);
}
void browse(Object& owner, Ref<FileReference>& file) { browse(loadListenersOf(owner), file); }
std::optional<Picked> readPicked(Object& owner, Ref<FileReference>& file, const TracePlace& place,
                                 const std::function<bool(const Dynamic&)>& accept) {
    return readPicked(loadListenersOf(owner), file, place, accept);
}
void loadCancelled(Object& owner, Ref<FileReference>& file, const TracePlace& place) {
    loadCancelled(loadListenersOf(owner), file, place);
}
void loadFailed(Object& owner, Ref<FileReference>& file, const TracePlace& place) {
    loadFailed(loadListenersOf(owner), file, place);
}

bool save(const Listeners& listeners, Ref<FileReference>& file, const std::string& text, const std::string& defaultName,
          const std::string& fallbackName) {
    // Nothing to write: no chooser opens and the owner's file variable stays as it was.
    if (text.empty()) return false;
    file = make<FileReference>();
    attach(listeners, *file, "complete");
    Ref<FileReference> f = file;  // a listener may drop `file` at any time
    f->save(Dynamic(text), Dynamic(FileReference::safeFileName(defaultName, fallbackName)));
    return true;
}

void saveFinished(const Listeners& listeners, Ref<FileReference>& file, const Dynamic& event) {
    // The local reference keeps the object alive once the owner's variable is cleared, which
    // happens before any message so that the owner is ready for another dialog.
    Ref<FileReference> f = file;
    detach(listeners, f.get(), "complete");
    file = nullptr;
    auto* e = event.as<Event>();
    if (!e) return;
    // An error is shown and traced, and a completed save is announced by file name. A cancel event
    // matches neither branch and passes silently.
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

void browse(const Listeners& listeners, Ref<FileReference>& file) {
    file = make<FileReference>();
    attach(listeners, *file, "select");
    // Keeps the object alive through the call, even if a listener clears the owner's variable
    // meanwhile.
    Ref<FileReference> f = file;
    f->browse(Dynamic(newDynArray({Dynamic(make<FileFilter>("JSON", "json"))})));
}

std::optional<Picked> readPicked(const Listeners& listeners, Ref<FileReference>& file, const TracePlace& place,
                                 const std::function<bool(const Dynamic&)>& accept) {
    // Detaches and clears first, so every early return below leaves no listener or stale file
    // behind.
    Ref<FileReference> f = file;
    detach(listeners, f.get(), "select");
    file = nullptr;
    // Without a path there is nothing to read, and the caller gets an empty result with no
    // message.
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
    // The top level has to be a record, and accept, when given, can demand more. On refusal the
    // caller gets no result and keeps its present data.
    if (!record.isAnon() || (accept && !accept(record))) return std::nullopt;
    // Cuts the five characters of ".json": "intro.json" becomes "intro". A name of five characters
    // or fewer gives an empty string, which also keeps the subtraction from wrapping below zero.
    std::string shortName = name.size() > 5 ? name.substr(0, name.size() - 5) : std::string();
    traceAt(place.file, place.loaded, "Successfully loaded file: " + shortName);
    return Picked{record, shortName};
}

void loadCancelled(const Listeners& listeners, Ref<FileReference>& file, const TracePlace& place) {
    // Nothing was read, so the owner's data is left alone; only the listeners and the file
    // reference go.
    detach(listeners, file.get(), "select");
    file = nullptr;
    traceAt(place.file, place.cancelled, "Cancelled file loading.");
}

void loadFailed(const Listeners& listeners, Ref<FileReference>& file, const TracePlace& place) {
    detach(listeners, file.get(), "select");
    file = nullptr;
    traceAt(place.file, place.problem, "Problem loading file");
}

}  // namespace EditorFileDialog
