#pragma once
// The character editor: one character file (characters/<name>.json) against
// a live preview built by the game's own Character: the character on a stage
// background, a ghost copy behind it, a cross at its camera point, the
// health bar in its colour with its icon, the list of offsets, a "Settings"
// box (which character, which side, reload, template) and a box with the
// "Character" and "Animations" tabs. Keys move offsets, pick animations,
// zoom and move the camera.
//
// Members are reached by name in declaration order (the edited character is
// `char` by name); the class is spread over three files: this screen and its
// keys (CharacterEditorState.cpp), the tabs (CharacterEditorStateTabs.cpp),
// loading, the template and saving (CharacterEditorStateFiles.cpp).
//
// Guards on top of the behaviour described above:
//  - when the named character has no file, the preview shows the default
//    character's data: a line on screen says so, and saving asks first
//    before writing that data under the edited name;
//  - the image and icon names reach the loaders only through Paths' key
//    check; an animation entry without an offsets pair gets [0, 0] when an
//    arrow key first moves it; "NO ANIMATIONS" and an empty animation list
//    leave every field and key usable (with a trace line);
//  - a failed save is shown and traced.
#include "Character.h"
#include "FlxUIDropDownHeader.h"
#include "FlxUIDropDownMenuCustom.h"
#include "HealthIcon.h"
#include "MusicBeatState.h"
#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "openfl/net/FileReference.h"

class CharacterEditorState : public MusicBeatState {
    REFLECT_CLASS_DECL(CharacterEditorState)
public:
    explicit CharacterEditorState(const Dynamic& daAnim = "spooky", bool goToPlayState = true);
    ~CharacterEditorState() override;

    // ---- members, in their declared order ----
    Ref<Character> char_;  // "char" by name
    Ref<Character> ghostChar;
    Ref<FlxText> textAnim;
    Ref<FlxTypedGroup<FlxSprite>> bgLayer;
    Ref<FlxTypedGroup<Character>> charLayer;
    Ref<FlxTypedGroup<FlxText>> dumbTexts;
    int curAnim = 0;
    std::string daAnim = "spooky";
    bool goToPlayState = true;
    Ref<FlxObject> camFollow;
    Ref<FlxUITabMenu> UI_box;
    Ref<FlxUITabMenu> UI_characterbox;
    Ref<FlxCamera> camEditor;
    Ref<FlxCamera> camHUD;
    Ref<FlxCamera> camMenu;
    Ref<FlxButton> changeBGbutton;
    Ref<HealthIcon> leHealthIcon;
    Array<std::string> characterList = newArray<std::string>();
    Ref<FlxSprite> cameraFollowPointer;
    Ref<FlxSprite> healthBarBG;
    bool onPixelBG = false;
    double OFFSET_X = 300;
    std::string TemplateCharacter;
    Ref<FlxUIDropDownMenuCustom> charDropDown;
    Ref<FlxUIInputText> imageInputText;
    Ref<FlxUIInputText> healthIconInputText;
    Ref<FlxUINumericStepper> singDurationStepper;
    Ref<FlxUINumericStepper> scaleStepper;
    Ref<FlxUINumericStepper> positionXStepper;
    Ref<FlxUINumericStepper> positionYStepper;
    Ref<FlxUINumericStepper> positionCameraXStepper;
    Ref<FlxUINumericStepper> positionCameraYStepper;
    Ref<FlxUICheckBox> flipXCheckBox;
    Ref<FlxUICheckBox> noAntialiasingCheckBox;
    Ref<FlxUINumericStepper> healthColorStepperR;
    Ref<FlxUINumericStepper> healthColorStepperG;
    Ref<FlxUINumericStepper> healthColorStepperB;
    Ref<FlxUIDropDownMenuCustom> ghostDropDown;
    Ref<FlxUIDropDownMenuCustom> animationDropDown;
    Ref<FlxUIInputText> animationInputText;
    Ref<FlxUIInputText> animationNameInputText;
    Ref<FlxUIInputText> animationIndicesInputText;
    Ref<FlxUINumericStepper> animationNameFramerate;
    Ref<FlxUICheckBox> animationLoopCheckBox;
    Ref<FileReference> _file;

    // Shown while the preview stands on the default character's data.
    Ref<FlxText> fallbackText;

    // ---- the screen (CharacterEditorState.cpp) ----
    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    void genBoyOffsets();
    void reloadGhost();
    void reloadBGs();
    void updatePointerPos();
    void updatePresence();

    // ---- the tabs (CharacterEditorStateTabs.cpp) ----
    void addSettingsUI();
    void addCharacterUI();
    void addAnimationsUI();
    void getEvent(const std::string& id, const Dynamic& sender, const Dynamic& data, const Dynamic& params) override;
    void reloadCharacterOptions();
    void resetHealthBarColor();
    void reloadCharacterDropDown();
    void reloadAnimationDropDown();
    Dynamic findAnimationByName(const std::string& name);

    // ---- files (CharacterEditorStateFiles.cpp) ----
    void loadChar(bool isDad, bool blahBlahBlah = true);
    void reloadCharacterImage();
    void loadTemplate();
    void saveCharacter();
    void onSaveComplete(const Dynamic& e);
    void onSaveCancel(const Dynamic& e);
    void onSaveError(const Dynamic& e);
    std::string ClipboardAdd(const Dynamic& prefix = "");

    // The record saveCharacter writes, from the character as it stands.
    Dynamic characterRecord() const;
    // True while the preview shows the default character's data under
    // another name.
    bool showsFallback() const;

    // The built-in template's JSON text (TemplateCharacter's value).
    static const std::string& templateText();

private:
    // Tabs.
    void addOrUpdateAnimation();
    void removeAnimation();
    void pickAnimation(const std::string& id);
    void pickGhost(const std::string& id);
    void pickCharacter(const std::string& id);
    void iconColor();
    void tint();
    // Files.
    void writeCharacter();
    void showFallback();
    // Screen.
    bool handleKeys(double elapsed);
    void moveOffset(int component, double amount);
    Ref<FlxUICheckBox> playerCheckBox_;
    bool leaving_ = false;
    bool fallback_ = false;  // the preview stands on the default character's data
};
