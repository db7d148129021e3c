#pragma once
// The dialogue editor: one dialogue script (data/<song>/dialogue.json, its
// "dialogue" list of lines) against a live preview made of the game's own
// dialogue pieces: the line's portrait, the speech bubble and the line typed
// letter by letter. The "Dialogue Line" tab edits the selected line; A and D
// move between lines, W and S between the portrait's expressions, O removes
// a line and P adds one after the selected line.
//
// Guards on top of the behaviour described above:
//  - selecting a line refreshes every widget from it, the sound field too;
//  - a loaded script is kept as read: entries that are not records and fields
//    a line lacks show the defaults (one trace line each load), and only an
//    edit writes a field (into a new record where the entry was none);
//  - portrait, image and sound names reach the loaders only through Paths'
//    key check; a portrait file that cannot be read is traced and the
//    preview keeps the previous one;
//  - Enter in the text field adds the line break to the line itself (as an
//    edit would), not only to the field;
//  - a failed save is shown and traced.
#include "DialogueBoxKinet.h"
#include "DialogueCharacter.h"
#include "MusicBeatState.h"
#include "TypedAlphabet.h"
#include "core/Reflect.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "openfl/net/FileReference.h"

class DialogueEditorState : public MusicBeatState {
    REFLECT_CLASS_DECL(DialogueEditorState)
public:
    DialogueEditorState();
    ~DialogueEditorState() override;

    static std::string DEFAULT_TEXT;
    static double DEFAULT_SPEED;
    static std::string DEFAULT_BUBBLETYPE;

    Ref<DialogueCharacter> character;
    Ref<FlxSprite> box;
    Ref<TypedAlphabet> daText;
    Ref<FlxText> selectedText;
    Ref<FlxText> animText;
    DialogueLineJson defaultLine;
    DialogueScriptJson dialogueFile;
    Ref<FlxUITabMenu> UI_box;
    Ref<FlxUIInputText> characterInputText;
    Ref<FlxUIInputText> lineInputText;
    Ref<FlxUICheckBox> angryCheckbox;
    Ref<FlxUINumericStepper> speedStepper;
    Ref<FlxUIInputText> soundInputText;
    int curSelected = 0;
    int curAnim = 0;
    Array<Ref<FlxUIInputText>> blockPressWhileTypingOn = newArray<Ref<FlxUIInputText>>();
    bool transitioning = false;
    Ref<FileReference> _file;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const Dynamic& sender, const Dynamic& data, const Dynamic& params) override;
    void destroy() override;

    void addEditorBox();
    void addDialogueLineUI();
    DialogueLineJson copyDefaultLine();
    void changeText(int add = 0);
    void reloadCharacter();
    void reloadText(double speed = 0.05);
    void updateTextBox();
    void characterAnimSpeed();

    void saveDialogue();
    void loadDialogue();
    void onLoadComplete(const Dynamic& e);
    void onLoadCancel(const Dynamic& e);
    void onLoadError(const Dynamic& e);
    void onSaveComplete(const Dynamic& e);
    void onSaveCancel(const Dynamic& e);
    void onSaveError(const Dynamic& e);
    std::string ClipboardAdd(const Dynamic& prefix = "");

    // Names the lines that are not records and the fields lines lack in one
    // trace line; the script is left as read. `source` names the file.
    void checkLines(const std::string& source);

private:
    DialogueLineJson selectedLine() const;
    // The selected line to write a field into: an entry that is not a record
    // becomes a new empty one first.
    DialogueLineJson editedLine();
    // The selected line's field as text, "" when it is missing.
    std::string lineText(const char* key) const;
    Dynamic expressions() const;
    std::string expressionLine() const;
    bool reloadPortrait(const std::string& name);
    void stepExpression(int by);
};
