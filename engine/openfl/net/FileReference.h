#pragma once
// "openfl.net.FileReference": a file the user picks in the system's save or
// open dialog (host/FileDialogs).
//
//  - save(data, defaultFileName): opens the save dialog proposing the name
//    (reduced to one safe path part, see safeFileName; fallback "file"). When a
//    path is picked the text is written there exactly (UTF-8, no byte-order
//    mark, replacing the file atomically; the temporaries that saves cut
//    short by a crash left beside it go), `name` becomes the file's name and
//    "complete" is sent; a closed dialog sends "cancel"; a dialog or write
//    that fails sends "ioError" (IOErrorEvent, `text` says why).
//  - browse(filters): opens the open dialog (filters: a list of FileFilter);
//    a pick sets `name` and the full path (`__path`) and sends "select"; else
//    "cancel" or "ioError" (also when no dialog could be opened). Returns true.
//  - The game keeps running while a dialog is open. Outcomes arrive on the game
//    thread at the start of a later tick (pollDialogs, a pre-update hook); the
//    object is held until then, so listeners may drop their owner's reference
//    to it, even while it sends. A new save or browse on the same object
//    replaces a dialog still open (the old one's outcome is dropped).
#include "openfl/events/EventDispatcher.h"

#include <memory>
#include <string>

namespace host {
class PendingFileDialog;
}

class FileReference : public EventDispatcher {
    REFLECT_CLASS_DECL(FileReference)
public:
    FileReference();
    ~FileReference() override;

    // The picked file's name with its extension; null before a pick.
    Dynamic name;
    Dynamic data;
    double size = 0;
    Dynamic type;

    void save(const Dynamic& data, const Dynamic& defaultFileName = Dynamic());
    bool browse(const Dynamic& typeFilter = Dynamic());
    // Closes an open dialog without an outcome.
    void cancel();
    // The full path of the picked file ("" before a pick).
    const std::string& path() const { return path_; }
    bool dialogOpen() const { return pending_ != nullptr; }

    // One path part without \ / : * ? " < > |, control characters, leading
    // dots or surrounding blanks; `fallback` when nothing but an extension or
    // nothing at all is left.
    static std::string safeFileName(const std::string& name, const std::string& fallback);
    // Hands out the outcomes of the dialogs that have closed.
    static void pollDialogs();

private:
    void deliver();
    std::unique_ptr<host::PendingFileDialog> pending_;
    bool saving_ = false;
    std::string saveText_;
    std::string path_;
};
