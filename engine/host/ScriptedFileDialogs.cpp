/*
 * Pairs the n-th dialog opened with the n-th outcome queued: open records the request and hands
 * out a dialog that remembers its index, and poll looks that index up in the shared list.
 */
#include "host/ScriptedFileDialogs.h"

namespace host {

class ScriptedDialog final : public PendingFileDialog {
public:
    ScriptedDialog(std::shared_ptr<ScriptedFileDialogs> owner, size_t index)
        : owner_(std::move(owner)), index_(index) {}
    std::optional<FileDialogResult> poll() override {
        // The outcome may be queued after the dialog was opened; until then the index lies past
        // the end.
        if (index_ >= owner_->outcomes_.size()) return std::nullopt;
        return owner_->outcomes_[index_];
    }

private:
    std::shared_ptr<ScriptedFileDialogs> owner_;
    size_t index_;
};

void ScriptedFileDialogs::pick(const std::string& path) {
    outcomes_.push_back({FileDialogResult::Status::Picked, path, ""});
}
void ScriptedFileDialogs::cancel() { outcomes_.push_back({FileDialogResult::Status::Cancelled, "", ""}); }
void ScriptedFileDialogs::fail(const std::string& why) {
    outcomes_.push_back({FileDialogResult::Status::Failed, "", why});
}

std::unique_ptr<PendingFileDialog> ScriptedFileDialogs::open(const FileDialogRequest& request) {
    requests.push_back(request);
    return std::make_unique<ScriptedDialog>(shared_from_this(), requests.size() - 1);
}

}  // namespace host
