#pragma once
// The story-menu character editor: the three menu slots on the yellow band,
// the selected slot showing the edited record (images/menucharacters/<name>
// .json: image, scale, position, idle_anim, confirm_anim, flipX), the other
// two the game's own characters faded. Arrow keys move the drawing offset
// (Shift: 10 at a time), Space plays the boyfriend slot's confirm animation.
//
// Guards on top of the behaviour described above: a loaded file refreshes every
// record widget (the flip box too); a loaded record is kept as read: its
// missing or unusable fields are named in one trace line and the preview and
// the widgets show the editor's defaults in their place, and only an edit
// writes a field; the image name reaches the atlas loader only through Paths'
// key check. A failed save is shown and traced.
#include "MusicBeatState.h"
#include "core/Reflect.h"
#include "flixel/group/FlxTypedGroup.h"

class MenuCharacter;
class FlxText;
class FlxUITabMenu;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUINumericStepper;
class FileReference;

class MenuCharacterEditorState : public MusicBeatState {
    REFLECT_CLASS_DECL(MenuCharacterEditorState)
public:
    MenuCharacterEditorState();
    ~MenuCharacterEditorState() override;

    Ref<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
    Dynamic characterFile;
    Ref<FlxText> txtOffsets;
    Array<std::string> defaultCharacters = newArray<std::string>({"dad", "bf", "gf"});
    Ref<FlxUITabMenu> UI_typebox;
    Ref<FlxUITabMenu> UI_mainbox;
    Array<Ref<FlxUIInputText>> blockPressWhileTypingOn = newArray<Ref<FlxUIInputText>>();
    Ref<FlxUICheckBox> opponentCheckbox;
    Ref<FlxUICheckBox> boyfriendCheckbox;
    Ref<FlxUICheckBox> girlfriendCheckbox;
    int curTypeSelected = 0;
    Ref<FlxUIInputText> imageInputText;
    Ref<FlxUIInputText> idleInputText;
    Ref<FlxUIInputText> confirmInputText;
    Ref<FlxText> confirmDescText;
    Ref<FlxUINumericStepper> scaleStepper;
    Ref<FlxUICheckBox> flipXCheckbox;
    Ref<FileReference> _file;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const Dynamic& sender, const Dynamic& data, const Dynamic& params) override;
    void destroy() override;

    void addEditorBox();
    void addTypeUI();
    void addCharacterUI();
    void updateCharTypeBox();
    void updateCharacters();
    void reloadSelectedCharacter();
    void updateOffset();

    void saveCharacter();
    void loadCharacter();
    void onSaveComplete(const Dynamic& e);
    void onSaveCancel(const Dynamic& e);
    void onSaveError(const Dynamic& e);
    void onLoadComplete(const Dynamic& e);
    void onLoadCancel(const Dynamic& e);
    void onLoadError(const Dynamic& e);

    // A new editor's record.
    static Dynamic defaultRecord();
    // Names a loaded record's missing or unusable fields in one trace line.
    static void checkRecord(const Dynamic& record, const std::string& source);

private:
    Ref<MenuCharacter> selectedSlot() const;
    // The record's field, or the new record's when it is missing or unusable.
    Dynamic shown(const char* key) const;
    void shiftOffset(int component, int amount);
    void refreshWidgets();
};
