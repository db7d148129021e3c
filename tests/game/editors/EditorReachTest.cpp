// What scripts may not reach in the editors (core/ScriptReach.h): by name,
// their file choosers, the clipboard and the chart autosave are refused; the
// editors' own code still opens them.
#include "ContentEditorFixture.h"

#include "editors/CharacterEditorState.h"
#include "editors/ChartingState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "editors/MenuCharacterEditorState.h"
#include "editors/WeekEditorState.h"

namespace {

// Calls members by name, as a script would, and compares the whole refusal message. No dialog
// request may result, so a refusal that came after the chooser had opened would still fail.
class EditorReachTest : public ContentEditorTest {
protected:
    // The refusal text of a by-name call, or "<none>".
    static std::string refusal(const Dynamic& target, const char* name) {
        // Only a ScriptRefusal counts. Any other exception passes through and fails the test, and
        // a call that goes ahead yields a text that matches no expected message.
        try {
            target.get(name)({});
        } catch (const ScriptRefusal& e) {
            return e.what();
        }
        return "<none>";
    }
    void expectRefused(const Dynamic& target, std::initializer_list<std::pair<const char*, const char*>> cases) {
        // The message starts with the class path, which a class value carries itself and an object
        // supplies through its class. For example: editors.WeekEditorState.saveWeek is not
        // available to scripts (it starts a program).
        const std::string path = target.isClass() ? target.asClass()->path() : target.asObject()->getClass()->path();
        for (auto [name, reason] : cases)
            EXPECT_EQ(refusal(target, name), path + "." + name + " is not available to scripts (it " + reason + ")");
        EXPECT_TRUE(dialogs->requests.empty());
    }
};

// Each reason completes the words "(it ...)" in the message, so it has to match the refusal text
// exactly.
constexpr const char* kChooser = "starts a program";
constexpr const char* kClipboard = "uses the system clipboard";

TEST_F(EditorReachTest, ChoosersAndTheClipboardAreRefusedByName) {
    // A known text is placed first, so that the last line can prove no refused call had changed
    // the clipboard.
    Clipboard::set_text(Dynamic("the player's"));
    {
        auto e = start<DialogueEditorState>();
        expectRefused(Dynamic(e),
                      {{"saveDialogue", kChooser}, {"loadDialogue", kChooser}, {"ClipboardAdd", kClipboard}});
        // The same operation called directly from C++ does reach the chooser, which shows that the
        // refusal sits on the by-name path alone.
        e->saveDialogue();  // the editor's own button
        EXPECT_EQ(dialogs->requests.size(), 1u);
        // The next expectRefused demands an empty request list, so this deliberate request has to
        // go.
        dialogs->requests.clear();
    }
    expectRefused(Dynamic(start<DialogueCharacterEditorState>()),
                  {{"saveCharacter", kChooser}, {"loadCharacter", kChooser}, {"ClipboardAdd", kClipboard}});
    expectRefused(Dynamic(start<MenuCharacterEditorState>()),
                  {{"saveCharacter", kChooser}, {"loadCharacter", kChooser}});
    expectRefused(Dynamic(start<CharacterEditorState>()), {{"saveCharacter", kChooser}, {"ClipboardAdd", kClipboard}});
    start<WeekEditorState>();
    // Both operations are reached through the class here, so the target is the class value and not
    // the open screen.
    expectRefused(Dynamic(&WeekEditorState::staticClass()), {{"saveWeek", kChooser}, {"loadWeek", kChooser}});
    EXPECT_EQ(Clipboard::get_text(), Dynamic("the player's"));
}

TEST_F(EditorReachTest, TheChartEditorsSavesAreRefusedByName) {
    auto e = make<ChartingState>();
    // The stand of the autosave before the call; if autosaveSong got through, it would be replaced
    // and the last check would fail.
    FlxG::save->data.set("autosave", Dynamic("the player's chart"));
    expectRefused(Dynamic(e), {{"saveLevel", kChooser},
                               {"saveEvents", kChooser},
                               {"autosaveSong", "binds, flushes or erases the player's own saves"}});
    EXPECT_EQ(FlxG::save->data.get("autosave"), Dynamic("the player's chart"));
}

}  // namespace
