/*
 * Runs save and open dialogs while the game keeps going. save and browse build a request, keep the
 * dialog in pending_ and add the object to openDialogs; a pre-update hook polls that list, and
 * deliver turns a finished outcome into one event. An object is listed while pending_ is set, and
 * cancel ends both together. For a save, the text waits in saveText_ until a path is known, and
 * deliver then writes it.
 */
#include "openfl/net/FileReference.h"

#include "core/Reflect.h"
#include "openfl/events/Event.h"
#include "openfl/events/IOErrorEvent.h"
#include "openfl/net/FileFilter.h"
#include "host/FileDialogs.h"
#include "host/FrameHooks.h"
#include "sys/io/File.h"

#include <algorithm>
#include <vector>

namespace {
// Objects with a dialog open. Never freed: the program may end with one open.
std::vector<Ref<FileReference>>& openDialogs() {
    static auto* v = new std::vector<Ref<FileReference>>();
    return *v;
}

// Exists for its initializer, which registers the poll at program start-up.
const bool hook = [] {
    FrameHooks::addPreUpdate(3, [](double) { FileReference::pollDialogs(); });
    return true;
}();

std::string lastPart(const std::string& path) {
    // Both separators count on any platform: C:\a\b.json gives b.json, and a path ending in a
    // separator gives "".
    size_t s = path.find_last_of("/\\");
    return s == std::string::npos ? path : path.substr(s + 1);
}
}  // namespace

REFLECT_CLASS(FileReference, EventDispatcher, "openfl.net.FileReference") {
    c.readOnly("name", &FileReference::name);
    c.readOnly("data", &FileReference::data);
    c.readOnly("size", &FileReference::size);
    c.readOnly("type", &FileReference::type);
    c.getter("__path", [](FileReference& f) { return f.path().empty() ? Dynamic() : Dynamic(f.path()); });
    c.method("save", &FileReference::save, {nullptr});
    c.method("browse", &FileReference::browse, {nullptr});
    c.method("cancel", &FileReference::cancel);
    // Both open the file chooser; save then writes the file.
    c.notForScripts("save", Reach::Programs);
    c.notForScripts("browse", Reach::Programs);
}

FileReference::FileReference() = default;
FileReference::~FileReference() = default;

std::string FileReference::safeFileName(const std::string& name, const std::string& fallback) {
    std::string part = lastPart(name);
    std::string clean;
    for (char c : part) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and be
        // dropped as control characters.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;
        if (std::string_view(":*?\"<>|").find(c) != std::string_view::npos) continue;
        clean += c;
    }
    size_t b = clean.find_first_not_of(' ');
    clean = b == std::string::npos ? std::string() : clean.substr(b);
    clean.erase(clean.find_last_not_of(' ') + 1);
    // Remembers a leading dot before it is cut: ".json" falls back, whereas "..a.txt" becomes
    // "a.txt" and a plain "json" stays "json".
    bool dotted = !clean.empty() && clean[0] == '.';
    size_t d = clean.find_first_not_of('.');
    std::string rest = d == std::string::npos ? std::string() : clean.substr(d);
    // ".json" is only an extension: nothing is left of the name.
    if (rest.empty() || (dotted && rest.find('.') == std::string::npos)) return fallback;
    if (rest.size() > 200) rest = rest.substr(rest.size() - 200);
    return rest;
}

void FileReference::save(const Dynamic& content, const Dynamic& defaultFileName) {
    // Drops an earlier dialog first, so the object is never listed twice.
    cancel();
    host::FileDialogRequest req;
    req.kind = host::FileDialogRequest::Kind::Save;
    req.defaultName = safeFileName(defaultFileName.isString() ? defaultFileName.str() : std::string(), "file");
    // Strings are written as they are, null as empty text, and other values in their toString
    // form.
    req.text = content.isString() ? content.str() : content.isNull() ? std::string() : content.toString();
    saving_ = true;
    saveText_ = req.text;
    pending_ = host::FileDialogs::backend().open(req);
    // A failure to open becomes a pending dialog too, so it is reported from a later poll rather
    // than inside this call.
    if (!pending_) pending_ = host::failedDialog("no save dialog could be opened");
    openDialogs().push_back(Ref<FileReference>(this));
}

bool FileReference::browse(const Dynamic& typeFilter) {
    cancel();
    host::FileDialogRequest req;
    req.kind = host::FileDialogRequest::Kind::Open;
    // An argument that is not a list gives no filters, and entries that are not FileFilter objects
    // are skipped.
    if (auto* list = typeFilter.asArray())
        for (int i = 0; i < list->length(); ++i)
            if (auto* f = list->getDyn(i).as<FileFilter>()) req.filters.push_back({f->description, f->extensions()});
    saving_ = false;
    saveText_.clear();
    pending_ = host::FileDialogs::backend().open(req);
    if (!pending_) pending_ = host::failedDialog("no open dialog could be opened");
    openDialogs().push_back(Ref<FileReference>(this));
    return true;
}

void FileReference::cancel() {
    if (!pending_) return;
    pending_.reset();
    auto& v = openDialogs();
    // The list may hold the last reference, so nothing here touches the object after the erase.
    v.erase(std::remove_if(v.begin(), v.end(), [this](const Ref<FileReference>& r) { return r.get() == this; }),
            v.end());
}

void FileReference::pollDialogs() {
    // A copy: listeners may open new dialogs.
    std::vector<Ref<FileReference>> now = openDialogs();
    // The copy also keeps the objects alive; one that a listener cancelled meanwhile has no
    // pending_ and is passed over.
    for (auto& f : now) f->deliver();
}

void FileReference::deliver() {
    if (!pending_) return;
    auto outcome = pending_->poll();
    if (!outcome) return;
    // Held until the listeners are done, whatever they drop.
    Ref<FileReference> keep(this);
    // Done before any event goes out: a listener may start a new dialog on this object, and a
    // cancel after that would close the new one.
    cancel();
    using S = host::FileDialogResult::Status;
    if (outcome->status == S::Cancelled) {
        dispatchEvent(make<Event>(Event::CANCEL));
        return;
    }
    if (outcome->status == S::Failed) {
        dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, true, false, outcome->error));
        return;
    }
    path_ = outcome->path;
    name = Dynamic(lastPart(path_));
    if (!saving_) {
        dispatchEvent(make<Event>(Event::SELECT));
        return;
    }
    try {
        File::saveContent(path_, saveText_);
        File::removeLeftoverTemporaries(path_);  // those of saves a crash cut short
    } catch (const std::exception& e) {
        dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, true, false, e.what()));
        return;
    }
    // The size is in bytes, not characters, and has to be read before the text is cleared.
    size = static_cast<double>(saveText_.size());
    saveText_.clear();
    dispatchEvent(make<Event>(Event::COMPLETE));
}
