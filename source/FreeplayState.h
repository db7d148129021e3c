#pragma once
// The freeplay list: one bold Alphabet row with its health icon for every song
// of every week shown in freeplay and not locked, then the fixed row "Who's
// the Best". Up and down move one row (three with Shift); a held key repeats
// after 0.5 s and then every 0.1 s (as many rows as tenths passed); a step
// past either end lands on the other end. Left and right change the
// difficulty; the best score and rating of the row and difficulty count toward
// their stored values. Space previews the song (its instrumental as the music,
// its voices in `vocals`, which keep playing after the list is left); accept
// plays it; Shift + accept opens it in the chart editor; Control and RESET
// open the modifier and score-reset overlays. The background is "menuDesat"
// tinted with the row's colour, fading to each new one over a second.
//
// A row's difficulties: its week's text, trimmed and split at ","; every entry
// after the first is trimmed and dropped when empty; used when its first entry
// is not empty, else the default list.
//
// Once the list asked to leave (BACK or a started song) it reads no more
// input. A chart that is missing or unreadable is refused with "cancelMenu"
// and a notice; nothing else changes.
#include "MusicBeatState.h"

#include "core/Reflect.h"

class Alphabet;
class FlxSound;
class FlxSprite;
class FlxText;
class FlxTween;
class HealthIcon;
template <class T>
class FlxTypedGroup;

class SongMetadata : public Object {
    REFLECT_CLASS_DECL(SongMetadata)
public:
    // folder: the current mod folder when the row is made.
    SongMetadata(const std::string& song = "", int week = 0, const std::string& songCharacter = "",
                 int color = static_cast<int>(0xFF9271FDu));

    std::string songName;
    int week = 0;
    std::string songCharacter;
    int color = static_cast<int>(0xFF9271FDu);
    std::string folder;
};

class FreeplayState : public MusicBeatState {
    REFLECT_CLASS_DECL(FreeplayState)
public:
    FreeplayState();
    ~FreeplayState() override;

    Array<Ref<SongMetadata>> songs;
    int curDifficulty = -1;
    Ref<FlxSprite> scoreBG;
    Ref<FlxText> scoreText;
    Ref<FlxText> diffText;
    int lerpScore = 0;
    double lerpRating = 0;
    int intendedScore = 0;
    double intendedRating = 0;
    Ref<FlxTypedGroup<Alphabet>> grpSongs;
    Array<Ref<HealthIcon>> iconArray;
    Ref<FlxSprite> bg;
    int intendedColor = 0;
    Ref<FlxTween> colorTween;
    int instPlaying = -1;
    double holdTime = 0;

    static int curSelected;
    static std::string lastDifficultyName;
    // The preview's voice track; it keeps playing after the list is left.
    static Ref<FlxSound> vocals;
    static void destroyFreeplayVocals();

    void update(double elapsed) override;
    void create() override;
    void closeSubState() override;

    void addSong(const std::string& songName, int weekNum, const std::string& songCharacter, int color);
    // The story menu's lock rule over StoryMenuState::weekCompleted.
    bool weekIsLocked(const std::string& name);
    void changeSelection(int change = 0, bool playSound = true);
    void changeDiff(int change = 0);
    void positionHighscore();

    // The row's difficulty list by the rule above (null: the default list).
    static Array<std::string> weekDifficulties(const std::string& text);
    // The score line's rating: 0.875 -> "87.50".
    static std::string ratingText(double rating);
    // Starts decoding, in the background, the images the list loaded last
    // time and that are not in the cache now, so that coming back to it
    // (at the end of a song) does not wait for them.
    static void decodeImagesAhead();

private:
    void preview();
    void startSong(bool inEditor);
    bool leaving_ = false;
};
