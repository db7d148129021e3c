// The editors' save and open pattern, on a stand-in editor screen with the
// scripted dialog backend.
#include "engine/flixel/addons/ui/UIFixture.h"

#include "core/Function.h"
#include "core/Reflect.h"
#include "editors/EditorFileDialog.h"
#include "editors/EditorNotice.h"
#include "openfl/net/FileReference.h"
#include "host/ScriptedFileDialogs.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Holds `_file`, the six listeners by name, and applies what a load gives.
class StandInEditor : public EventScreen {
    REFLECT_CLASS_DECL(StandInEditor)
public:
    // Set when a dialog is opened and emptied by the listener that ends it, so null means nothing
    // is pending. The listeners take it by reference for that reason.
    Ref<FileReference> _file;
    Dynamic record;  // the edited record
    int applied = 0;
    // The three numbers go into the trace prefix: 479 for a loaded file, 502 for a cancelled open
    // and 514 for a failed one, as in "source/editors/DialogueEditorState:502: Cancelled file
    // loading."
    static inline const EditorFileDialog::TracePlace place{"source/editors/DialogueEditorState", 479, 502, 514};

    // The three save outcomes run the same call, so the event passed along is all that tells them
    // apart.
    void onSaveComplete(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }
    void onSaveCancel(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }
    void onSaveError(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }
    void onLoadComplete(const Dynamic&) {
        // The editor's own test of a parsed record. The array check comes before the length, so a
        // missing or non-array "dialogue" is refused, as is an empty one.
        auto got = EditorFileDialog::readPicked(*this, _file, place, [](const Dynamic& r) {
            Dynamic lines = r.get("dialogue");
            return lines.asArray() && lines.length() > 0;
        });
        // Nothing comes back for an unreadable, malformed or refused file. Returning before the
        // assignment is what leaves the earlier record in place.
        if (!got) return;
        record = got->record;
        ++applied;
    }
    void onLoadCancel(const Dynamic&) { EditorFileDialog::loadCancelled(*this, _file, place); }
    void onLoadError(const Dynamic&) { EditorFileDialog::loadFailed(*this, _file, place); }
};

// The save and browse calls are handed just the screen, so its handlers are found through these
// names. Each string must stay equal to the name that is looked up.
REFLECT_CLASS(StandInEditor, FlxUIState, "tests.StandInEditor") {
    c.method("onSaveComplete", &StandInEditor::onSaveComplete);
    c.method("onSaveCancel", &StandInEditor::onSaveCancel);
    c.method("onSaveError", &StandInEditor::onSaveError);
    c.method("onLoadComplete", &StandInEditor::onLoadComplete);
    c.method("onLoadCancel", &StandInEditor::onLoadCancel);
    c.method("onLoadError", &StandInEditor::onLoadError);
}

class EditorFileDialogTest : public UITest {
protected:
    Ref<StandInEditor> editor;
    // Keeps each dialog asked for in `requests` and answers with what pick, cancel or fail queued.
    // The answer arrives during a later step, which lets a test look at the pending state first.
    std::shared_ptr<host::ScriptedFileDialogs> dialogs = std::make_shared<host::ScriptedFileDialogs>();
    // The backend that was installed before the test, put back in TearDown because the setting is
    // shared by the whole process.
    std::shared_ptr<host::FileDialogBackend> previous;
    fs::path dir;

    void SetUp() override {
        UITest::SetUp();
        editor = make<StandInEditor>();
        FlxG::game->_requestedState = editor;
        FlxG::switchState(editor);
        step();
        // The switch takes effect in the step above. Notices are looked up among this screen's
        // members, so it has to be the current state.
        ASSERT_EQ(FlxG::state, Ref<FlxState>(editor));
        previous = host::FileDialogs::setBackend(dialogs);
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("jivvin-editorfiles-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Drops whatever the start-up traced, since the tests compare exact trace counts.
        traces.clear();
    }
    void TearDown() override {
        host::FileDialogs::setBackend(previous);
        fs::remove_all(dir);
        editor = nullptr;
        UITest::TearDown();
    }
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of its
    // statement, so the file is complete when the path is returned.
    std::string write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // Reads the notices still on the screen, in member order, and marks the error ones with
    // "error: ". The cast skips every other kind of member.
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (auto& m : editor->members->items)
            if (auto* n = dynamic_cast<EditorNotice*>(m.get()))
                out.push_back(std::string(n->error ? "error: " : "") + n->text);
        return out;
    }
    // A null `_file` alone would also hold if no dialog had ever opened, hence the second check.
    void expectIdle() {
        EXPECT_EQ(editor->_file, nullptr);
        EXPECT_FALSE(dialogs->requests.empty());
    }
};

TEST_F(EditorFileDialogTest, ASaveThatCompletesIsWrittenAndSaysSo) {
    std::string path = (dir / "dialogue.json").string();
    ASSERT_TRUE(
        EditorFileDialog::save(*editor, editor->_file, "{\n\t\"dialogue\": []\n}", "dialogue.json", "dialogue.json"));
    // A second reference, because `_file` is emptied at the end and the listeners are checked
    // after that.
    Ref<FileReference> f = editor->_file;
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->hasEventListener("complete"));
    dialogs->pick(path);
    step();
    expectIdle();
    // All three must be gone whichever one fired.
    for (const char* t : {"complete", "cancel", "ioError"}) EXPECT_FALSE(f->hasEventListener(t)) << t;
    std::ifstream in(path);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              "{\n\t\"dialogue\": []\n}");
    EXPECT_EQ(notices(), std::vector<std::string>{"Saved dialogue.json"});
    EXPECT_TRUE(traces.empty());
    // The notice fades away by itself.
    step(60 * 4);
    EXPECT_TRUE(notices().empty());
}

TEST_F(EditorFileDialogTest, ANameIsOfferedAsOneSafePartAndAnEmptyTextNotAtAll) {
    EXPECT_FALSE(EditorFileDialog::save(*editor, editor->_file, "", "x.json", "chart.json"));
    EXPECT_TRUE(dialogs->requests.empty());
    // The folder parts and the "?" are dropped, leaving "bf.json". In the next call nothing stands
    // before the extension, so the fallback "chart.json" is offered.
    EditorFileDialog::save(*editor, editor->_file, "{}", "../../bf?.json", "character.json");
    EditorFileDialog::save(*editor, editor->_file, "{}", ".json", "chart.json");
    ASSERT_EQ(dialogs->requests.size(), 2u);
    EXPECT_EQ(dialogs->requests[0].defaultName, "bf.json");
    EXPECT_EQ(dialogs->requests[1].defaultName, "chart.json");
    EXPECT_EQ(dialogs->requests[1].text, "{}");
}

TEST_F(EditorFileDialogTest, ACancelledSaveShowsNothingAndAFailedOneIsTracedAndShown) {
    EditorFileDialog::save(*editor, editor->_file, "{}", "week1.json", "week.json");
    dialogs->cancel();
    step();
    expectIdle();
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(traces.empty());

    EditorFileDialog::save(*editor, editor->_file, "{}", "week1.json", "week.json");
    dialogs->fail("the chooser broke");
    step();
    expectIdle();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find(": Could not save the file: the chooser broke"), std::string::npos) << traces[0];
    EXPECT_EQ(notices(), std::vector<std::string>{"error: Could not save the file: the chooser broke"});

    // A path that cannot be written.
    EditorFileDialog::save(*editor, editor->_file, "{}", "week1.json", "week.json");
    // The folders "no/such" do not exist, so the dialog succeeds and the failure comes from the
    // write.
    dialogs->pick((dir / "no" / "such" / "week1.json").string());
    step();
    expectIdle();
    EXPECT_EQ(traces.size(), 2u);
    // The first error notice is still showing after so few steps, so the new one is at index 1.
    ASSERT_EQ(notices().size(), 2u);
    // The line names the system's reason: a missing folder, not a full disk or a read-only one.
    std::string reason = std::string(": ") + std::strerror(ENOENT);
    EXPECT_NE(traces[1].find(reason), std::string::npos) << traces[1];
    EXPECT_NE(notices()[1].find(reason), std::string::npos) << notices()[1];
}

TEST_F(EditorFileDialogTest, OpeningAGoodFileTracesItsNameAndHandsOverTheRecord) {
    std::string path = write("dialogue.json", R"({"dialogue": [{"portrait": "bf", "text": "hi"}]})");
    EditorFileDialog::browse(*editor, editor->_file);
    ASSERT_EQ(dialogs->requests.size(), 1u);
    ASSERT_EQ(dialogs->requests[0].filters.size(), 1u);
    EXPECT_EQ(dialogs->requests[0].filters[0].description, "JSON");
    EXPECT_EQ(dialogs->requests[0].filters[0].extensions, std::vector<std::string>{"json"});
    Ref<FileReference> f = editor->_file;
    dialogs->pick(path);
    step();
    expectIdle();
    for (const char* t : {"select", "cancel", "ioError"}) EXPECT_FALSE(f->hasEventListener(t)) << t;
    // Counts completed loads, so a listener that ran twice would show here.
    EXPECT_EQ(editor->applied, 1);
    EXPECT_EQ(editor->record.get("dialogue").at(0).get("text"), Dynamic("hi"));
    EXPECT_EQ(traces,
              std::vector<std::string>{"source/editors/DialogueEditorState:479: Successfully loaded file: dialogue"});
}

TEST_F(EditorFileDialogTest, AFileThatIsRefusedUnreadableOrNotJsonLeavesTheRecord) {
    editor->record = Dynamic("unchanged");
    struct Row {
        std::string path;
        bool message;  // traced and shown
    };
    const Row rows[] = {
        {write("empty.json", R"({"dialogue": []})"), false},  // the editor refuses it, silently
        {write("list.json", "[1, 2]"), false},                // not a record
        {write("broken.json", R"({"dialogue": [)"), true},    // not JSON
        {(dir / "gone.json").string(), true},                 // cannot be read
    };
    // Traces are cleared for each row but notices stay up, so their expected number runs 0, 0, 1,
    // 2.
    size_t shown = 0;
    for (const auto& r : rows) {
        traces.clear();
        EditorFileDialog::browse(*editor, editor->_file);
        dialogs->pick(r.path);
        step();
        expectIdle();
        EXPECT_EQ(editor->record, Dynamic("unchanged")) << r.path;
        EXPECT_EQ(traces.size(), r.message ? 1u : 0u) << r.path;
        if (r.message) ++shown;
        EXPECT_EQ(notices().size(), shown) << r.path;
    }
    EXPECT_EQ(editor->applied, 0);
    auto n = notices();
    ASSERT_EQ(n.size(), 2u);
    // Searching backwards from position 0 tests for a prefix, which leaves the parser's own
    // wording after it open.
    EXPECT_EQ(n[0].rfind("error: broken.json is not valid JSON: ", 0), 0u) << n[0];
    EXPECT_EQ(n[1], "error: Could not read gone.json");
}

TEST_F(EditorFileDialogTest, ACancelledOrFailedOpenIsOnlyTraced) {
    EditorFileDialog::browse(*editor, editor->_file);
    dialogs->cancel();
    step();
    expectIdle();
    EditorFileDialog::browse(*editor, editor->_file);
    dialogs->fail("broken");
    step();
    expectIdle();
    EXPECT_EQ(traces, (std::vector<std::string>{"source/editors/DialogueEditorState:502: Cancelled file loading.",
                                                "source/editors/DialogueEditorState:514: Problem loading file"}));
    // Unlike a failed save, a failed open puts no notice on the screen.
    EXPECT_TRUE(notices().empty());
}

TEST_F(EditorFileDialogTest, ASecondDialogReplacesTheFirst) {
    EditorFileDialog::save(*editor, editor->_file, "{\"a\": 1}", "a.json", "a.json");
    Ref<FileReference> first = editor->_file;
    EditorFileDialog::save(*editor, editor->_file, "{\"b\": 2}", "b.json", "b.json");
    EXPECT_NE(editor->_file, first);
    // The first dialog answers first; its listener acts on whatever _file holds.
    dialogs->cancel();
    // Answers are used in order: the cancel goes to a.json and this path to b.json, both within
    // one step.
    dialogs->pick((dir / "b.json").string());
    step();
    EXPECT_EQ(editor->_file, nullptr);
    // The second save still reaches the disk although the first dialog's cancel was handled before
    // it.
    EXPECT_TRUE(fs::exists(dir / "b.json"));
}

// The week editor keeps `_file` and its listeners as statics shared by two screens.
Ref<FileReference> sharedFile;
// Passed in place of a screen, for handlers that are not looked up by name.
EditorFileDialog::Listeners sharedSave;

TEST_F(EditorFileDialogTest, StaticListenersWorkTheSameWay) {
    auto finished = makeFunction([](const Args& a) {
        EditorFileDialog::saveFinished(sharedSave, sharedFile, a[0]);
        return Dynamic();
    });
    // One function fills all three places, so the outcome again comes from the event in a[0]. It
    // must be set before the save that hooks it up.
    sharedSave = {finished, finished, finished};
    ASSERT_TRUE(EditorFileDialog::save(sharedSave, sharedFile, "{}", "week2.json", "week.json"));
    Ref<FileReference> f = sharedFile;
    dialogs->pick((dir / "week2.json").string());
    step();
    EXPECT_EQ(sharedFile, nullptr);
    for (const char* t : {"complete", "cancel", "ioError"}) EXPECT_FALSE(f->hasEventListener(t)) << t;
    // The notice appears on the current screen even though no screen was passed in.
    EXPECT_EQ(notices(), std::vector<std::string>{"Saved week2.json"});
    // This static outlives the test, so the functions are released here.
    sharedSave = {};
}

}  // namespace
