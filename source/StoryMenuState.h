#pragma once
// The story menu: the listed weeks as title pictures, the chosen week's three
// menu characters, background, track list and best week score, its
// difficulties, and the start of the week (the play state's story fields,
// then the play state one second after the choice).
//
// Lock rule: a week is locked when it does not start unlocked, names a week
// before it (weekBefore not null or empty), and the completion map has no true
// entry for that week. A name that no loaded week has is not locked. A locked
// week is listed with a lock unless it is hidden until unlocked.
//
// curWeek indexes the listed weeks; every index handed on (PlayState.storyWeek,
// the score reset) is the week's place in WeekData.weeksList.
//
// A week's difficulties text: trimmed, split at ","; from the last entry down
// to entry 1, each entry is trimmed and, when empty, the first empty entry of
// the list is removed. The list is used when entry 0 is not empty, else the
// default list.
//
// With no listed week the menu only answers BACK. A week without songs, or
// whose first chart is missing or unreadable, is refused with "cancelMenu" and
// a notice; the menu stays usable.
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

class StoryMenuState : public MusicBeatState {
    REFLECT_CLASS_DECL(StoryMenuState)
public:
    StoryMenuState();
    ~StoryMenuState() override;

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
    Array<Ref<WeekData>> loadedWeeks;
    bool movedBack = false;
    bool selectedWeek = false;
    bool stopspamming = false;
    Ref<FlxTween> tweenDifficulty;
    int lerpScore = 0;
    int intendedScore = 0;

    static int curWeek;
    static std::string lastDifficultyName;
    // Week file name -> finished; kept in the main save under "weekCompleted".
    static Map<std::string, bool> weekCompleted;

    void create() override;
    void update(double elapsed) override;
    void closeSubState() override;
    void changeWeek(int change = 0);
    void changeDifficulty(int change = 0);
    void selectWeek();
    void updateText();
    bool weekIsLocked(const std::string& name);

    // The rule over any completion map.
    static bool isWeekLocked(const std::string& name, const Map<std::string, bool>& completed);
    // Replaces weekCompleted with a value read from the save; a value that is
    // not a map is refused with a trace line and the map keeps its value.
    static void setWeekCompleted(const Dynamic& saved);
    // The week's difficulty list by the rule above (null: the default list).
    static Array<std::string> weekDifficulties(const std::string& text);
    // CoolUtil.difficulties from the week, and the difficulty index the
    // week menus start on: 0, or the index of `lastName` in the list.
    static int applyWeekDifficulties(const Ref<WeekData>& week, const std::string& lastName);
    // Element 0 of each of the week's song entries, in order.
    static Array<std::string> songNamesOf(const Ref<WeekData>& week);

private:
    // The shown week (null when none is listed).
    Ref<WeekData> shownWeek() const;
    int registryIndex(const Ref<WeekData>& week) const;
};
