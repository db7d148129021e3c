#pragma once
// The Yes/No prompt that clears a stored best score: of one song and
// difficulty (week -1, with the song's icon) or of one week and difficulty.
// Starts on "No"; left and right toggle; ACCEPT on "Yes" resets the score
// through Highscore; BACK or ACCEPT close it on the same frame.
//
// An index outside the difficulty list or the week list shows "null" in the
// question; a week index outside the list resets nothing.
#include "Alphabet.h"
#include "HealthIcon.h"
#include "MusicBeatSubstate.h"
#include "core/Reflect.h"

#include <string>

class ResetScoreSubState : public MusicBeatSubstate {
    REFLECT_CLASS_DECL(ResetScoreSubState)
public:
    ResetScoreSubState(const std::string& song = "", int difficulty = 0, const std::string& character = "",
                       int week = -1);

    Ref<FlxSprite> bg;
    Array<Ref<Alphabet>> alphabetArray = newArray<Ref<Alphabet>>();
    Ref<HealthIcon> icon;
    bool onYes = false;
    Ref<Alphabet> yesText;
    Ref<Alphabet> noText;
    std::string song;
    int difficulty = 0;
    int week = -1;

    void update(double elapsed) override;
    void updateOptions();

private:
    // The week's file name at `week`, or nothing outside the list.
    Dynamic weekFileName() const;
};
