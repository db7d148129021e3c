/*
 * Builds the pause overlay and turns key presses into actions on the running song. The constructor
 * assembles the action list and a second list of difficulties, and menuItems points at whichever
 * one is on screen; regenMenu rebuilds the rows after each swap. Every frame, update moves the
 * selection, adjusts the skip target while that row is selected, and on accept passes the row's
 * text to chooseDifficulty or runAction. curTime is the skip target in milliseconds, shared by
 * update, changeSelection and the time label. Restarting goes through the static restartSong,
 * which needs no overlay instance.
 */
#include "PauseSubState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Controls.h"
#include "CoolUtil.h"
#include "FreeplayState.h"
#include "Highscore.h"
#include "MainMenuState.h"
#include "MusicBeatState.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "WeekData.h"

#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxStringUtil.h"

#include <cmath>
#include <exception>

Dynamic PauseSubState::songName = "";

namespace {

void scrollSound() {
    if (FlxG::sound) FlxG::sound->play(Paths::sound("scrollMenu"), 0.4);
}

// Gives an empty string when no chart is loaded or the chart has no song name. The result is both
// the label shown and the name chooseDifficulty loads the chart by.
std::string songTitle() {
    if (PlayState::SONG.isNull()) return {};
    Dynamic name = PlayState::SONG.get("song");
    return name.isNull() ? std::string() : name.toString();
}

// A negative song position reads as 0, so the skip target never starts before the song.
double songPositionNow() { return std::max(0.0, Conductor::songPosition); }

// Whole seconds of a time in milliseconds, as minutes and two-digit seconds.
std::string clock(double ms) { return FlxStringUtil::formatTime(std::max(0.0, std::floor(ms / 1000)), false); }

}  // namespace

PauseSubState::PauseSubState(double, double) {
    curTime = songPositionNow();
    menuItemsOG = newArray<std::string>({"Resume", "Restart Song", "Change Difficulty", "Exit to menu"});
    // With fewer than two difficulties there is nothing to switch to, so the row is dropped before
    // the charting rows are inserted by index.
    if (!CoolUtil::difficulties || CoolUtil::difficulties->length() < 2) menuItemsOG->removeDyn("Change Difficulty");

    if (PlayState::chartingMode) {
        menuItemsOG->insert(2, "Leave Charting Mode");
        // n is 1 when Skip Time takes index 3, and it pushes the later rows down by one. A started
        // song gives Resume, Restart Song, Leave Charting Mode, Skip Time, End Song, the two
        // toggles, then Change Difficulty (if kept) and Exit to menu. While the song is still
        // starting there is no Skip Time, and End Song sits at index 3.
        int n = 0;
        if (PlayState::instance && !PlayState::instance->flow.startingSong) {
            n = 1;
            menuItemsOG->insert(3, "Skip Time");
        }
        menuItemsOG->insert(3 + n, "End Song");
        menuItemsOG->insert(4 + n, "Toggle Practice Mode");
        menuItemsOG->insert(5 + n, "Toggle Botplay");
    }
    menuItems = menuItemsOG;
    if (CoolUtil::difficulties)
        for (const std::string& d : CoolUtil::difficulties->items) difficultyChoices->push(d);
    // BACK must stay last: update recognises it by position, and the entries before it keep the
    // same indexes as CoolUtil::difficulties, which chooseDifficulty relies on.
    difficultyChoices->push("BACK");

    // The pause track.
    pauseMusic = make<FlxSound>();
    Ref<Sound> track = songName.isNull() ? Paths::music(Paths::formatToSongPath(ClientPrefs::pauseMusic))
                                         : Paths::music(songName.toString());
    // The track is null when the sound is missing or cannot be decoded; the FlxSound then stays
    // empty, but it still exists for update and destroy.
    if (track) pauseMusic->loadEmbedded(Dynamic(track), true, true);
    pauseMusic->set_volume(0);
    // Playback starts at a random point in the first half, so a 60000 ms track begins somewhere
    // from 0 to 30000 ms.
    int half = static_cast<int>(std::floor(pauseMusic->get_length() / 2));
    pauseMusic->play(false, FlxG::random ? FlxG::random->int_(0, half) : 0);
    if (FlxG::sound) FlxG::sound->list->add(pauseMusic);

    auto bg = make<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor(0xFF000000));
    bg->set_alpha(0);
    bg->scrollFactor->set(0, 0);
    add(bg);

    const std::string font = Paths::font("grumb.ttf");
    // Makes one line of text that ends 20 pixels from the right edge. The format and hitbox come
    // before set_x because the position depends on the final width: a 300 pixel text on a 1280
    // pixel screen lands at x 960.
    auto label = [&](const std::string& text, double y, double alpha) {
        auto t = make<FlxText>(20, y, 0, text, 32);
        t->scrollFactor->set(0, 0);
        t->setFormat(font, 32);
        t->updateHitbox();
        t->set_x(FlxG::width - (t->get_width() + 20));
        t->set_alpha(alpha);
        add(t);
        return t;
    };
    auto levelInfo = label(songTitle(), 15, 0);
    auto levelDifficulty = label(CoolUtil::difficultyString(), 47, 0);
    auto blueballedTxt = label("Blueballed: " + std::to_string(PlayState::deathCounter), 79, 0);
    practiceText = label("PRACTICE MODE", 116, 1);
    practiceText->set_visible(PlayState::instance && PlayState::instance->changers.practiceMode);
    auto chartingText = label("CHARTING MODE", 0, 1);
    // Placed from the bottom edge, which needs the text's height, so the y of 0 passed to label is
    // only a placeholder.
    chartingText->set_y(FlxG::height - (chartingText->get_height() + 20));
    chartingText->set_visible(PlayState::chartingMode);

    // Starts a 0.4 second tween of alpha and, when y is not null, of the vertical position. The
    // tween is kept in tweens_ so that destroy can cancel it if the overlay closes before it ends.
    auto fade = [this](const Ref<FlxSprite>& target, double alpha, const Dynamic& y, double delay) {
        auto to = make<Anon>();
        to->set("alpha", alpha);
        if (!y.isNull()) to->set("y", y);
        TweenOptions options;
        options.ease = EaseFunction(&FlxEase::quartInOut);
        options.startDelay = delay;
        tweens_.push_back(Ref<FlxTween>(FlxTween::tween(Dynamic(target), Dynamic(to), 0.4, options)));
    };
    fade(bg, 0.6, nullptr, 0);
    // The three lines each slide down 5 pixels while fading in (15 to 20, 47 to 52, 79 to 84).
    // Their delays stagger them, and the last one finishes 1.1 seconds after opening.
    fade(levelInfo, 1, 20, 0.3);
    fade(levelDifficulty, 1, levelDifficulty->y + 5, 0.5);
    fade(blueballedTxt, 1, blueballedTxt->y + 5, 0.7);

    grpMenuShit = make<FlxTypedGroup<Alphabet>>();
    add(grpMenuShit);
    // Needs both grpMenuShit and menuItems to be set. It also selects the first row, so opening
    // the menu plays the scroll sound.
    regenMenu();

    // The last camera in the list draws over the others, which keeps the overlay on top of the
    // game and its HUD.
    if (FlxG::cameras && FlxG::cameras->list && !FlxG::cameras->list->empty())
        set_cameras(newArray<Ref<FlxCamera>>({FlxG::cameras->list->at(FlxG::cameras->list->length() - 1)}));
}

void PauseSubState::update(double elapsed) {
    cantUnpause -= elapsed;
    // The volume rises by 0.01 per second, so the climb from silence to 0.5 takes about 50
    // seconds.
    if (pauseMusic && pauseMusic->volume < 0.5) pauseMusic->set_volume(pauseMusic->volume + 0.01 * elapsed);

    MusicBeatSubstate::update(elapsed);
    // Runs after the base update so that the time label follows the row's position from this
    // frame, not the previous one.
    updateSkipTextStuff();

    Ref<Controls> controls = get_controls();
    if (!controls) return;
    bool upP = controls->get_UI_UP_P(), downP = controls->get_UI_DOWN_P(), accepted = controls->get_ACCEPT();
    if (upP) changeSelection(-1);
    if (downP) changeSelection(1);

    // Read after the selection has moved, so pressing a direction and accept in the same frame
    // acts on the newly selected row. An index outside the list gives an empty string, which
    // matches no action.
    std::string choice = curSelected >= 0 && curSelected < menuItems->length() ? menuItems->at(curSelected)
                                                                               : std::string();

    if (choice == "Skip Time") {
        // A tap moves the target by one second and restarts the hold timer.
        if (controls->get_UI_LEFT_P()) {
            scrollSound();
            curTime -= 1000;
            holdTime = 0;
        }
        if (controls->get_UI_RIGHT_P()) {
            scrollSound();
            curTime += 1000;
            holdTime = 0;
        }
        bool left = controls->get_UI_LEFT();
        if (left || controls->get_UI_RIGHT()) {
            holdTime += elapsed;
            // After half a second of holding, the target moves 45 seconds of song per real second,
            // about 720 ms in a 16 ms frame. Left wins when both directions are held.
            if (holdTime > 0.5) curTime += 45000 * elapsed * (left ? -1 : 1);
            Ref<FlxSound> m = SoundFrontEnd::currentMusic();
            double length = m ? m->get_length() : 0;
            // The target wraps around the song: with a length of 120000 ms, 120500 becomes 500 and
            // -1000 becomes 119000.
            if (curTime >= length) curTime -= length;
            else if (curTime < 0) curTime += length;
            updateSkipTimeText();
        }
    }

    // cantUnpause starts at 0.1 seconds and holds back accept only in controller mode; with the
    // keyboard, accept works from the first frame.
    if (!accepted || (cantUnpause > 0 && ClientPrefs::controllerMode)) return;
    if (menuItems == difficultyChoices) {
        if (curSelected != menuItems->length() - 1 && difficultyChoices->contains(choice)) {
            chooseDifficulty(choice);
            return;
        }
        // Reached from BACK. choice still holds "BACK" after the rows are rebuilt, and runAction
        // has no branch for it, so the call below does nothing.
        menuItems = menuItemsOG;
        regenMenu();
    }
    runAction(choice);
}

// curSelected serves as the difficulty index, so this must run while the difficulty list is
// showing and before anything resets the selection.
void PauseSubState::chooseDifficulty(const std::string& difficulty) {
    std::string name = songTitle();
    std::string chartName = Highscore::formatSong(name, curSelected);
    Dynamic chart;
    // The chart is loaded before any play state field changes, so a failed load leaves the current
    // song as it was. An exception and a null result end in the same refusal below.
    try {
        chart = Song::loadFromJson(chartName, name);
    } catch (const std::exception& e) {
        TRACE("Cannot change to this difficulty: the chart ", chartName, " of ", name, " does not load (", e.what(),
              ")");
    }
    if (chart.isNull()) {
        if (FlxG::sound) FlxG::sound->play(Paths::sound("cancelMenu"));
        return;
    }
    PlayState::SONG = chart;
    PlayState::storyDifficulty = curSelected;
    // The freeplay list reopens on the difficulty chosen last, and this is it.
    if (!PlayState::isStoryMode) FreeplayState::lastDifficultyName = difficulty;
    MusicBeatState::resetState();
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->set_volume(0);
    PlayState::changedDifficulty = true;
    PlayState::chartingMode = false;
}

// Actions are matched by their exact row text, so renaming a row in the constructor means renaming
// it here as well. Text without a branch is ignored.
void PauseSubState::runAction(const std::string& label) {
    Ref<PlayState> play = PlayState::instance;
    if (label == "Resume") {
        close();
    } else if (label == "Change Difficulty") {
        menuItems = difficultyChoices;
        // regenMenu destroys the rows but not the time label, and the difficulty list has no Skip
        // Time row to attach it to. Returning with BACK creates a new label.
        deleteSkipTimeText();
        regenMenu();
    } else if (label == "Toggle Practice Mode") {
        if (!play) return;
        play->changers.practiceMode = !play->changers.practiceMode;
        PlayState::changedDifficulty = true;
        practiceText->set_visible(play->changers.practiceMode);
    } else if (label == "Restart Song") {
        restartSong();
    } else if (label == "Leave Charting Mode") {
        restartSong();
        PlayState::chartingMode = false;
    } else if (label == "Skip Time") {
        if (!play) return;
        // Going back needs the notes that have already passed, so the song restarts at the chosen
        // time; going forward drops the notes before the target and jumps. At 60000 ms, choosing
        // 45000 restarts and choosing 75000 jumps. An unchanged time only closes the menu.
        if (curTime < Conductor::songPosition) {
            PlayState::startOnTime = curTime;
            restartSong(true);
        } else {
            if (curTime != Conductor::songPosition) {
                play->clearNotesBefore(curTime);
                play->setSongTime(curTime);
            }
            close();
        }
    } else if (label == "End Song") {
        close();
        if (play) play->finishSong(true);
    } else if (label == "Toggle Botplay") {
        if (!play) return;
        play->changers.cpuControlled = !play->changers.cpuControlled;
        PlayState::changedDifficulty = true;
        if (play->hud.botplayTxt) {
            play->hud.botplayTxt->set_visible(play->changers.cpuControlled);
            play->hud.botplayTxt->set_alpha(1);
        }
        play->hud.botplaySine = 0;
    } else if (label == "Exit to menu") {
        // These fields are static and outlive the play state, so the death count, the cutscene
        // flag and the two mode flags below would carry over into the next song if they were not
        // reset.
        PlayState::deathCounter = 0;
        PlayState::seenCutscene = false;
        WeekData::loadTheFirstEnabledMod();
        if (PlayState::isStoryMode) MusicBeatState::switchState(make<MainMenuState>());
        else MusicBeatState::switchState(make<FreeplayState>());
        PlayState::cancelMusicFadeTween();
        if (FlxG::sound) FlxG::sound->playMusic(Paths::music("freakyMenu"), 1, true);
        PlayState::changedDifficulty = false;
        PlayState::chartingMode = false;
    }
}

void PauseSubState::destroy() {
    if (destroyed) return;
    // Tweens are cancelled before the base class tears down the sprites they animate, and the
    // pause track leaves the shared sound list before it is destroyed.
    for (auto& t : tweens_)
        if (t) t->cancel();
    tweens_.clear();
    if (pauseMusic) {
        if (FlxG::sound) FlxG::sound->list->remove(pauseMusic, true);
        pauseMusic->destroy();
    }
    MusicBeatSubstate::destroy();
}

void PauseSubState::deleteSkipTimeText() {
    if (skipTimeText) {
        skipTimeText->kill();
        remove(skipTimeText);
        skipTimeText->destroy();
    }
    // With both references null, the two label update methods return early and no row matches the
    // tracker in changeSelection.
    skipTimeText = nullptr;
    skipTimeTracker = nullptr;
}

// Silences the music and the vocals, then rebuilds the current state. With noTrans the outgoing
// transition is skipped and the state is reset directly through FlxG; skipping back in time uses
// this path.
void PauseSubState::restartSong(bool noTrans) {
    if (PlayState::instance) PlayState::instance->flow.paused = true;
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->set_volume(0);
    if (PlayState::instance && PlayState::instance->vocals) PlayState::instance->vocals->set_volume(0);
    if (noTrans) {
        FlxTransitionableState::skipNextTransOut = true;
        FlxG::resetState();
    } else {
        MusicBeatState::resetState();
    }
}

// Moves the selection and wraps at both ends: in a list of four, up from 0 gives 3 and down from 3
// gives 0. A change of 0 only refreshes the rows, though the scroll sound still plays.
void PauseSubState::changeSelection(int change) {
    curSelected += change;
    scrollSound();
    if (curSelected < 0) curSelected = menuItems->length() - 1;
    if (curSelected >= menuItems->length()) curSelected = 0;

    int i = 0;
    grpMenuShit->forEachT([&](const Ref<Alphabet>& row) {
        // Holds the row's distance from the selection: with row 2 selected, rows 0 to 3 get -2,
        // -1, 0 and 1. This relies on the group keeping the order of menuItems.
        row->targetY = i - curSelected;
        row->set_alpha(0.6);
        if (row->targetY == 0) {
            row->set_alpha(1);
            if (row == skipTimeTracker) {
                // Landing on Skip Time resets the target to the current song position, so an
                // adjustment made earlier is lost once the selection leaves the row and returns.
                curTime = songPositionNow();
                updateSkipTimeText();
            }
        }
        ++i;
    });
}

void PauseSubState::regenMenu() {
    // The count is taken once, up front, because the list shrinks with each pass. Removal closes
    // the gap, so the next row is again at index 0; empty slots are removed directly.
    for (int i = 0, n = grpMenuShit->get_length(); i < n; ++i) {
        Ref<FlxBasic> first = grpMenuShit->members->at(0);
        if (!first) {
            grpMenuShit->members->removeAtDyn(0);
            continue;
        }
        first->kill();
        grpMenuShit->remove(first, true);
        first->destroy();
    }
    for (int i = 0; i < menuItems->length(); ++i) {
        const std::string& text = menuItems->at(i);
        auto row = make<Alphabet>(90, 320, text, true);
        row->isMenuItem = true;
        row->targetY = i;
        grpMenuShit->add(row);
        if (text == "Skip Time") {
            // This overwrites skipTimeText without removing an old label, so call
            // deleteSkipTimeText first when a Skip Time row is already showing.
            skipTimeText = make<FlxText>(0, 0, 0, "", 64);
            skipTimeText->setFormat(Paths::font("grumb.ttf"), 64, FlxColor::WHITE, "center",
                                    FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
            skipTimeText->scrollFactor->set(0, 0);
            skipTimeText->set_borderSize(2);
            skipTimeTracker = row;
            add(skipTimeText);
            updateSkipTextStuff();
            updateSkipTimeText();
        }
    }
    curSelected = 0;
    changeSelection();
}

void PauseSubState::updateSkipTextStuff() {
    if (!skipTimeText || !skipTimeTracker) return;
    skipTimeText->set_x(skipTimeTracker->x + skipTimeTracker->get_width() + 60);
    skipTimeText->set_y(skipTimeTracker->y);
    // changeSelection gives full alpha to the selected row alone and 0.6 to the rest, so the time
    // shows only while Skip Time is selected.
    skipTimeText->set_visible(skipTimeTracker->alpha >= 1);
}

void PauseSubState::updateSkipTimeText() {
    if (!skipTimeText) return;
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    double length = m ? m->get_length() : 0;
    // A target of 83500 ms in a song of 125000 ms reads "1:23 / 2:05". Without music the length
    // shows as 0:00.
    skipTimeText->set_text(clock(curTime) + " / " + clock(length));
}

// Registers the members that can be reached by name at run time. The defaults in braces repeat
// those in the class declaration and must be changed together with them; chooseDifficulty,
// runAction and tweens_ are not registered.
REFLECT_CLASS(PauseSubState, MusicBeatSubstate, "PauseSubState") {
    c.staticField("songName", &PauseSubState::songName);
    c.staticMethod("restartSong", &PauseSubState::restartSong, {false});
    c.field("grpMenuShit", &PauseSubState::grpMenuShit);
    c.field("menuItems", &PauseSubState::menuItems);
    c.field("menuItemsOG", &PauseSubState::menuItemsOG);
    c.field("difficultyChoices", &PauseSubState::difficultyChoices);
    c.field("curSelected", &PauseSubState::curSelected);
    c.field("pauseMusic", &PauseSubState::pauseMusic);
    c.field("practiceText", &PauseSubState::practiceText);
    c.field("skipTimeText", &PauseSubState::skipTimeText);
    c.field("skipTimeTracker", &PauseSubState::skipTimeTracker);
    c.field("curTime", &PauseSubState::curTime);
    c.field("holdTime", &PauseSubState::holdTime);
    c.field("cantUnpause", &PauseSubState::cantUnpause);
    c.method("update", &PauseSubState::update);
    c.method("destroy", &PauseSubState::destroy);
    c.method("changeSelection", &PauseSubState::changeSelection, {0});
    c.method("regenMenu", &PauseSubState::regenMenu);
    c.method("deleteSkipTimeText", &PauseSubState::deleteSkipTimeText);
    c.method("updateSkipTextStuff", &PauseSubState::updateSkipTextStuff);
    c.method("updateSkipTimeText", &PauseSubState::updateSkipTimeText);
    c.ctor<double, double>({0, 0});
}
