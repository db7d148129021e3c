#pragma once
// The week editor's freeplay screen: the same week record as the story
// screen, previewed as the freeplay list shows it (tinted background, a bold
// row and an icon per song). The "Freeplay" tab edits the selected song's
// icon and colour and whether the week is hidden from freeplay; Up and Down
// move the selection. Loading and saving are WeekEditorState's statics.
//
// Guards on top of the behaviour described above: a week without songs shows
// no rows and edits nothing; a song without an icon or colour reads as "face"
// and 0s until edited (the edit writes them). Icon names become asset keys
// only through Paths' key check.
#include "HealthIcon.h"
#include "MusicBeatState.h"
#include "core/Reflect.h"
#include "flixel/group/FlxTypedGroup.h"

class Alphabet;
class FlxSprite;
class FlxUITabMenu;
class FlxUIInputText;
class FlxUINumericStepper;

class WeekEditorFreeplayState : public MusicBeatState {
    REFLECT_CLASS_DECL(WeekEditorFreeplayState)
public:
    explicit WeekEditorFreeplayState(const Dynamic& weekFile = Dynamic());
    ~WeekEditorFreeplayState() override;

    Dynamic weekFile;
    Ref<FlxSprite> bg;
    Ref<FlxTypedGroup<Alphabet>> grpSongs;
    Array<Ref<HealthIcon>> iconArray = newArray<Ref<HealthIcon>>();
    int curSelected = 0;
    Ref<FlxUITabMenu> UI_box;
    Ref<FlxUINumericStepper> bgColorStepperR;
    Ref<FlxUINumericStepper> bgColorStepperG;
    Ref<FlxUINumericStepper> bgColorStepperB;
    Ref<FlxUIInputText> iconInputText;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const Dynamic& sender, const Dynamic& data, const Dynamic& params) override;

    void addEditorBox();
    void addFreeplayUI();
    void changeSelection(int change = 0);
    void updateBG();

private:
    // The selected song's entry, or null.
    Dynamic selectedSong() const;
    void copyColor();
    void pasteColor();
};
