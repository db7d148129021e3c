#pragma once
// The week editor's story screen: one week record (weeks/<name>.json) against
// a live story-menu preview (band, background, the three menu characters,
// title banner with its lock, track list, display name), a "Week" and an
// "Other" tab, and buttons to load, go to the freeplay screen and save.
//
// The statics (weekFileName, loadedWeek, loadError, _file) and the save and
// load operations are shared with WeekEditorFreeplayState: a week loaded from
// either screen is taken over by whichever runs next frame.
//
// Guards on top of the behaviour described above: a loaded record is used as
// parsed, and the fields it lacks (or holds in another form) show empty with
// one trace line naming them; an edit that needs a list the record lacks
// (songs, characters) makes it. Background, banner and character names become
// asset keys only through Paths' key check. A failed save is shown and traced.
#include "MusicBeatState.h"
#include "core/Reflect.h"
#include "editors/EditorFileDialog.h"
#include "flixel/group/FlxTypedGroup.h"
#include "openfl/net/FileReference.h"

class MenuCharacter;
class MenuItem;
class FlxSprite;
class FlxText;
class FlxUITabMenu;
class FlxUICheckBox;
class FlxUIInputText;

class WeekEditorState : public MusicBeatState {
    REFLECT_CLASS_DECL(WeekEditorState)
public:
    explicit WeekEditorState(const Dynamic& weekFile = Dynamic());
    ~WeekEditorState() override;

    Ref<FlxText> txtWeekTitle;
    Ref<FlxSprite> bgSprite;
    Ref<FlxSprite> lock;
    Ref<FlxText> txtTracklist;
    Ref<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
    Ref<MenuItem> weekThing;
    Ref<FlxText> missingFileText;
    Dynamic weekFile;
    Ref<FlxUITabMenu> UI_box;
    Array<Ref<FlxUIInputText>> blockPressWhileTypingOn = newArray<Ref<FlxUIInputText>>();
    Ref<FlxUIInputText> songsInputText;
    Ref<FlxUIInputText> backgroundInputText;
    Ref<FlxUIInputText> displayNameInputText;
    Ref<FlxUIInputText> weekNameInputText;
    Ref<FlxUIInputText> weekFileInputText;
    Ref<FlxUIInputText> opponentInputText;
    Ref<FlxUIInputText> boyfriendInputText;
    Ref<FlxUIInputText> girlfriendInputText;
    Ref<FlxUICheckBox> hideCheckbox;
    Ref<FlxUIInputText> weekBeforeInputText;
    Ref<FlxUIInputText> difficultiesInputText;
    Ref<FlxUICheckBox> lockedCheckbox;
    Ref<FlxUICheckBox> hiddenUntilUnlockCheckbox;

    static std::string weekFileName;
    static Dynamic loadedWeek;
    static bool loadError;
    static Ref<FileReference> _file;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const Dynamic& sender, const Dynamic& data, const Dynamic& params) override;

    void addEditorBox();
    void addWeekUI();
    void addOtherUI();
    void reloadAllShit();
    void reloadBG();
    void reloadWeekThing();
    void recalculateStuffPosition();
    void updateText();

    static void saveWeek(const Dynamic& weekFile);
    static void loadWeek();
    static void onLoadComplete(const Dynamic& e);
    static void onLoadCancel(const Dynamic& e);
    static void onLoadError(const Dynamic& e);
    static void onSaveComplete(const Dynamic& e);
    static void onSaveCancel(const Dynamic& e);
    static void onSaveError(const Dynamic& e);

    // The statics' listeners, made once so they can be taken off again.
    static const EditorFileDialog::Listeners& saveListeners();
    static const EditorFileDialog::Listeners& loadListeners();
    static const EditorFileDialog::TracePlace tracePlace;

    // The fields a week screen shows that the record lacks or holds in
    // another form.
    static std::vector<std::string> unusableFields(const Dynamic& week);

private:
    void writeCharacters();
};
