#pragma once
// The quick week start behind the main menu's "gameplay" entry: it shows
// nothing and hands the first song of the week at curWeek (an index into
// WeekData.weeksList) to the play state in story mode at once. The week's own
// difficulty list is used, on the default difficulty ("Hard") when the week
// has it, else its first one. It checks no lock.
//
// With no week, a week without songs, or a missing or unreadable first chart,
// it goes back to the main menu, which shows why. It opens no entering wipe
// of its own, so the leaving wipe of its hand-over runs to its end.
//
// It declares the story menu's members and operations by name, in reduced
// form; the sprites are never built, so the steps that touch them are skipped.
// curWeek, weekCompleted (never loaded or saved) and lastDifficultyName
// (never written) are its own.
#include "MusicBeatState.h"

#include "core/Map.h"

class FlxSprite;
class FlxText;
class FlxTween;
class MenuCharacter;
class MenuItem;
class WeekData;
class FlxGroup;
template <class T>
class FlxTypedGroup;

class PlayGameState : public MusicBeatState {
    REFLECT_CLASS_DECL(PlayGameState)
public:
    PlayGameState();
    ~PlayGameState() override;

    Ref<FlxText> scoreText;
    int curDifficulty = 1;
    Ref<FlxText> txtWeekTitle;
    Ref<FlxSprite> bgSprite;
    Ref<FlxText> txtTracklist;
    Ref<FlxTypedGroup<MenuItem>> grpWeekText;
    Ref<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
    Ref<FlxTypedGroup<FlxSprite>> grpLocks;
    Ref<FlxGroup> difficultySelectors;
    Ref<FlxSprite> sprDifficulty;
    Ref<FlxSprite> leftArrow;
    Ref<FlxSprite> rightArrow;
    bool movedBack = false;
    bool selectedWeek = false;
    bool stopspamming = false;
    Ref<FlxTween> tweenDifficulty;
    int lerpScore = 0;
    int intendedScore = 0;

    static int curWeek;
    static Map<std::string, bool> weekCompleted;
    static std::string lastDifficultyName;

    void create() override;
    // Reads no input and counts no beats.
    void update(double) override {}
    void closeSubState() override;
    void changeWeek(int change = 0);
    void changeDifficulty(int change = 0);
    void selectWeek();
    void updateText();
    bool weekIsLocked(int index);

private:
    Ref<WeekData> currentWeek() const;
    // The hand-over to the play state; back to the main menu when there is
    // nothing to start. From create it takes the week's difficulty list first.
    void startWeek(bool fromCreate);
    bool started_ = false;
};
