/*
 * Runs the week-choosing screen: create() builds the list and sprites, update() turns input into
 * changeWeek(), changeDifficulty() or selectWeek(), and selectWeek() fills the PlayState statics
 * and starts the timer that switches to play. changeWeek() moves curWeek, replaces
 * CoolUtil::difficulties, picks curDifficulty and refreshes texts and score through updateText().
 * changeDifficulty() reads that list, so create() and the scrolling code call it after
 * changeWeek(). curWeek, lastDifficultyName and weekCompleted are static and outlive the screen,
 * while curDifficulty is worked out again on opening. Once movedBack or selectedWeek is set, menu
 * input is ignored.
 */
#include "StoryMenuState.h"

#include "ClientPrefs.h"
#include "Controls.h"
#include "CoolUtil.h"
#include "Discord.h"
#include "FreeplayState.h"
#include "Highscore.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "MenuCharacter.h"
#include "MenuItem.h"
#include "MenuNotice.h"
#include "MenuTargets.h"
#include "Paths.h"
#include "PlayState.h"
#include "StringTools.h"
#include "WeekData.h"

#include "core/Anon.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxSubState.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"

#include <algorithm>
#include <cmath>

int StoryMenuState::curWeek = 0;
std::string StoryMenuState::lastDifficultyName = "";
Map<std::string, bool> StoryMenuState::weekCompleted = newMap<std::string, bool>();

namespace {
void playSound(const char* name, double volume = 1) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound(name), volume);
}
}  // namespace

// The list exists from construction on, since create() and changeWeek() use it without a null
// check.
StoryMenuState::StoryMenuState() { loadedWeeks = newArray<Ref<WeekData>>(); }
StoryMenuState::~StoryMenuState() = default;

bool StoryMenuState::weekIsLocked(const std::string& name) { return isWeekLocked(name, weekCompleted); }

bool StoryMenuState::isWeekLocked(const std::string& name, const Map<std::string, bool>& completed) {
    Ref<WeekData> week = WeekData::weeksLoaded->get(name);
    if (!week) return false;
    const std::string& before = week->weekBefore;
    // A null map counts as nothing completed. For a week whose weekBefore is "week1", the result
    // is true until the map holds true for "week1", unless startUnlocked is set.
    return !week->startUnlocked && !before.empty() && !(completed && completed->get(before));
}

void StoryMenuState::setWeekCompleted(const Dynamic& saved) {
    // Converted into a local first, so a failed conversion cannot replace the current map with
    // null.
    Map<std::string, bool> map = Conv<Map<std::string, bool>>::from(saved);
    if (!map) {
        TRACE("Ignoring weekCompleted of the wrong type: ", saved);
        return;
    }
    weekCompleted = map;
}

Array<std::string> StoryMenuState::weekDifficulties(const std::string& text) {
    std::string s = StringTools::trim(text);
    if (s.empty()) return nullptr;
    Array<std::string> list = StringTools::split(s, ",");
    // Running from the end keeps the indexes still to be visited valid after a removal. "Easy,
    // ,Hard" splits into three entries; entry 1 trims to nothing and is erased, leaving "Easy" and
    // "Hard".
    for (int i = list->length() - 1; i > 0; --i) {
        if (i >= list->length()) continue;
        list->items[static_cast<size_t>(i)] = StringTools::trim(list->items[static_cast<size_t>(i)]);
        if (list->items[static_cast<size_t>(i)].empty()) {
            int empty = list->indexOf("");
            list->items.erase(list->items.begin() + empty);
        }
    }
    if (list->length() > 0 && !list->items[0].empty()) return list;
    return nullptr;
}

int StoryMenuState::applyWeekDifficulties(const Ref<WeekData>& week, const std::string& lastName) {
    // Starts from a new array built from the default entries, so CoolUtil::difficulties is not the
    // same array object as defaultDifficulties. The week's own list then replaces it if there is a
    // usable one.
    CoolUtil::difficulties = newArray<std::string>(CoolUtil::defaultDifficulties->items);
    if (week)
        if (Array<std::string> list = weekDifficulties(week->difficulties)) CoolUtil::difficulties = list;
    int difficulty = 0;
    if (CoolUtil::difficulties->contains(CoolUtil::defaultDifficulty))
        difficulty = std::max(0, CoolUtil::defaultDifficulties->indexOf(CoolUtil::defaultDifficulty));
    // The last chosen name takes priority over the starting index, which keeps the player's choice
    // while scrolling between weeks whose lists differ. With the list "Easy", "Hard" and lastName
    // "Hard" the result is 1.
    if (int i = CoolUtil::difficulties->indexOf(lastName); i >= 0) difficulty = i;
    return difficulty;
}

Array<std::string> StoryMenuState::songNamesOf(const Ref<WeekData>& week) {
    auto names = newArray<std::string>();
    if (week && week->songs)
        for (const Dynamic& song : week->songs->items)
            if (song.isArray()) names->push(song.at(0).asString());
    return names;
}

Ref<WeekData> StoryMenuState::shownWeek() const {
    // curWeek outlives the screen and may not fit the list of this one, hence the range check on
    // both ends.
    if (!loadedWeeks || curWeek < 0 || curWeek >= loadedWeeks->length()) return nullptr;
    return loadedWeeks->items[static_cast<size_t>(curWeek)];
}

// Hidden weeks make the two indexes differ: with weeksList a, b, c and b hidden, c is listed at 1
// but has registry index 2. The result is -1 for a null week.
int StoryMenuState::registryIndex(const Ref<WeekData>& week) const {
    return week ? WeekData::weeksList->indexOf(week->fileName) : -1;
}

void StoryMenuState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();

    PlayState::isStoryMode = true;
    WeekData::reloadWeekFiles(true);
    // A reload can shorten the registry below the remembered index. The listed weeks may be fewer
    // still, and changeWeek() further down wraps curWeek against that count.
    if (curWeek >= WeekData::weeksList->length()) curWeek = 0;
    persistentUpdate = persistentDraw = true;

    scoreText = make<FlxText>(10, 10, 0, "SCORE: 49324858", 36);
    scoreText->setFormat(Paths::font("grumb.ttf"), 32);

    txtWeekTitle = make<FlxText>(FlxG::width * 0.7, 10, 0, "", 32);
    txtWeekTitle->setFormat(Paths::font("grumb.ttf"), 32, FlxColor::WHITE, "right");
    txtWeekTitle->set_alpha(0.7);

    Ref<FlxAtlasFrames> ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");
    auto yellowBand = make<FlxSprite>(0, 56);
    yellowBand->makeGraphic(FlxG::width, 386, FlxColor(0xFFF9CF51));
    bgSprite = make<FlxSprite>(0, 56);
    bgSprite->antialiasing = ClientPrefs::globalAntialiasing;

    grpWeekText = make<FlxTypedGroup<MenuItem>>();
    add(grpWeekText);

    auto blackBar = make<FlxSprite>(0, 0);
    blackBar->makeGraphic(FlxG::width, 56, FlxColor(0xFF000000));
    add(blackBar);

    grpWeekCharacters = make<FlxTypedGroup<MenuCharacter>>();
    grpLocks = make<FlxTypedGroup<FlxSprite>>();
    add(grpLocks);

    DiscordClient::changePresence("In the Menus");

    // n counts listed weeks and not registry entries. Skipped weeks don't raise it, so it matches
    // the position in both loadedWeeks and grpWeekText.
    int n = 0;
    for (const std::string& name : WeekData::weeksList->items) {
        Ref<WeekData> week = WeekData::weeksLoaded->get(name);
        if (!week) continue;
        bool locked = weekIsLocked(name);
        if (locked && week->hiddenUntilUnlocked) continue;
        loadedWeeks->push(week);
        WeekData::setDirectoryFromWeek(week);
        auto title = make<MenuItem>(0, bgSprite->y + 396, name);
        // Titles are stacked downwards from the starting y, one title height plus 20 pixels apart;
        // the title at n = 2 starts two such steps below the first.
        title->set_y(title->y + (title->height + 20) * n);
        title->targetY = n;
        grpWeekText->add(title);
        title->screenCenter(FlxAxes::X);
        title->antialiasing = ClientPrefs::globalAntialiasing;
        if (locked) {
            auto lock = make<FlxSprite>(title->width + 10 + title->x);
            lock->set_frames(ui);
            lock->animation->addByPrefix("lock", "lock");
            lock->animation->play("lock");
            // ID ties the lock to its title: update() uses it as an index into grpWeekText to copy
            // the title's y.
            lock->ID = n;
            lock->antialiasing = ClientPrefs::globalAntialiasing;
            grpLocks->add(lock);
        }
        ++n;
    }

    // The loop above left the directory at the last listed week, so it is set back to the first
    // one before that week's characters are built. With nothing listed a null week is passed.
    WeekData::setDirectoryFromWeek(loadedWeeks->length() > 0 ? loadedWeeks->items[0] : Ref<WeekData>());
    Array<std::string> firstCharacters = loadedWeeks->length() > 0 ? loadedWeeks->items[0]->weekCharacters
                                                                   : Array<std::string>();
    // Three characters are made whatever the week supplies, with a null name for a missing one.
    // They are placeholders for the first week; changeWeek() below swaps in those of the chosen
    // week through updateText().
    for (int i = 0; i < 3; ++i) {
        Dynamic name = firstCharacters && i < firstCharacters->length() ? Dynamic(firstCharacters->at(i)) : Dynamic();
        auto character = make<MenuCharacter>((FlxG::width * 0.25) * (1 + i) - 150, name);
        character->set_y(character->y + 70);
        grpWeekCharacters->add(character);
    }

    difficultySelectors = make<FlxGroup>();
    add(difficultySelectors);

    // With no listed week there is no title to stand beside, so the left arrow falls back to
    // position 10, 10. The right arrow and the difficulty picture are placed relative to it.
    Ref<MenuItem> first = grpWeekText->get_length() > 0 ? grpWeekText->memberAt(0) : Ref<MenuItem>();
    leftArrow = make<FlxSprite>(first ? first->x + first->width + 10 : 10, first ? first->y + 10 : 10);
    leftArrow->set_frames(ui);
    leftArrow->animation->addByPrefix("idle", "arrow left");
    leftArrow->animation->addByPrefix("press", "arrow push left");
    leftArrow->animation->play("idle");
    leftArrow->antialiasing = ClientPrefs::globalAntialiasing;
    difficultySelectors->add(leftArrow);

    // Empty until a difficulty has been shown for the first time; later openings keep the name
    // chosen before.
    if (lastDifficultyName.empty()) lastDifficultyName = CoolUtil::defaultDifficulty;

    sprDifficulty = make<FlxSprite>(0, leftArrow->y);
    sprDifficulty->antialiasing = ClientPrefs::globalAntialiasing;
    difficultySelectors->add(sprDifficulty);

    rightArrow = make<FlxSprite>(leftArrow->x + 376, leftArrow->y);
    rightArrow->set_frames(ui);
    rightArrow->animation->addByPrefix("idle", "arrow right");
    rightArrow->animation->addByPrefix("press", "arrow push right", 24, false);
    rightArrow->animation->play("idle");
    rightArrow->antialiasing = ClientPrefs::globalAntialiasing;
    difficultySelectors->add(rightArrow);

    // Members are drawn in the order they are added. The band, background and characters come
    // after the titles and locks, so titles scrolling upwards pass behind them.
    add(yellowBand);
    add(bgSprite);
    add(grpWeekCharacters);

    auto tracksLabel = make<FlxSprite>(FlxG::width * 0.07, bgSprite->y + 425);
    tracksLabel->loadGraphic(Dynamic(Paths::image("Menu_Tracks")));
    tracksLabel->antialiasing = ClientPrefs::globalAntialiasing;
    add(tracksLabel);

    txtTracklist = make<FlxText>(FlxG::width * 0.05, tracksLabel->y + 60, 0, "", 32);
    txtTracklist->set_alignment("center");
    txtTracklist->set_font(Paths::font("grumb.ttf"));
    txtTracklist->set_color(FlxColor(0xFFE55777));
    add(txtTracklist);
    add(scoreText);
    add(txtWeekTitle);

    // The order matters: changeWeek() sets up the difficulty list and index, and
    // changeDifficulty() then loads the picture for them. Both need the sprites and texts made
    // above.
    changeWeek();
    changeDifficulty();

    MusicBeatState::create();
}

void StoryMenuState::closeSubState() {
    // Undoes the pause set in update() when an overlay was opened. changeWeek() with no step then
    // reads the week's score again, which the score reset overlay may have changed.
    persistentUpdate = true;
    changeWeek();
    MusicBeatState::closeSubState();
}

void StoryMenuState::update(double elapsed) {
    // The shown score closes part of the gap each frame. At 1/60 s f is 0.5, so from 0 towards
    // 1000 it shows 500, 750, 875, 937 and so on; frames of 1/30 s or longer jump straight to the
    // target.
    double f = std::clamp(elapsed * 30, 0.0, 1.0);
    lerpScore = static_cast<int>(std::floor(lerpScore + (intendedScore - lerpScore) * f));
    // Rounding down would otherwise stall a rising score just short of the target: at 999 of 1000
    // with f at 0.5, the floor of 999.5 is 999 again.
    if (std::abs(intendedScore - lerpScore) < 10) lerpScore = intendedScore;
    scoreText->set_text("WEEK SCORE:" + std::to_string(lerpScore));

    Ref<Controls> controls = get_controls();
    bool overlayOpened = false;
    if (controls && !movedBack && !selectedWeek) {
        bool upP = controls->get_UI_UP_P();
        bool downP = controls->get_UI_DOWN_P();
        if (upP) {
            changeWeek(-1);
            playSound("scrollMenu");
        }
        if (downP) {
            changeWeek(1);
            playSound("scrollMenu");
        }
        if (FlxG::mouse && FlxG::mouse->wheel != 0) {
            playSound("scrollMenu", 0.4);
            // The sign is turned so that a positive wheel value moves up the list.
            // changeDifficulty() follows because the new week may have another difficulty list.
            changeWeek(-FlxG::mouse->wheel);
            changeDifficulty();
        }
        rightArrow->animation->play(controls->get_UI_RIGHT() ? "press" : "idle");
        leftArrow->animation->play(controls->get_UI_LEFT() ? "press" : "idle");

        // One branch runs per frame. A difficulty step takes precedence, and it also refreshes the
        // picture if the week changed in the same frame; the last branch handles a week change
        // alone.
        if (controls->get_UI_RIGHT_P()) changeDifficulty(1);
        else if (controls->get_UI_LEFT_P()) changeDifficulty(-1);
        else if (upP || downP) changeDifficulty();

        if (FlxG::keys && FlxG::keys->checkStatus(FlxKey::CONTROL, FlxInputState::JUST_PRESSED)) {
            if (Ref<FlxSubState> overlay = MenuTargets::modifiers()) {
                // Stops this screen from updating under the overlay; closeSubState() turns it back
                // on. An overlay that comes back null leaves the menu running.
                persistentUpdate = false;
                openSubState(overlay);
                overlayOpened = true;
            }
        } else if (controls->get_RESET()) {
            // The week is passed as its registry index, since curWeek counts listed weeks only.
            if (Ref<FlxSubState> overlay = MenuTargets::resetScore("", curDifficulty, "", registryIndex(shownWeek()))) {
                persistentUpdate = false;
                openSubState(overlay);
                overlayOpened = true;
            }
        } else if (controls->get_ACCEPT()) {
            selectWeek();
        }
    }

    // An overlay opened this frame takes the keys from here on.
    if (controls && controls->get_BACK() && !movedBack && !selectedWeek && !overlayOpened) {
        playSound("cancelMenu");
        movedBack = true;
        MusicBeatState::switchState(make<MainMenuState>());
    }

    MusicBeatState::update(elapsed);

    // Runs after the base update so that locks take the titles' positions of this frame. A lock is
    // shown only in the lower half of the screen, and an ID without a matching title is ignored.
    grpLocks->forEachT([this](const Ref<FlxSprite>& lock) {
        if (lock->ID < 0 || lock->ID >= grpWeekText->get_length()) return;
        lock->set_y(grpWeekText->memberAt(lock->ID)->y);
        lock->set_visible(lock->y > FlxG::height / 2.0);
    });
}

void StoryMenuState::changeWeek(int change) {
    int count = loadedWeeks->length();
    // Has to return before shownWeek() is used, because it would be null here. The default
    // difficulties are still set so that the list is never left from an earlier screen.
    if (count == 0) {
        difficultySelectors->set_visible(false);
        txtWeekTitle->set_text("");
        bgSprite->set_visible(false);
        CoolUtil::difficulties = newArray<std::string>(CoolUtil::defaultDifficulties->items);
        return;
    }
    curWeek += change;
    // Steps past an end land on the opposite end and do not carry over: with 5 weeks, 4 + 1 gives
    // 0, 3 + 3 also gives 0, and 0 - 1 gives 4.
    if (curWeek >= count) curWeek = 0;
    if (curWeek < 0) curWeek = count - 1;

    Ref<WeekData> week = shownWeek();
    WeekData::setDirectoryFromWeek(week);
    txtWeekTitle->set_text(StringTools::toUpperCase(week->storyName));
    // The width depends on the text just set, so the right-aligned x is computed afterwards,
    // leaving a 10 pixel margin.
    txtWeekTitle->set_x(FlxG::width - (txtWeekTitle->width + 10));

    bool locked = weekIsLocked(week->fileName);
    for (int k = 0; k < grpWeekText->get_length(); ++k) {
        Ref<MenuItem> title = grpWeekText->memberAt(k);
        // Positions are relative to the chosen week: with curWeek 2, title 0 gets -2 and title 2
        // gets 0. Full opacity needs both 0 and an unlocked week.
        title->targetY = k - curWeek;
        title->set_alpha(title->targetY == 0 && !locked ? 1 : 0.6);
    }

    bgSprite->set_visible(true);
    if (week->weekBackground.empty()) bgSprite->set_visible(false);
    else bgSprite->loadGraphic(Dynamic(Paths::image("menubackgrounds/menu_" + week->weekBackground)));

    PlayState::storyWeek = registryIndex(week);
    difficultySelectors->set_visible(!locked);
    // Must precede updateText(), which looks up the score with curDifficulty. The index is found
    // anew by name because the same difficulty can sit at another place in this week's list.
    curDifficulty = applyWeekDifficulties(week, lastDifficultyName);
    updateText();
}

void StoryMenuState::changeDifficulty(int change) {
    int count = CoolUtil::difficulties ? CoolUtil::difficulties->length() : 0;
    if (count == 0) return;
    curDifficulty += change;
    // Wraps at both ends: with 3 difficulties, -1 becomes 2 and 3 becomes 0.
    if (curDifficulty < 0) curDifficulty = count - 1;
    if (curDifficulty >= count) curDifficulty = 0;

    Ref<WeekData> week = shownWeek();
    WeekData::setDirectoryFromWeek(week);
    std::string name = CoolUtil::difficulties->at(curDifficulty);
    Ref<FlxGraphic> image = Paths::image("menudifficulties/" + Paths::formatToSongPath(name));
    // An unchanged picture is left alone, so scrolling between weeks with the same difficulty
    // doesn't replay the drop-in.
    if (sprDifficulty->graphic != image) {
        sprDifficulty->loadGraphic(Dynamic(image));
        sprDifficulty->set_x(leftArrow->x + 60);
        // Uses the width of the picture just loaded. A 200 pixel wide one moves (308 - 200) / 3 =
        // 36 further right, 96 from the left arrow's x.
        sprDifficulty->set_x(sprDifficulty->x + (308 - sprDifficulty->width) / 3);
        sprDifficulty->set_alpha(0);
        sprDifficulty->set_y(leftArrow->y - 15);
        // A tween still running would keep writing y and alpha to the same sprite as the new one.
        if (tweenDifficulty) tweenDifficulty->cancel();
        auto to = make<Anon>();
        to->set("y", leftArrow->y + 15);
        to->set("alpha", 1.0);
        TweenOptions options;
        StoryMenuState* self = this;  // tweens are dropped when the screen goes
        options.onComplete = [self](Ref<FlxTween>) { self->tweenDifficulty = nullptr; };
        tweenDifficulty = FlxTween::tween(Dynamic(sprDifficulty), Dynamic(to), 0.07, options);
    }
    // Stored by name and not by index, so that applyWeekDifficulties() can find it in another
    // week's list.
    lastDifficultyName = name;
    if (week) intendedScore = Highscore::getWeekScore(week->fileName, curDifficulty);
}

void StoryMenuState::updateText() {
    Ref<WeekData> week = shownWeek();
    if (!week) return;
    Array<std::string> characters = week->weekCharacters;
    for (int i = 0; i < grpWeekCharacters->get_length(); ++i) {
        // A week may name fewer characters than there are places; the rest receive null.
        Dynamic name = characters && i < characters->length() ? Dynamic(characters->at(i)) : Dynamic();
        grpWeekCharacters->memberAt(i)->changeCharacter(name);
    }
    std::string list;
    Array<std::string> songs = songNamesOf(week);
    for (const std::string& song : songs->items) list += song + "\n";
    txtTracklist->set_text(StringTools::toUpperCase(list));
    // Centring depends on the width of the new text, so it follows set_text(). The shift then
    // moves the list left by 35% of the screen width.
    txtTracklist->screenCenter(FlxAxes::X);
    txtTracklist->set_x(txtTracklist->x - FlxG::width * 0.35);
    intendedScore = Highscore::getWeekScore(week->fileName, curDifficulty);
}

void StoryMenuState::selectWeek() {
    Ref<WeekData> week = shownWeek();
    if (!week) return;
    // Locked weeks can be scrolled to, so the refusal happens here.
    if (weekIsLocked(week->fileName)) {
        playSound("cancelMenu");
        return;
    }
    Array<std::string> playlist = songNamesOf(week);
    if (playlist->empty()) {
        TRACE("Week ", week->fileName, " has no songs");
        playSound("cancelMenu");
        MenuNotice::show(*this, "This week has no songs");
        return;
    }
    // The first chart is loaded before anything is committed, so a missing one leaves the menu as it was.
    std::string suffix = CoolUtil::getDifficultyFilePath(curDifficulty);
    std::string firstSong = StringTools::toLowerCase(playlist->at(0));
    // Difficulty is part of the file name, while the folder is the plain song name. A null result
    // ends the choice before any PlayState field is written.
    Dynamic chart = MenuNotice::loadChart(this, firstSong + suffix, firstSong);
    if (chart.isNull()) return;

    if (!stopspamming) {
        playSound("confirmMenu");
        if (Ref<MenuItem> title = curWeek < grpWeekText->get_length() ? grpWeekText->memberAt(curWeek) : nullptr)
            title->startFlashing();
        if (grpWeekCharacters->get_length() > 1) {
            Ref<MenuCharacter> middle = grpWeekCharacters->memberAt(1);
            // The middle character cheers only if one is shown and it has that animation.
            if (!middle->character.empty() && middle->hasConfirmAnimation) middle->animation->play("confirm");
        }
        stopspamming = true;
    }
    // songNamesOf() built this array for the call, so changes made to the playlist don't reach the
    // week's own song entries.
    PlayState::storyPlaylist = playlist;
    PlayState::isStoryMode = true;
    // From here update() ignores menu input, including BACK, during the second before the switch.
    selectedWeek = true;
    PlayState::storyDifficulty = curDifficulty;
    PlayState::SONG = chart;
    PlayState::campaignScore = 0;
    PlayState::campaignMisses = 0;
    // The callback captures nothing, so it doesn't depend on this screen's members. Freeplay
    // vocals are destroyed after the switch has been requested.
    make<FlxTimer>()->start(1.0, [](Ref<FlxTimer>) {
        LoadingState::loadAndSwitchState(make<PlayState>(), true);
        FreeplayState::destroyFreeplayVocals();
    });
}

REFLECT_CLASS(StoryMenuState, MusicBeatState, "StoryMenuState") {
    c.field("scoreText", &StoryMenuState::scoreText);
    c.field("curDifficulty", &StoryMenuState::curDifficulty);
    c.field("txtWeekTitle", &StoryMenuState::txtWeekTitle);
    c.field("bgSprite", &StoryMenuState::bgSprite);
    c.field("txtTracklist", &StoryMenuState::txtTracklist);
    c.field("grpWeekText", &StoryMenuState::grpWeekText);
    c.field("grpWeekCharacters", &StoryMenuState::grpWeekCharacters);
    c.field("grpLocks", &StoryMenuState::grpLocks);
    c.field("difficultySelectors", &StoryMenuState::difficultySelectors);
    c.field("sprDifficulty", &StoryMenuState::sprDifficulty);
    c.field("leftArrow", &StoryMenuState::leftArrow);
    c.field("rightArrow", &StoryMenuState::rightArrow);
    c.field("loadedWeeks", &StoryMenuState::loadedWeeks);
    c.field("movedBack", &StoryMenuState::movedBack);
    c.field("selectedWeek", &StoryMenuState::selectedWeek);
    c.field("stopspamming", &StoryMenuState::stopspamming);
    c.field("tweenDifficulty", &StoryMenuState::tweenDifficulty);
    c.field("lerpScore", &StoryMenuState::lerpScore);
    c.field("intendedScore", &StoryMenuState::intendedScore);
    c.staticField("curWeek", &StoryMenuState::curWeek);
    c.staticField("lastDifficultyName", &StoryMenuState::lastDifficultyName);
    c.staticField("weekCompleted", &StoryMenuState::weekCompleted);
    // A member function pointer carries no default arguments, so the 0 for a call without a step
    // is given again here and on the next line.
    c.method("changeWeek", &StoryMenuState::changeWeek, {0});
    c.method("changeDifficulty", &StoryMenuState::changeDifficulty, {0});
    c.method("selectWeek", &StoryMenuState::selectWeek);
    c.method("updateText", &StoryMenuState::updateText);
    c.method("weekIsLocked", &StoryMenuState::weekIsLocked);
}
