#pragma once
// A dialog backend for tests: each dialog opened takes the next outcome
// queued (a picked path, a cancel or a failure), in order; a dialog with no
// outcome queued yet stays open. Every request is recorded: its kind, the
// proposed name, the filters and the text a save will write.
//
//   auto dialogs = std::make_shared<host::ScriptedFileDialogs>();
//   auto previous = host::FileDialogs::setBackend(dialogs);
//   dialogs->pick("/tmp/x.json");
//   ... FileReference::save(...); step the game ...
//   host::FileDialogs::setBackend(previous);
#include "host/FileDialogs.h"

#include <memory>
#include <vector>

namespace host {

class ScriptedFileDialogs : public FileDialogBackend, public std::enable_shared_from_this<ScriptedFileDialogs> {
public:
    void pick(const std::string& path);
    void cancel();
    void fail(const std::string& why);

    std::vector<FileDialogRequest> requests;
    std::unique_ptr<PendingFileDialog> open(const FileDialogRequest& request) override;

private:
    friend class ScriptedDialog;
    std::vector<FileDialogResult> outcomes_;
};

}  // namespace host
