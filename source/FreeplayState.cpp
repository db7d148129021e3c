/*
 * Runs the song menu: create gathers a row for each song of the unlocked weeks, and update turns
 * input into selection changes, previews and song starts. songs, grpSongs and iconArray run in
 * parallel, so one index serves all three. changeSelection makes the row's mod folder, week and
 * difficulty list current in global state, and changeDiff then settles the difficulty within that
 * list, so a move is followed by changeDiff. curSelected and lastDifficultyName are static and
 * bring the player back to the same place on the next visit.
 */
#include "FreeplayState.h"

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "Controls.h"
#include "CoolUtil.h"
#include "Discord.h"
#include "HealthIcon.h"
#include "Highscore.h"
#include "ListMenu.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "MenuNotice.h"
#include "MenuTargets.h"
#include "Paths.h"
#include "PlayState.h"
#include "StoryMenuState.h"
#include "StringTools.h"
#include "WeekData.h"
#include "editors/ChartingState.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxSubState.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "openfl/display/BitmapData.h"

#include <algorithm>
#include <cmath>

// ---- SongMetadata ----

SongMetadata::SongMetadata(const std::string& song, int weekNum, const std::string& character, int rowColor)
    : songName(song), week(weekNum), songCharacter(character), color(rowColor), folder(Paths::currentModDirectory) {}

REFLECT_CLASS(SongMetadata, Object, "SongMetadata") {
    c.field("songName", &SongMetadata::songName);
    c.field("week", &SongMetadata::week);
    c.field("songCharacter", &SongMetadata::songCharacter);
    c.field("color", &SongMetadata::color);
    c.field("folder", &SongMetadata::folder);
    // The default colour is 146, 113, 253, the same as in rowColor.
    c.ctor<std::string, int, std::string, int>({"", 0, "", static_cast<int>(0xFF9271FDu)});
}

// ---- FreeplayState ----

int FreeplayState::curSelected = 0;
// Empty until create first fills it. The name is kept rather than an index, because the same
// difficulty can sit at different places in different weeks' lists.
std::string FreeplayState::lastDifficultyName = "";
// Static because the preview's voices can outlive this screen; destroyFreeplayVocals ends them.
Ref<FlxSound> FreeplayState::vocals;

namespace {
void playSound(const char* name, double volume = 1) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound(name), volume);
}

// A colour triple of a week's song entry as ARGB; absent or short: the default.
int rowColor(const Dynamic& triple) {
    // The default stays in force unless all three parts are present. Parts are clamped, so 300,
    // -5, 16 becomes 255, 0, 16 and the result 0xFFFF0010.
    int rgb[3] = {146, 113, 253};
    if (triple.isArray() && triple.length() >= 3)
        for (int i = 0; i < 3; ++i) rgb[i] = std::clamp(triple.at(i).asInt(), 0, 255);
    // Summed unsigned, since an opaque alpha does not fit a positive int; the cast at the end
    // makes the value negative but keeps its bits.
    uint32_t argb = 0xFF000000u + static_cast<uint32_t>(rgb[0]) * 65536u + static_cast<uint32_t>(rgb[1]) * 256u +
                    static_cast<uint32_t>(rgb[2]);
    return static_cast<int>(argb);
}

// The images the last list loaded, for decodeImagesAhead.
std::vector<Paths::ImageFile>& lastImages() {
    // Outlives the screen, so the list recorded by one visit is there before the next one begins.
    static std::vector<Paths::ImageFile> images;
    return images;
}

const char* const kHelp =
    "Press SPACE to listen to the Song / Press CTRL to open the Gameplay Changers Menu / Press RESET to Reset your "
    "Score and Accuracy.";
}  // namespace

FreeplayState::FreeplayState() {
    // Made here so that addSong works before create has run.
    songs = newArray<Ref<SongMetadata>>();
    iconArray = newArray<Ref<HealthIcon>>();
}
FreeplayState::~FreeplayState() = default;

void FreeplayState::destroyFreeplayVocals() {
    // May be called at any time: without a preview it does nothing, and afterwards the pointer is
    // null again.
    if (vocals) {
        vocals->stop();
        vocals->destroy();
    }
    vocals = nullptr;
}

bool FreeplayState::weekIsLocked(const std::string& name) {
    return StoryMenuState::isWeekLocked(name, StoryMenuState::weekCompleted);
}

void FreeplayState::addSong(const std::string& songName, int weekNum, const std::string& songCharacter, int color) {
    // The row also takes the mod directory current at this moment, so the caller must set that
    // first.
    songs->push(make<SongMetadata>(songName, weekNum, songCharacter, color));
}

// Splits a week's comma list. " Easy, Hard,, Insane " gives Easy, Hard, Insane: later blank
// entries are dropped. Blank text or an empty first entry gives null, which tells the caller to
// keep the default list.
Array<std::string> FreeplayState::weekDifficulties(const std::string& text) {
    std::string s = StringTools::trim(text);
    if (s.empty()) return nullptr;
    Array<std::string> parts = StringTools::split(s, ",");
    auto list = newArray<std::string>();
    for (int i = 0; i < parts->length(); ++i) {
        std::string entry = i == 0 ? parts->at(i) : StringTools::trim(parts->at(i));
        if (i > 0 && entry.empty()) continue;
        list->push(entry);
    }
    if (list->length() > 0 && !list->at(0).empty()) return list;
    return nullptr;
}

std::string FreeplayState::ratingText(double rating) {
    // Splits at the point and pads the fraction to two digits, so the text keeps its form while
    // the number runs: "98.5" becomes "98.50" and "98" becomes "98.00".
    Array<std::string> parts = StringTools::split(formatFloat(Highscore::floorDecimal(rating * 100, 2)), ".");
    if (parts->length() < 2) parts->push("");
    std::string& fraction = parts->items[1];
    while (fraction.size() < 2) fraction += "0";
    return parts->at(0) + "." + fraction;
}

void FreeplayState::decodeImagesAhead() { Paths::decodeAhead(lastImages()); }

void FreeplayState::create() {
    // Declared ahead of the first image request; what it gathers is kept at the end of create.
    Paths::ImageRecorder images;
    persistentUpdate = true;
    PlayState::isStoryMode = false;
    WeekData::reloadWeekFiles(false);
    DiscordClient::changePresence("In the Menus");

    for (int i = 0; i < WeekData::weeksList->length(); ++i) {
        const std::string& name = WeekData::weeksList->at(i);
        // Skipped weeks still use up an index, because `i` is stored as the row's week. With week
        // 1 locked, the rows carry weeks 0 and 2.
        if (weekIsLocked(name)) continue;
        Ref<WeekData> week = WeekData::weeksLoaded->get(name);
        if (!week) continue;
        // Must come before addSong, whose rows remember the directory set here.
        WeekData::setDirectoryFromWeek(week);
        if (!week->songs) continue;
        for (const Dynamic& song : week->songs->items) {
            if (!song.isArray()) continue;
            // A song entry holds the name, the icon's character and the colour triple, in that
            // order.
            addSong(song.at(0).asString(), i, song.at(1).asString(), rowColor(song.at(2)));
        }
    }
    WeekData::loadTheFirstEnabledMod();
    // Added after the mod directory was set anew, so it does not inherit the last week's folder.
    // This row also means the list is not empty when create indexes it below.
    addSong("Who's the Best", 0, "bf-grumb", static_cast<int>(0xFF00AAFFu));

    bg = make<FlxSprite>();
    bg->loadGraphic(Dynamic(Paths::image("menuDesat")));
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);
    bg->screenCenter();

    grpSongs = make<FlxTypedGroup<Alphabet>>();
    add(grpSongs);
    for (int i = 0; i < songs->length(); ++i) {
        const Ref<SongMetadata>& row = songs->items[static_cast<size_t>(i)];
        auto text = make<Alphabet>(90, 320, row->songName, true);
        text->isMenuItem = true;
        text->targetY = i - curSelected;
        grpSongs->add(text);
        double width = text->get_width();
        // Long titles are squeezed to 980 pixels: a width of 1225 gets the scale 0.8.
        if (width > 980) text->set_scaleX(980 / width);
        // Places the row at once; otherwise it would glide in from its starting point.
        text->snapToPosition();

        // The icon is looked up in the folder of the row's own mod.
        Paths::currentModDirectory = row->folder;
        auto icon = make<HealthIcon>(row->songCharacter);
        icon->sprTracker = text;
        // Pushed once per row to keep the index equal to the row's; changeSelection relies on it.
        iconArray->push(icon);
        add(icon);
    }
    WeekData::setDirectoryFromWeek();

    scoreText = make<FlxText>(FlxG::width * 0.7, 5, 0, "", 32);
    scoreText->setFormat(Paths::font("grumb.ttf"), 32, FlxColor::WHITE, "right");
    scoreBG = make<FlxSprite>(scoreText->x - 6, 0);
    // One pixel wide on purpose: positionHighscore stretches it through its scale to fit the text.
    scoreBG->makeGraphic(1, 66, FlxColor(0xFF000000));
    scoreBG->set_alpha(0.6);
    add(scoreBG);
    diffText = make<FlxText>(scoreText->x, scoreText->y + 36, 0, "", 24);
    diffText->set_font(scoreText->font);
    add(diffText);
    add(scoreText);

    // The index survives from the last visit, while the list may have become shorter.
    if (curSelected >= songs->length()) curSelected = 0;
    // The colour is set directly and recorded as the target, so the first changeSelection has no
    // difference to fade.
    bg->set_color(FlxColor(static_cast<uint32_t>(songs->at(curSelected)->color)));
    intendedColor = static_cast<int>(bg->color.value);

    if (lastDifficultyName.empty()) lastDifficultyName = CoolUtil::defaultDifficulty;
    curDifficulty = static_cast<int>(
        std::round(std::max(0, CoolUtil::defaultDifficulties->indexOf(lastDifficultyName))));

    // In this order: changeSelection builds the difficulty list that changeDiff indexes.
    changeSelection();
    changeDiff();

    auto strip = make<FlxSprite>(0, FlxG::height - 26);
    strip->makeGraphic(FlxG::width, 26, FlxColor(0xFF000000));
    strip->set_alpha(0.6);
    add(strip);
    auto help = make<FlxText>(strip->x, strip->y + 4, FlxG::width, kHelp, 16);
    help->setFormat(Paths::font("grumb.ttf"), 16, FlxColor::WHITE, "right");
    help->scrollFactor->set(0, 0);
    add(help);

    MusicBeatState::create();
    // Replaces the previous visit's list. This comes at the end, when create has requested its
    // images.
    lastImages() = std::move(images.images);
    openfl::BitmapData::dropDecodedAhead();
}

void FreeplayState::closeSubState() {
    // Rereads the score, which the overlay may have reset, without a sound. Updates were switched
    // off when the overlay opened and resume here.
    changeSelection(0, false);
    persistentUpdate = true;
    MusicBeatState::closeSubState();
}

void FreeplayState::changeSelection(int change, bool withSound) {
    if (withSound) playSound("scrollMenu", 0.4);
    int count = songs->length();
    if (count == 0) return;
    // Overshooting goes to the opposite end, whatever the distance. With 10 rows, 8 + 3 gives 0
    // and 1 - 3 gives 9. A change of 0 only refreshes.
    curSelected += change;
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;

    const Ref<SongMetadata>& row = songs->items[static_cast<size_t>(curSelected)];
    if (row->color != intendedColor && bg) {
        // The old fade is stopped first, or two tweens would write the background's colour at the
        // same time.
        if (colorTween) colorTween->cancel();
        intendedColor = row->color;
        TweenOptions options;
        FreeplayState* self = this;  // tweens are dropped when the screen goes
        options.onComplete = [self](Ref<FlxTween>) { self->colorTween = nullptr; };
        colorTween = FlxTween::color(Dynamic(bg), 1, bg->color, FlxColor(static_cast<uint32_t>(intendedColor)),
                                     options);
    }

    // Read with the index from before the difficulty is matched again below; the changeDiff that
    // follows a move reads both values anew.
    intendedScore = Highscore::getScore(row->songName, curDifficulty);
    intendedRating = Highscore::getRating(row->songName, curDifficulty);

    for (const Ref<HealthIcon>& icon : iconArray->items) icon->set_alpha(0.6);
    if (curSelected < iconArray->length()) iconArray->at(curSelected)->set_alpha(1);
    if (grpSongs) {
        for (int k = 0; k < grpSongs->get_length(); ++k) {
            Ref<Alphabet> text = grpSongs->memberAt(k);
            // Distance from the selected row: 0 is the selection, negative rows lie above it.
            text->targetY = k - curSelected;
            text->set_alpha(text->targetY == 0 ? 1 : 0.6);
        }
    }

    // startSong relies on the folder set here, as it does not set one itself.
    Paths::currentModDirectory = row->folder;
    PlayState::storyWeek = row->week;

    // A copy of the defaults; a week with its own list replaces it entirely.
    CoolUtil::difficulties = newArray<std::string>(CoolUtil::defaultDifficulties->items);
    if (Ref<WeekData> week = WeekData::getCurrentWeek())
        if (Array<std::string> list = weekDifficulties(week->difficulties)) CoolUtil::difficulties = list;

    curDifficulty = 0;
    if (CoolUtil::difficulties->contains(CoolUtil::defaultDifficulty))
        curDifficulty = std::max(0, CoolUtil::defaultDifficulties->indexOf(CoolUtil::defaultDifficulty));
    // The last chosen name wins if this list has it: Hard at index 2 of Easy, Normal, Hard becomes
    // index 0 in a list of Hard alone.
    if (int i = CoolUtil::difficulties->indexOf(lastDifficultyName); i >= 0) curDifficulty = i;
}

void FreeplayState::changeDiff(int change) {
    int count = CoolUtil::difficulties ? CoolUtil::difficulties->length() : 0;
    if (count == 0) return;
    curDifficulty += change;
    // Wraps at both ends: with three difficulties, 2 + 1 gives 0. A change of 0 refreshes the
    // name, scores and text for the current row.
    if (curDifficulty < 0) curDifficulty = count - 1;
    if (curDifficulty >= count) curDifficulty = 0;
    lastDifficultyName = CoolUtil::difficulties->at(curDifficulty);
    if (curSelected >= 0 && curSelected < songs->length()) {
        const std::string& song = songs->at(curSelected)->songName;
        intendedScore = Highscore::getScore(song, curDifficulty);
        intendedRating = Highscore::getRating(song, curDifficulty);
    }
    PlayState::storyDifficulty = curDifficulty;
    diffText->set_text("< " + CoolUtil::difficultyString() + " >");
    // Runs after the text is set, because the label is centred by its new width.
    positionHighscore();
}

// Right-aligns the score and fits the box to it. On a 1280 wide screen a 400 wide text goes to x
// 874 and the box is scaled to 412. A sprite scales about its centre, so the box is placed at 1280
// - 206 = 1074. Its width still reads 1, and a 100 wide difficulty label ends up at 1074 - 50 =
// 1024.
void FreeplayState::positionHighscore() {
    scoreText->set_x(FlxG::width - scoreText->width - 6);
    scoreBG->scale->x = FlxG::width - scoreText->x + 6;
    scoreBG->set_x(FlxG::width - scoreBG->scale->x / 2);
    diffText->set_x(std::trunc(scoreBG->x + scoreBG->width / 2));
    diffText->set_x(diffText->x - diffText->width / 2);
}

void FreeplayState::update(double elapsed) {
    // Raises quiet music by 0.5 a second, so from silence it takes about 1.4 seconds to reach 0.7.
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic(); m && m->volume < 0.7)
        m->set_volume(m->volume + 0.5 * FlxG::elapsed);

    // Closes part of the gap each frame: at 60 frames a second 0.4 for the score and 0.2 for the
    // rating. The clamp makes a long frame land on the target instead of passing it.
    lerpScore = static_cast<int>(
        std::floor(lerpScore + (intendedScore - lerpScore) * std::clamp(elapsed * 24, 0.0, 1.0)));
    lerpRating = lerpRating + (intendedRating - lerpRating) * std::clamp(elapsed * 12, 0.0, 1.0);
    // Needed for arrival: the floor can stall the count just below the target, as a gap of 2 adds
    // 0.8, which is cut to 0.
    if (std::abs(lerpScore - intendedScore) <= 10) lerpScore = intendedScore;
    if (std::abs(lerpRating - intendedRating) <= 0.01) lerpRating = intendedRating;
    scoreText->set_text("PERSONAL BEST: " + std::to_string(lerpScore) + " (" + ratingText(lerpRating) + "%)");
    positionHighscore();

    Ref<Controls> controls = get_controls();
    // Once leaving_ is set, input is ignored, so a second key cannot start another screen change.
    if (controls && !leaving_) {
        bool upP = controls->get_UI_UP_P();
        bool downP = controls->get_UI_DOWN_P();
        bool accepted = controls->get_ACCEPT();
        bool space = FlxG::keys && FlxG::keys->checkStatus(FlxKey::SPACE, FlxInputState::JUST_PRESSED);
        bool ctrl = FlxG::keys && FlxG::keys->checkStatus(FlxKey::CONTROL, FlxInputState::JUST_PRESSED);
        bool shift = FlxG::keys && FlxG::keys->checkStatus(FlxKey::SHIFT, FlxInputState::PRESSED);
        int stepSize = shift ? 3 : 1;

        if (songs->length() > 1) {
            if (upP) {
                changeSelection(-stepSize);
                holdTime = 0;
            }
            if (downP) {
                changeSelection(stepSize);
                holdTime = 0;
            }
            bool upHeld = controls->get_UI_UP();
            if (controls->get_UI_DOWN() || upHeld) {
                // heldRows says how many rows are due for the time held, 0 meaning none yet. With
                // both directions held, up wins.
                if (int rows = listmenu::heldRows(holdTime, elapsed)) {
                    changeSelection(rows * (upHeld ? -stepSize : stepSize));
                    changeDiff();
                }
            }
            if (FlxG::mouse && FlxG::mouse->wheel != 0) {
                playSound("scrollMenu", 0.2);
                // Wheel up moves towards the start of the list. A wheel of -2 with Shift held
                // moves 6 rows down. The softer sound above stands in for the usual one.
                changeSelection(-stepSize * FlxG::mouse->wheel, false);
                changeDiff();
            }
        }

        // A plain up or down press ends here too, since the new row may have brought a different
        // difficulty list.
        if (controls->get_UI_LEFT_P()) changeDiff(-1);
        else if (controls->get_UI_RIGHT_P()) changeDiff(1);
        else if (upP || downP) changeDiff();

        // One action per frame, with Back first in line.
        if (controls->get_BACK()) {
            persistentUpdate = false;
            if (colorTween) colorTween->cancel();
            playSound("cancelMenu");
            leaving_ = true;
            MusicBeatState::switchState(make<MainMenuState>());
        } else if (ctrl) {
            if (Ref<FlxSubState> overlay = MenuTargets::modifiers()) {
                // Updates stop only if there really is an overlay to open; closeSubState turns
                // them on again.
                persistentUpdate = false;
                openSubState(overlay);
            }
        } else if (space) {
            preview();
        } else if (accepted) {
            // With Shift held, the song opens in the chart editor instead of being played.
            startSong(shift);
        } else if (controls->get_RESET()) {
            const Ref<SongMetadata>& row = songs->at(curSelected);
            if (Ref<FlxSubState> overlay = MenuTargets::resetScore(row->songName, curDifficulty, row->songCharacter)) {
                persistentUpdate = false;
                openSubState(overlay);
                playSound("scrollMenu");
            }
        }
    }
    MusicBeatState::update(elapsed);
}

void FreeplayState::preview() {
    // The row already playing is not restarted.
    if (instPlaying == curSelected) return;
    const Ref<SongMetadata>& row = songs->at(curSelected);
    Paths::currentModDirectory = row->folder;
    std::string song = StringTools::toLowerCase(row->songName);
    Dynamic chart = MenuNotice::loadChart(this, Highscore::formatSong(song, curDifficulty), song);
    // Without a chart nothing has been stopped yet, so the current music goes on.
    if (chart.isNull()) return;

    destroyFreeplayVocals();
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->set_volume(0);
    PlayState::SONG = chart;
    std::string name = chart.get("song").asString();
    // Made even for a song without voices, so the calls below have a sound to work on.
    vocals = make<FlxSound>();
    if (chart.get("needsVoices").asBool()) vocals->loadEmbedded(Dynamic(Paths::voices(name)));
    if (!FlxG::sound) return;
    FlxG::sound->list->add(vocals);
    FlxG::sound->playMusic(Dynamic(Paths::inst(name)), 0.7);
    // Started straight after the instrumental, so that the two run together.
    vocals->play();
    // Flixel keeps persistent sounds across a state change, so they must be ended explicitly, as
    // startSong does.
    vocals->persist = true;
    vocals->set_looped(true);
    vocals->set_volume(0.7);
    // Recorded only on success, so a preview that failed can be tried again.
    instPlaying = curSelected;
}

void FreeplayState::startSong(bool inEditor) {
    const Ref<SongMetadata>& row = songs->at(curSelected);
    std::string name = Paths::formatToSongPath(row->songName);
    std::string chartName = Highscore::formatSong(name, curDifficulty);
    TRACE(chartName);
    Dynamic chart = MenuNotice::loadChart(this, chartName, name);
    // The chart is loaded before any state changes, so a failure leaves the menu usable.
    if (chart.isNull()) return;

    persistentUpdate = false;
    leaving_ = true;
    PlayState::SONG = chart;
    PlayState::isStoryMode = false;
    PlayState::storyDifficulty = curDifficulty;
    Dynamic week = WeekData::getWeekFileName();
    // The week's name can be null and is used only for the log.
    TRACE("CURRENT WEEK: " + (week.isNull() ? std::string("null") : week.asString()));
    if (colorTween) colorTween->cancel();
    if (inEditor) LoadingState::loadAndSwitchState(make<ChartingState>());
    else LoadingState::loadAndSwitchState(make<PlayState>());
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->set_volume(0);
    // The preview's voices would otherwise play on into the next screen.
    destroyFreeplayVocals();
}

// Fields are written directly. After setting curSelected through reflection, changeSelection with
// 0 and then changeDiff bring the rows, the colour and the scores in line.
REFLECT_CLASS(FreeplayState, MusicBeatState, "FreeplayState") {
    c.field("songs", &FreeplayState::songs);
    c.field("curDifficulty", &FreeplayState::curDifficulty);
    c.field("scoreBG", &FreeplayState::scoreBG);
    c.field("scoreText", &FreeplayState::scoreText);
    c.field("diffText", &FreeplayState::diffText);
    c.field("lerpScore", &FreeplayState::lerpScore);
    c.field("lerpRating", &FreeplayState::lerpRating);
    c.field("intendedScore", &FreeplayState::intendedScore);
    c.field("intendedRating", &FreeplayState::intendedRating);
    c.field("grpSongs", &FreeplayState::grpSongs);
    c.field("iconArray", &FreeplayState::iconArray);
    c.field("bg", &FreeplayState::bg);
    c.field("intendedColor", &FreeplayState::intendedColor);
    c.field("colorTween", &FreeplayState::colorTween);
    c.field("instPlaying", &FreeplayState::instPlaying);
    c.field("holdTime", &FreeplayState::holdTime);
    c.staticField("curSelected", &FreeplayState::curSelected);
    c.staticField("lastDifficultyName", &FreeplayState::lastDifficultyName);
    c.staticField("vocals", &FreeplayState::vocals);
    c.staticMethod("destroyFreeplayVocals", &FreeplayState::destroyFreeplayVocals);
    c.method("addSong", &FreeplayState::addSong);
    c.method("weekIsLocked", &FreeplayState::weekIsLocked);
    c.method("changeSelection", &FreeplayState::changeSelection, {0, true});
    c.method("changeDiff", &FreeplayState::changeDiff, {0});
    c.method("positionHighscore", &FreeplayState::positionHighscore);
}
