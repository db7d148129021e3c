#pragma once
// The save and open pattern every editor shares, over the engine's
// FileReference. The editor keeps its `_file` member and its six listeners
// (methods registered by name: onSaveComplete, onSaveCancel, onSaveError,
// onLoadComplete, onLoadCancel, onLoadError); these functions do the rest.
//
// An editor with static listeners passes them as `Listeners` instead of itself.
//
// Saving: `save` offers nothing for an empty text; otherwise it puts a new
// FileReference in `file` with the owner's three save listeners and opens the
// save dialog with the text and the proposed name (one safe path part, the
// editor's fallback name when nothing of it is left). Each save listener calls
// `saveFinished`: the listeners come off, `file` becomes null, a completed
// save shows "Saved <name>", a failed one is traced and shown with its reason;
// a cancel shows nothing.
//
// Loading: `browse` puts a new FileReference in `file` with the owner's three
// load listeners and opens the open dialog with the one filter "JSON" / "json".
// `readPicked` is the body of onLoadComplete up to applying the record: the
// listeners come off; the picked file is read and parsed; a file that cannot
// be read or is not JSON is traced and shown, and gives nothing; a record the
// editor's test refuses gives nothing, without a message; a good one traces
// "Successfully loaded file: " + the name without its last five characters
// (at the editor's trace position) and is returned for the editor to apply.
// `file` is null afterwards in every case. `loadCancelled` and `loadFailed`
// are the other two listeners' bodies (trace "Cancelled file loading." and
// "Problem loading file").
#include "core/Dynamic.h"

#include <functional>
#include <optional>
#include <string>

class FileReference;

namespace EditorFileDialog {

// Where an editor's load traces stand (file without extension, and lines).
struct TracePlace {
    std::string file;
    int loaded = 0;
    int cancelled = 0;
    int problem = 0;
};

struct Picked {
    Dynamic record;
    std::string shortName;
};

// The three listeners of one dialog: "complete" (save) or "select" (open),
// then "cancel" and "ioError". An editor whose listeners are statics (the week
// editor) keeps one set of these values and passes it, so removal finds them.
struct Listeners {
    Dynamic done, cancel, error;
};
// An instance's listeners read by name.
Listeners saveListenersOf(Object& owner);
Listeners loadListenersOf(Object& owner);

// True when a dialog was opened.
bool save(Object& owner, Ref<FileReference>& file, const std::string& text, const std::string& defaultName,
          const std::string& fallbackName);
void saveFinished(Object& owner, Ref<FileReference>& file, const Dynamic& event);

void browse(Object& owner, Ref<FileReference>& file);
std::optional<Picked> readPicked(Object& owner, Ref<FileReference>& file, const TracePlace& place,
                                 const std::function<bool(const Dynamic&)>& accept);
void loadCancelled(Object& owner, Ref<FileReference>& file, const TracePlace& place);
void loadFailed(Object& owner, Ref<FileReference>& file, const TracePlace& place);

// The same with the listeners given.
bool save(const Listeners& listeners, Ref<FileReference>& file, const std::string& text, const std::string& defaultName,
          const std::string& fallbackName);
void saveFinished(const Listeners& listeners, Ref<FileReference>& file, const Dynamic& event);
void browse(const Listeners& listeners, Ref<FileReference>& file);
std::optional<Picked> readPicked(const Listeners& listeners, Ref<FileReference>& file, const TracePlace& place,
                                 const std::function<bool(const Dynamic&)>& accept);
void loadCancelled(const Listeners& listeners, Ref<FileReference>& file, const TracePlace& place);
void loadFailed(const Listeners& listeners, Ref<FileReference>& file, const TracePlace& place);

}  // namespace EditorFileDialog
