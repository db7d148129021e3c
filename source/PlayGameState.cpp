/*
 * Starts a story week without building a menu. create() reloads the week list and calls
 * startWeek(), which collects the songs, difficulty and first chart, fills PlayState's statics and
 * switches state, or falls back to the main menu with a notice. The methods share the static
 * curWeek, resolved through currentWeek(), and curDifficulty, an index into the difficulty list in
 * force. started_ lets one hand-over through until selectWeek() clears it.
 */
#include "PlayGameState.h"

#include "CoolUtil.h"
#include "Discord.h"
#include "FreeplayState.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "MenuCharacter.h"
#include "MenuItem.h"
#include "MenuNotice.h"
#include "Paths.h"
#include "PlayState.h"
#include "StoryMenuState.h"
#include "StringTools.h"
#include "WeekData.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxTween.h"

int PlayGameState::curWeek = 0;
Map<std::string, bool> PlayGameState::weekCompleted = newMap<std::string, bool>();
std::string PlayGameState::lastDifficultyName = "";

namespace {
void playSound(const char* name) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound(name));
}
}  // namespace

PlayGameState::PlayGameState() = default;
PlayGameState::~PlayGameState() = default;

Ref<WeekData> PlayGameState::currentWeek() const {
    // The range test also covers an empty list, where even index 0 gives null, so callers must
    // expect a null week.
    if (curWeek < 0 || curWeek >= WeekData::weeksList->length()) return nullptr;
    return WeekData::weeksLoaded->get(WeekData::weeksList->at(curWeek));
}

bool PlayGameState::weekIsLocked(int index) {
    // An index outside the list counts as unlocked; selectWeek() then goes on to startWeek(),
    // which handles the missing week.
    if (index < 0 || index >= WeekData::weeksList->length()) return false;
    return StoryMenuState::isWeekLocked(WeekData::weeksList->at(index), weekCompleted);
}

void PlayGameState::create() {
    if (FlxG::camera) FlxG::camera->set_alpha(0);
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    PlayState::isStoryMode = true;
    WeekData::reloadWeekFiles(true);
    // curWeek is static and outlives the screen, while the reload may leave a shorter list: index
    // 7 with five weeks becomes 0. With no weeks it is also 0, and currentWeek() gives null.
    if (curWeek >= WeekData::weeksList->length()) curWeek = 0;
    persistentUpdate = persistentDraw = true;
    DiscordClient::changePresence("In the Menus");
    startWeek(true);
    // This screen shows nothing: an entering wipe would only replace the
    // leaving one the hand-over asked for.
    FlxTransitionableState::skipNextTransOut = true;
    MusicBeatState::create();
}

void PlayGameState::startWeek(bool fromCreate) {
    if (started_) return;
    // Set before anything can fail, so after a failed start a repeated call does nothing until
    // selectWeek() clears the flag.
    started_ = true;
    Ref<WeekData> week = currentWeek();
    Array<std::string> playlist = StoryMenuState::songNamesOf(week);
    // A null week and a week without songs both end here; the messages below tell them apart. Past
    // this point playlist->at(0) is valid.
    if (playlist->empty()) {
        TRACE(week ? "Week " + week->fileName + " has no songs" : std::string("No week to start"));
        playSound("cancelMenu");
        MenuNotice::post(week ? "This week has no songs" : "No week to start");
        MusicBeatState::switchState(make<MainMenuState>());
        return;
    }
    selectedWeek = true;

    // The week's own difficulties, on the default one when it has it.
    if (fromCreate) StoryMenuState::applyWeekDifficulties(week, "");
    // From create() the default difficulty is looked up afresh; from selectWeek() an index that is
    // still in range is kept. indexOf gives -1 when the default is absent, and max turns that into
    // 0, the list's first entry.
    if (fromCreate || curDifficulty < 0 || curDifficulty >= CoolUtil::difficulties->length())
        curDifficulty = std::max(0, CoolUtil::difficulties->indexOf(CoolUtil::defaultDifficulty));
    std::string suffix = CoolUtil::getDifficultyFilePath(curDifficulty);
    std::string firstSong = StringTools::toLowerCase(playlist->at(0));
    // A "-null" suffix means the plain chart: "song-null" becomes "song", while "song-hard" stays
    // as it is.
    std::string chartName = StringTools::replace(firstSong + suffix, "-null", "");
    Dynamic chart = MenuNotice::loadChart(nullptr, chartName, firstSong);
    if (chart.isNull()) {
        MusicBeatState::switchState(make<MainMenuState>());
        return;
    }
    // These statics are written once the chart has loaded, so a failed load leaves the previous
    // playlist, chart and campaign totals untouched. They must be in place before the switch, as
    // the play state takes its song from them.
    PlayState::storyPlaylist = playlist;
    PlayState::isStoryMode = true;
    PlayState::storyWeek = curWeek;
    PlayState::storyDifficulty = curDifficulty;
    PlayState::SONG = chart;
    PlayState::campaignScore = 0;
    PlayState::campaignMisses = 0;
    LoadingState::loadAndSwitchState(make<PlayState>(), true);
    FreeplayState::destroyFreeplayVocals();
}

void PlayGameState::closeSubState() {
    persistentUpdate = true;
    // A change of 0 keeps the week but sets its directory and difficulty list again.
    changeWeek();
    MusicBeatState::closeSubState();
}

void PlayGameState::changeWeek(int change) {
    int count = WeekData::weeksList->length();
    // Without this return the wrap below would set curWeek to -1 on an empty list.
    if (count == 0) return;
    curWeek += change;
    // Steps past an end land on the other end, not modulo: with five weeks, 4 + 1 gives 0, and
    // both 0 - 1 and 0 - 3 give 4.
    if (curWeek >= count) curWeek = 0;
    if (curWeek < 0) curWeek = count - 1;
    Ref<WeekData> week = currentWeek();
    WeekData::setDirectoryFromWeek(week);
    PlayState::storyWeek = curWeek;
    // Difficulty lists differ between weeks, so the old index is replaced by the one found for the
    // new list.
    curDifficulty = StoryMenuState::applyWeekDifficulties(week, lastDifficultyName);
    updateText();
}

void PlayGameState::changeDifficulty(int change) {
    // The list itself may be null; that counts as empty, and the selection stays unchanged.
    int count = CoolUtil::difficulties ? CoolUtil::difficulties->length() : 0;
    if (count == 0) return;
    curDifficulty += change;
    if (curDifficulty < 0) curDifficulty = count - 1;
    if (curDifficulty >= count) curDifficulty = 0;
    WeekData::setDirectoryFromWeek(currentWeek());
}

void PlayGameState::selectWeek() {
    // The lock is tested on this path alone; create() calls startWeek() directly.
    if (weekIsLocked(curWeek)) {
        playSound("cancelMenu");
        return;
    }
    // Limits the confirm sound and animations to the first accepted call; the hand-over below runs
    // on every one.
    if (!stopspamming) {
        playSound("confirmMenu");
        if (grpWeekText && curWeek < grpWeekText->get_length()) grpWeekText->memberAt(curWeek)->startFlashing();
        // The middle character is member 1, so the group needs at least two members.
        if (grpWeekCharacters && grpWeekCharacters->get_length() > 1) {
            Ref<MenuCharacter> middle = grpWeekCharacters->memberAt(1);
            if (!middle->character.empty() && middle->hasConfirmAnimation) middle->animation->play("confirm");
        }
        stopspamming = true;
    }
    // Must be cleared first, or startWeek() would return at once after the run from create().
    started_ = false;
    startWeek(false);
}

void PlayGameState::updateText() {
    Ref<WeekData> week = currentWeek();
    if (!week) return;
    if (grpWeekCharacters) {
        Array<std::string> characters = week->weekCharacters;
        for (int i = 0; i < grpWeekCharacters->get_length(); ++i) {
            // Members beyond the week's names get a null name: with three members and two names,
            // the third receives null.
            Dynamic name = characters && i < characters->length() ? Dynamic(characters->at(i)) : Dynamic();
            grpWeekCharacters->memberAt(i)->changeCharacter(name);
        }
    }
    StoryMenuState::songNamesOf(week);  // the track list, shown nowhere here
}

// Names listed here can be reached by string. started_ and startWeek() are left out, so by name a
// start goes through selectWeek().
REFLECT_CLASS(PlayGameState, MusicBeatState, "PlayGameState") {
    c.field("scoreText", &PlayGameState::scoreText);
    c.field("curDifficulty", &PlayGameState::curDifficulty);
    c.field("txtWeekTitle", &PlayGameState::txtWeekTitle);
    c.field("bgSprite", &PlayGameState::bgSprite);
    c.field("txtTracklist", &PlayGameState::txtTracklist);
    c.field("grpWeekText", &PlayGameState::grpWeekText);
    c.field("grpWeekCharacters", &PlayGameState::grpWeekCharacters);
    c.field("grpLocks", &PlayGameState::grpLocks);
    c.field("difficultySelectors", &PlayGameState::difficultySelectors);
    c.field("sprDifficulty", &PlayGameState::sprDifficulty);
    c.field("leftArrow", &PlayGameState::leftArrow);
    c.field("rightArrow", &PlayGameState::rightArrow);
    c.field("movedBack", &PlayGameState::movedBack);
    c.field("selectedWeek", &PlayGameState::selectedWeek);
    c.field("stopspamming", &PlayGameState::stopspamming);
    c.field("tweenDifficulty", &PlayGameState::tweenDifficulty);
    c.field("lerpScore", &PlayGameState::lerpScore);
    c.field("intendedScore", &PlayGameState::intendedScore);
    c.staticField("curWeek", &PlayGameState::curWeek);
    c.staticField("weekCompleted", &PlayGameState::weekCompleted);
    c.staticField("lastDifficultyName", &PlayGameState::lastDifficultyName);
    // A method pointer carries no default arguments, so the header's default of 0 is repeated for
    // calls by name.
    c.method("changeWeek", &PlayGameState::changeWeek, {0});
    c.method("changeDifficulty", &PlayGameState::changeDifficulty, {0});
    c.method("selectWeek", &PlayGameState::selectWeek);
    c.method("updateText", &PlayGameState::updateText);
    c.method("weekIsLocked", &PlayGameState::weekIsLocked);
}
