/*
 * Asks whether a stored score should be cleared and acts on the answer. The constructor builds the
 * question, the icon and both options, then calls updateOptions to show the starting choice. Each
 * update fades the question in, toggles onYes and, on ACCEPT, hands the song or the week's file
 * name to Highscore. The week value selects between the two modes throughout, with -1 meaning a
 * single song.
 */
#include "ResetScoreSubState.h"

#include "Controls.h"
#include "CoolUtil.h"
#include "Highscore.h"
#include "Paths.h"
#include "WeekData.h"

#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>
#include <cmath>

namespace {

void playSound(const char* name) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound(name), 1);
}

// Characters, not bytes.
int textLength(const std::string& s) {
    // In UTF-8 every byte after a character's first has the form 10xxxxxx, so counting the other
    // bytes counts characters: "é" takes two bytes and counts as 1.
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

ResetScoreSubState::ResetScoreSubState(const std::string& song, int difficulty, const std::string& character, int week)
    : song(song), difficulty(difficulty), week(week) {
    std::string name;
    if (week < 0) {
        name = song;
    } else {
        Dynamic file = weekFileName();
        // The week's display name is found through its file name, so an index outside the list and
        // a file that isn't loaded both end in "null".
        Ref<WeekData> data = file.isString() && WeekData::weeksLoaded ? WeekData::weeksLoaded->get(file.asString())
                                                                      : Ref<WeekData>();
        name = data ? data->weekName : "null";
    }
    const Array<std::string>& diffs = CoolUtil::difficulties;
    name += " (" + (diffs && difficulty >= 0 && difficulty < diffs->length() ? diffs->at(difficulty) : "null") + ")?";

    bg = make<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor(0xFF000000));
    bg->set_alpha(0);
    bg->scrollFactor->set(0, 0);
    add(bg);

    // The length includes the difficulty and the question mark: a song of 10 characters with
    // "Hard" gives 10 + 8 = 18 and keeps full size, while one more character shrinks the line to
    // 0.8.
    double s = textLength(name) > 18 ? 0.8 : 1;

    auto title = make<Alphabet>(0, 180, "Reset the score of", true);
    title->screenCenter(FlxAxes::X);
    alphabetArray->push(title);
    title->set_alpha(0);
    add(title);

    auto line = make<Alphabet>(0, title->y + 90, name, true);
    line->set_scaleX(s);
    line->screenCenter(FlxAxes::X);
    // Moves the centred line right to make room for the icon on its left.
    if (week == -1) line->set_x(line->x + 60 * s);
    alphabetArray->push(line);
    line->set_alpha(0);
    add(line);

    if (week == -1) {
        icon = make<HealthIcon>(character, false);
        icon->setGraphicSize(std::floor(icon->get_width() * s));
        icon->updateHitbox();
        // The icon's right edge reaches 10 * s pixels into the line. With s 0.8, a width of 120
        // and the line at 400 it is placed at 288.
        icon->setPosition(line->x - icon->get_width() + 10 * s, line->y - 30);
        icon->set_alpha(0);
        add(icon);
    }

    yesText = make<Alphabet>(0, line->y + 150, "Yes", true);
    yesText->screenCenter(FlxAxes::X);
    yesText->set_x(yesText->x - 200);
    add(yesText);
    noText = make<Alphabet>(0, line->y + 150, "No", true);
    noText->screenCenter(FlxAxes::X);
    noText->set_x(noText->x + 200);
    add(noText);
    updateOptions();
}

Dynamic ResetScoreSubState::weekFileName() const {
    const Array<std::string>& list = WeekData::weeksList;
    // A negative week, as used for a single song, also yields nothing here.
    if (!list || week < 0 || week >= list->length()) return Dynamic();
    return list->at(week);
}

void ResetScoreSubState::updateOptions() {
    const double scales[] = {0.75, 1};
    const double alphas[] = {0.6, 1.25};
    // Index 0 is the look of the option not chosen and index 1 that of the chosen one; "No" reads
    // the tables with 1 - c, so the two options are always opposite. The icon's frame follows the
    // same index, so choosing "Yes" shows frame 1.
    int c = onYes ? 1 : 0;
    yesText->set_alpha(alphas[c]);
    yesText->scale->set(scales[c], scales[c]);
    noText->set_alpha(alphas[1 - c]);
    noText->scale->set(scales[1 - c], scales[1 - c]);
    if (week == -1 && icon && icon->animation && icon->animation->curAnim) icon->animation->curAnim->set_curFrame(c);
}

void ResetScoreSubState::update(double elapsed) {
    // The background reaches its limit of 0.6 after 0.4 s, the same time the title, name and icon
    // need to go from 0 to 1 at 2.5 a second.
    bg->set_alpha(std::min(bg->alpha + elapsed * 1.5, 0.6));
    for (const auto& text : alphabetArray->items) text->set_alpha(text->alpha + elapsed * 2.5);
    if (week == -1 && icon) icon->set_alpha(icon->alpha + elapsed * 2.5);

    if (Ref<Controls> controls = get_controls()) {
        // The toggle comes before the ACCEPT test, so pressing both in one frame acts on the new
        // choice.
        if (controls->get_UI_LEFT_P() || controls->get_UI_RIGHT_P()) {
            playSound("scrollMenu");
            onYes = !onYes;
            updateOptions();
        }
        // BACK is tested first and wins over ACCEPT in the same frame, so nothing is reset then.
        if (controls->get_BACK()) {
            playSound("cancelMenu");
            close();
        } else if (controls->get_ACCEPT()) {
            if (onYes) {
                if (week == -1) {
                    Highscore::resetSong(song, difficulty);
                } else if (Dynamic file = weekFileName(); file.isString()) {
                    Highscore::resetWeek(file.asString(), difficulty);
                }
            }
            playSound("cancelMenu");
            close();
        }
    }
    MusicBeatSubstate::update(elapsed);
}

REFLECT_CLASS(ResetScoreSubState, MusicBeatSubstate, "ResetScoreSubState") {
    c.field("bg", &ResetScoreSubState::bg);
    c.field("alphabetArray", &ResetScoreSubState::alphabetArray);
    c.field("icon", &ResetScoreSubState::icon);
    c.field("onYes", &ResetScoreSubState::onYes);
    c.field("yesText", &ResetScoreSubState::yesText);
    c.field("noText", &ResetScoreSubState::noText);
    c.field("song", &ResetScoreSubState::song);
    c.field("difficulty", &ResetScoreSubState::difficulty);
    c.field("week", &ResetScoreSubState::week);
    c.method("update", &ResetScoreSubState::update);
    c.method("updateOptions", &ResetScoreSubState::updateOptions);
    // Only week has a default for callers by name; song, difficulty and character must be given.
    c.ctor<std::string, int, std::string, int>({-1});
}
