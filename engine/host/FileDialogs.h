#pragma once
// The operating system's save and open dialogs, behind FileReference.
//
// A backend opens a dialog and hands back a pending dialog that the game
// polls once per tick (FileReference does); the game keeps running while the
// dialog is open, and the outcome is handled on the game thread.
//
// ChooserProcessDialogs (the default) runs a chooser program, zenity by
// default, as a child process started with an argument vector (no shell):
//   zenity --file-selection [--save --confirm-overwrite --filename=<name>]
//          [--file-filter="<description> | *.<ext> ..."] [--timeout=<s>]
// Exit 0 with a path on its output is a pick; exit 1 is a cancel, unless it
// could not open a display (a failure); exit 5 (timeout) is a cancel; any
// other end is a failure. A program that cannot be started is a failure with
// one trace line saying to install zenity. Children still open when the
// program exits are ended.
//
// Tests swap in ScriptedFileDialogs (host/ScriptedFileDialogs.h).
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct FileDialogFilter {
    std::string description;
    std::vector<std::string> extensions;  // without "*."
};

struct FileDialogRequest {
    enum class Kind { Save, Open };
    Kind kind = Kind::Open;
    // Save: the proposed file name (one path part).
    std::string defaultName;
    std::vector<FileDialogFilter> filters;
    // Save: the text that will be written to the chosen file.
    std::string text;
};

struct FileDialogResult {
    enum class Status { Picked, Cancelled, Failed };
    Status status = Status::Cancelled;
    std::string path;
    std::string error;
};

class PendingFileDialog {
public:
    virtual ~PendingFileDialog() = default;
    // The outcome once the dialog has closed.
    virtual std::optional<FileDialogResult> poll() = 0;
};

class FileDialogBackend {
public:
    virtual ~FileDialogBackend() = default;
    virtual std::unique_ptr<PendingFileDialog> open(const FileDialogRequest& request) = 0;
};

class ChooserProcessDialogs : public FileDialogBackend {
public:
    explicit ChooserProcessDialogs(std::string program = "zenity", int timeoutSeconds = 0)
        : program(std::move(program)), timeoutSeconds(timeoutSeconds) {}
    std::string program;
    int timeoutSeconds = 0;  // 0: no timeout
    std::unique_ptr<PendingFileDialog> open(const FileDialogRequest& request) override;
    // The argument vector for a request (program first).
    std::vector<std::string> arguments(const FileDialogRequest& request) const;
};

// A dialog that has already failed (for backends that cannot open one).
std::unique_ptr<PendingFileDialog> failedDialog(const std::string& why);

namespace FileDialogs {
FileDialogBackend& backend();
// Replaces the backend (null: the system chooser); returns the previous one.
std::shared_ptr<FileDialogBackend> setBackend(std::shared_ptr<FileDialogBackend> backend);
}  // namespace FileDialogs

}  // namespace host
