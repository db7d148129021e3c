#pragma once
// The pause menu the play state opens over itself: the song's name, its
// difficulty and the death count, a slowly rising pause track, and a list of
// actions (resume, restart, change difficulty, exit; in charting mode also
// leave charting mode, skip time, end song and the practice and bot toggles).
// It never resumes the song itself: it closes (the play state resumes),
// rebuilds the play state, or switches to a menu.
//
// A difficulty whose chart is missing or unreadable is refused: "cancelMenu"
// plays, a trace line names the chart, and the submenu stays open.
// The fade-in tweens and the pause track belong to the overlay and end with it.
#include "Alphabet.h"
#include "MusicBeatSubstate.h"
#include "core/Reflect.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"

#include <string>
#include <vector>

class PauseSubState : public MusicBeatSubstate {
    REFLECT_CLASS_DECL(PauseSubState)
public:
    // The pause-track override (String), or null for the setting's track.
    static Dynamic songName;
    static void restartSong(bool noTrans = false);

    PauseSubState(double x = 0, double y = 0);

    Ref<FlxTypedGroup<Alphabet>> grpMenuShit;
    Array<std::string> menuItems = newArray<std::string>();
    Array<std::string> menuItemsOG;
    Array<std::string> difficultyChoices = newArray<std::string>();
    int curSelected = 0;
    Ref<FlxSound> pauseMusic;
    Ref<FlxText> practiceText;
    Ref<FlxText> skipTimeText;
    Ref<Alphabet> skipTimeTracker;
    double curTime = 0;
    double holdTime = 0;
    double cantUnpause = 0.1;

    void update(double elapsed) override;
    void destroy() override;
    void changeSelection(int change = 0);
    void regenMenu();
    void deleteSkipTimeText();
    void updateSkipTextStuff();
    void updateSkipTimeText();

private:
    void chooseDifficulty(const std::string& difficulty);
    void runAction(const std::string& label);
    std::vector<Ref<FlxTween>> tweens_;
};
