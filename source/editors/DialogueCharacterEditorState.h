#pragma once
// The dialogue portrait editor: one portrait file (images/dialogue/<name>.json)
// against a preview placed the way the dialogue box places it, with the
// speech bubble and a sample line typed letter by letter.
//
// Two modes follow the main box's tab: "Character" shows portrait, bubble
// and line (W and S step through the expressions); "Animations" hides them
// and shows two tinted ghosts of the selected expression, red talking and
// blue idle, whose offsets WASD and the arrow keys move. The camera keys move
// `mainGroup` (the portrait), which `hudGroup` (bubble and line) follows.
//
// `character.jsonFile` is the one record every widget and key edits in
// place; the ghosts hold the same record, and its expression entries are the
// objects `character.dialogueAnimations` maps, so offsets moved there are
// saved.
//
// Guards on top of the behaviour described above:
//  - a load refreshes every widget from the record, the "No Antialiasing"
//    box (and the portrait's smoothing) too;
//  - a loaded record lacking image, position, scale or animations is kept as
//    it is (nothing is added to the file) and named in one trace line; the
//    preview and the widgets use defaults in their place, and an edit adds
//    the field it writes;
//  - with no expressions the editor plays nothing and the expression line
//    says so;
//  - the image name reaches the atlas loader only through Paths' key check;
//  - a failed save is shown and traced.
#include "DialogueCharacter.h"
#include "FlxUIDropDownMenuCustom.h"
#include "MusicBeatState.h"
#include "TypedAlphabet.h"
#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/text/FlxText.h"
#include "openfl/net/FileReference.h"

class DialogueCharacterEditorState : public MusicBeatState {
    REFLECT_CLASS_DECL(DialogueCharacterEditorState)
public:
    DialogueCharacterEditorState();
    ~DialogueCharacterEditorState() override;

    static std::string DEFAULT_TEXT;
    static std::string TIP_TEXT_MAIN;
    static std::string TIP_TEXT_OFFSET;

    Ref<FlxSprite> box;
    Ref<TypedAlphabet> daText;
    Ref<FlxText> tipText;
    Ref<FlxText> offsetLoopText;
    Ref<FlxText> offsetIdleText;
    Ref<FlxText> animText;
    Ref<FlxCamera> camGame;
    Ref<FlxCamera> camHUD;
    Ref<FlxSpriteGroup> mainGroup;
    Ref<FlxSpriteGroup> hudGroup;
    Ref<DialogueCharacter> character;
    Ref<DialogueCharacter> ghostLoop;
    Ref<DialogueCharacter> ghostIdle;
    int curAnim = 0;
    Ref<FlxUITabMenu> UI_typebox;
    Ref<FlxUITabMenu> UI_mainbox;
    Ref<FlxUICheckBox> leftCheckbox;
    Ref<FlxUICheckBox> centerCheckbox;
    Ref<FlxUICheckBox> rightCheckbox;
    Dynamic curSelectedAnim;
    Array<std::string> animationArray = newArray<std::string>();
    Ref<FlxUIDropDownMenuCustom> animationDropDown;
    Ref<FlxUIInputText> animationInputText;
    Ref<FlxUIInputText> loopInputText;
    Ref<FlxUIInputText> idleInputText;
    Ref<FlxUIInputText> imageInputText;
    Ref<FlxUINumericStepper> scaleStepper;
    Ref<FlxUINumericStepper> xStepper;
    Ref<FlxUINumericStepper> yStepper;
    Array<Ref<FlxUIInputText>> blockPressWhileTypingOn = newArray<Ref<FlxUIInputText>>();
    int currentGhosts = 0;
    std::string lastTab = "Character";
    bool transitioning = false;
    Ref<FileReference> _file;
    // The "No Antialiasing" box (no member of its own in the layout).
    Ref<FlxUICheckBox> noAntialiasingCheckbox;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const Dynamic& sender, const Dynamic& data, const Dynamic& params) override;
    void destroy() override;

    void reloadCharacter();
    void reloadText();
    void updateTextBox();
    void updateCharTypeBox();

    void addEditorBox();
    void addTypeUI();
    void addAnimationsUI();
    void addCharacterUI();
    void reloadAnimationsDropDown();

    void saveCharacter();
    void loadCharacter();
    void onLoadComplete(const Dynamic& e);
    void onLoadCancel(const Dynamic& e);
    void onLoadError(const Dynamic& e);
    void onSaveComplete(const Dynamic& e);
    void onSaveCancel(const Dynamic& e);
    void onSaveError(const Dynamic& e);
    std::string ClipboardAdd(const Dynamic& prefix = "");

private:
    Dynamic expressions() const;
    int expressionCount() const;
    std::string expressionName(int i) const;
    std::string expressionLine() const;
    void showExpressionLine();
    // The record's entry for a name known to the portrait, else null.
    Dynamic knownExpression(const std::string& name) const;
    void showGhosts(const std::string& name);
    void showOffsetTexts(const Dynamic& entry);
    void setSide(const std::string& side);
    void switchMode(const std::string& tab);
    void showGhostState();
    void moveOffsets(bool shift);
    void stepExpression();
    void selectExpression(const std::string& id);
    void addOrUpdateExpression();
    void removeExpression();
    void refreshWidgets();
    void checkRecord(const std::string& source);
};
