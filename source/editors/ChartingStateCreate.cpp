// The editor screen as it opens, the song's two tracks, reloading the chart,
// and the two character icons over the grid.
#include "editors/ChartingState.h"

#include "AttachedSprite.h"
#include "Character.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "Discord.h"
#include "HealthIcon.h"
#include "Note.h"
#include "Paths.h"
#include "PlaySession.h"
#include "Song.h"
#include "StringTools.h"
#include "StrumNote.h"
#include "editors/AttachedFlxText.h"
#include "editors/ChartWaveform.h"
#include "editors/ChartingRules.h"
#include "editors/EditorNotice.h"

#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxSave.h"
#include "haxe/Json.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

using chartrules::rows;

namespace {

// Brings up the editor around one chart and replaces that chart on request. create settles which
// chart to edit, makes sure its lists and a trailing empty section exist, loads the audio, and
// then adds sprites and tabs in drawing order. loadSong handles the voices and has generateSong
// start the instrumental, then pauses both at the current section; silentSong_ records that there
// is no track to follow. loadJson puts a new chart in PlaySession::SONG and resets the state, so
// the next create picks it up. updateHeads matches the two icons to the shown section.
Dynamic defaultChart() {
    auto song = newAnon();
    song->set("song", "Test");
    // Holds no sections yet; create calls addSection right after assigning this chart to _song,
    // and that order matters because the section goes into _song.
    song->set("notes", newDynArray());
    song->set("events", newDynArray());
    song->set("bpm", 150.0);
    song->set("needsVoices", true);
    song->set("arrowSkin", "");
    song->set("splashSkin", "noteSplashes");
    song->set("player1", "bf");
    song->set("player2", "dad");
    song->set("gfVersion", "gf");
    song->set("speed", 1.0);
    song->set("stage", "stage");
    song->set("validScore", false);
    return Dynamic(song);
}

}  // namespace

void ChartingState::create() {
    if (!PlaySession::SONG.isNull()) {
        _song = PlaySession::SONG;
    } else {
        // A copy, so that later changes to the current list leave the defaults as they are.
        CoolUtil::difficulties = CoolUtil::defaultDifficulties ? CoolUtil::defaultDifficulties->copy()
                                                               : newArray<std::string>();
        _song = defaultChart();
        addSection();
        PlaySession::SONG = _song;
    }
    // Charts the editor reads as lists.
    if (!_song.get("notes").asArray()) chartrules::put(_song, "notes", newDynArray());
    if (!_song.get("events").asArray()) chartrules::put(_song, "events", newDynArray());

    std::string details = _song.get("song").asString();
    DiscordClient::changePresence("Chart Editor", StringTools::replace(details, "-", " "));

    Dynamic data = FlxG::save ? FlxG::save->data : Dynamic();
    // Read straight from the save because the grid is first built long before addChartingUI fills
    // in missing options. An absent key counts as false.
    vortex = data.get("chart_vortex").asBool();
    ignoreWarnings = data.get("ignoreWarnings").asBool();

    auto bg = make<FlxSprite>(0, 0, Dynamic(Paths::image("menuDesat")));
    bg->set_color(FlxColor(0xFF222222u));
    bg->scrollFactor->set(0, 0);
    add(bg);

    gridLayer = make<FlxTypedGroup<FlxSprite>>();
    add(gridLayer);

    auto wave = make<ChartWaveform>(GRID_SIZE, 0);
    wave->resetCanvas(FlxG::width, FlxG::height);
    waveformSprite = wave;
    add(waveformSprite);

    auto eventIcon = make<FlxSprite>(-GRID_SIZE - 5, -90, Dynamic(Paths::image("eventArrow")));
    leftIcon = make<HealthIcon>("bf", false);
    rightIcon = make<HealthIcon>("dad", false);
    eventIcon->scrollFactor->set(1, 1);
    leftIcon->scrollFactor->set(1, 1);
    rightIcon->scrollFactor->set(1, 1);
    eventIcon->setGraphicSize(30, 30);
    eventIcon->updateHitbox();
    // A width of 0 keeps the proportions while scaling to 45 pixels high. setGraphicSize changes
    // only the scale, so updateHitbox has to follow before the icons are positioned.
    leftIcon->setGraphicSize(0, 45);
    rightIcon->setGraphicSize(0, 45);
    leftIcon->updateHitbox();
    rightIcon->updateHitbox();
    add(eventIcon);
    add(leftIcon);
    add(rightIcon);
    leftIcon->setPosition(GRID_SIZE + 10, -100);
    rightIcon->setPosition(GRID_SIZE * 5.2, -100);

    // These groups exist before loadSong and the first grid build, but are added near the end of
    // create, which draws them above the strum line and the tab box.
    curRenderedSustains = make<FlxTypedGroup<FlxSprite>>();
    curRenderedNotes = make<FlxTypedGroup<Note>>();
    curRenderedNoteType = make<FlxTypedGroup<AttachedFlxText>>();
    nextRenderedSustains = make<FlxTypedGroup<FlxSprite>>();
    nextRenderedNotes = make<FlxTypedGroup<Note>>();

    int sections = _song.get("notes").length();
    // curSec outlives a single screen, so it may point past the end of a shorter chart: 12 with 5
    // sections becomes 4. With no sections it becomes -1, which is raised to 0 once addSection has
    // run.
    if (curSec >= sections) curSec = sections - 1;

    if (FlxG::mouse) FlxG::mouse->set_visible(true);

    tempBpm = _song.get("bpm").asFloat();

    // One trailing empty section to write into, unless the chart already ends with one.
    Dynamic last = _song.get("notes").at(sections - 1);
    // A last section whose sectionNotes is not a list does not count as empty, so it gets a new
    // section after it. Testing the count first covers a chart with no sections.
    bool lastEmpty = sections > 0 && last.isAnon() && rows(last.get("sectionNotes")) &&
                     rows(last.get("sectionNotes"))->length() == 0;
    if (!lastEmpty) addSection();
    if (curSec < 0) curSec = 0;

    currentSongName = Paths::formatToSongPath(_song.get("song").asString());
    // Older charts store note types as indices; the table must be known before
    // the first grid build turns them into names.
    addNoteTypes();
    // Needs currentSongName, by which both tracks are looked up. It also has to come before
    // addChartingUI, whose steppers show the volumes of the loaded tracks.
    loadSong();
    reloadGridLayer();
    Conductor::changeBPM(_song.get("bpm").asFloat());
    Conductor::mapBPMChanges(_song);

    bpmTxt = make<FlxText>(1000, 50, 0, "", 16);
    bpmTxt->scrollFactor->set(0, 0);
    add(bpmTxt);

    strumLine = make<FlxSprite>(0, 50);
    strumLine->makeGraphic(toInt(GRID_SIZE * 9), 4);
    add(strumLine);

    quant = make<AttachedSprite>("chart_quant", "chart_quant");
    quant->animation->addByPrefix("q", "chart_quant", 0, false);
    quant->animation->play("q", true, false, 0);
    quant->sprTracker = strumLine;
    quant->xAdd = -32;
    quant->yAdd = 8;
    add(quant);

    strumLineNotes = make<FlxTypedGroup<StrumNote>>();
    for (int i = 0; i < 8; ++i) {
        // Columns start one cell in, and the lanes repeat after four: i = 5 sits at GRID_SIZE * 6
        // with lane 1.
        auto note = make<StrumNote>(GRID_SIZE * (i + 1), strumLine->y, i % 4, 0);
        note->setGraphicSize(GRID_SIZE, GRID_SIZE);
        note->updateHitbox();
        note->playAnim("static", true);
        note->scrollFactor->set(1, 1);
        strumLineNotes->add(note);
    }
    add(strumLineNotes);

    camPos = make<FlxObject>(0, 0, 1, 1);
    camPos->setPosition(strumLine->x + CAM_OFFSET, strumLine->y);

    dummyArrow = make<FlxSprite>();
    dummyArrow->makeGraphic(GRID_SIZE, GRID_SIZE);
    add(dummyArrow);

    UI_box = make<FlxUITabMenu>(
        nullptr,
        std::vector<FlxUITabMenu::Tab>{
            {"Song", "Song"}, {"Section", "Section"}, {"Note", "Note"}, {"Events", "Events"}, {"Charting", "Charting"}},
        true);
    UI_box->resize(300, 400);
    UI_box->set_x(640 + GRID_SIZE / 2.0);
    UI_box->set_y(25);
    UI_box->scrollFactor->set(0, 0);

    text = HELP_TEXT;
    // Splits text and places the lines under UI_box, so text must be set and the box resized and
    // positioned first.
    addHelpLines();

    add(UI_box);

    addSongUI();
    addSectionUI();
    addNoteUI();
    addEventsUI();
    addChartingUI();
    updateHeads();
    updateWaveform();

    add(curRenderedSustains);
    add(curRenderedNotes);
    add(curRenderedNoteType);
    add(nextRenderedSustains);
    add(nextRenderedNotes);

    // Compared before lastSong is overwritten, or a change could never be noticed. Reopening the
    // same song skips this call and keeps the clamped curSec.
    if (lastSong != currentSongName) changeSection();
    lastSong = currentSongName;

    zoomTxt = make<FlxText>(10, 10, 0, "Zoom: 1 / 1", 16);
    zoomTxt->scrollFactor->set(0, 0);
    add(zoomTxt);

    updateGrid();
    MusicBeatState::create();
}

void ChartingState::addHelpLines() {
    helpLines_ = make<FlxTypedGroup<FlxText>>();
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        // Blank lines are kept as entries of their own, so "A\n\nB" gives three lines. Text
        // without a line break gives one.
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    std::string font = Paths::font("grumb.ttf");
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines sit 12 pixels apart, starting 8 below the box. With the box at y 25 and 400 high,
        // that is 433, 445, 457 and so on.
        auto t = make<FlxText>(UI_box->x, UI_box->y + UI_box->get_height() + 8 + 12.0 * static_cast<double>(i), 0,
                               lines[i], 16);
        t->setFormat(font, 14, FlxColor::WHITE, "left", FlxTextBorderStyle::NONE);
        t->scrollFactor->set(0, 0);
        helpLines_->add(t);
    }
    add(helpLines_);
}

void ChartingState::loadSong() {
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->stop();
    // The track of an earlier load must not keep playing unseen.
    if (vocals) {
        vocals->stop();
        // Taken out of the sound list before destroy, so that the list does not hold on to a
        // destroyed sound.
        if (FlxG::sound) FlxG::sound->list->remove(vocals, true);
        vocals->destroy();
    }
    // vocals is replaced even when the song has no voices track; it is then an empty sound that is
    // not in the sound list.
    vocals = make<FlxSound>();
    if (Ref<Sound> voices = Paths::voices(currentSongName)) {
        vocals->loadEmbedded(Dynamic(voices));
        if (FlxG::sound) FlxG::sound->list->add(vocals);
    }
    generateSong();
    if (SoundFrontEnd::currentMusic() || silentSong_) {
        // generateSong leaves the music playing, so it is paused here and then moved to the start
        // of the current section.
        pauseSong();
        Conductor::songPosition = sectionStartTime();
        setSongTime(Conductor::songPosition);
    }
}

void ChartingState::generateSong() {
    clockTime_ = 0;
    clockPlaying_ = false;
    // Assumed silent until a track with a positive length is found, so the early return below
    // leaves the editor on the frame clock.
    silentSong_ = true;
    if (!FlxG::sound) return;
    FlxG::sound->playMusic(Dynamic(Paths::inst(currentSongName)), 0.6);
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    // Written as a negated comparison so that a length of zero or NaN counts as silent too.
    silentSong_ = !m || !(m->get_length() > 0);
    if (silentSong_) TRACE("No playable instrumental for ", currentSongName, "; the editor runs on the frame clock");
    if (!m) return;
    // On the first call from create the tabs do not exist yet, both widgets are null and 0.6
    // stands. On a later call the mute box is applied last, so it wins over the stepper.
    if (instVolume) m->set_volume(instVolume->value);
    if (check_mute_inst && check_mute_inst->checked) m->set_volume(0);
    // Raw pointer: the music outlives the screen, so the handler checks that
    // the screen it belongs to is still the current one.
    ChartingState* self = this;
    m->onComplete = [self] {
        // The pointer comparison must come first: it does not dereference self, and the short
        // circuit skips leaving_ when that screen is gone.
        if (FlxG::state.get() != self || self->leaving_) return;
        // Holds a reference so that the screen stays alive until the handler has finished.
        Ref<ChartingState> keep(self);
        if (Ref<FlxSound> mm = SoundFrontEnd::currentMusic()) mm->pause();
        Conductor::songPosition = 0;
        if (self->vocals) {
            self->vocals->pause();
            self->vocals->set_time(0);
        }
        self->changeSection();
        curSec = 0;
        self->updateGrid();
        self->updateSectionUI();
        if (self->vocals) self->vocals->play();
    };
}

void ChartingState::loadJson(const std::string& song) {
    Dynamic d;
    if (CoolUtil::difficulties && PlaySession::storyDifficulty >= 0 &&
        PlaySession::storyDifficulty < CoolUtil::difficulties->length())
        d = CoolUtil::difficulties->at(PlaySession::storyDifficulty);
    std::string lower = StringTools::toLowerCase(song);
    // The default difficulty has no suffix, and neither does an index outside the list, which
    // leaves d null. If d is "Hard" and not the default, "Tune" becomes "tune-Hard"; only the song
    // part is lowercased.
    std::string chart = d.isNull() || d.asString() == CoolUtil::defaultDifficulty ? lower : lower + "-" + d.asString();
    Dynamic loaded;
    try {
        loaded = Song::loadFromJson(chart, lower);
    } catch (const std::exception& e) {
        std::string msg = std::string("Could not load the chart: ") + e.what();
        TRACE(msg);
        EditorNotice::show(msg, true);
        // PlaySession::SONG has not been touched yet, so a failed load leaves the current chart
        // open.
        return;
    }
    PlaySession::SONG = loaded;
    // Set before the reset so that the music's end handler does nothing while the screen is being
    // replaced.
    leaving_ = true;
    MusicBeatState::resetState();
}

// Answers are cached by character, fallbacks included, so a character file edited later is not
// read again while its entry stays in icons_.
std::string ChartingState::loadHealthIconFromCharacter(const std::string& character) {
    if (auto it = icons_.find(character); it != icons_.end()) return it->second;
    std::string file = "characters/" + character + ".json";
    std::string path;
    if (Paths::isSafeKey(file)) {
        path = Paths::modFolders(file);
        if (!Paths::isContentFile(path)) path = Paths::getPreloadPath(file);
    }
    // The mod file is tried first, then the preload one. A rejected name leaves path empty and,
    // like a missing file, ends up at the default character's file.
    if (path.empty() || !Paths::isContentFile(path))
        path = Paths::getPreloadPath("characters/" + Character::DEFAULT_CHARACTER + ".json");
    Dynamic icon;
    if (auto raw = Paths::readContent(path)) {
        try {
            icon = Json::parse(*raw, path).get("healthicon");
        } catch (const std::exception& e) {
            TRACE("Could not read the icon of ", character, ": ", e.what());
        }
    }
    // A file that is unreadable, malformed or without a healthicon string leaves the character's
    // own name as the icon, or "face" if that name is empty.
    std::string name = icon.isString() && !icon.str().empty() ? icon.str()
                       : character.empty()                    ? std::string("face")
                                                              : character;
    icons_[character] = name;
    return name;
}

void ChartingState::updateHeads() {
    if (!leftIcon || !rightIcon) return;
    std::string icon1 = loadHealthIconFromCharacter(_song.get("player1").asString());
    std::string icon2 = loadHealthIconFromCharacter(_song.get("player2").asString());
    Dynamic sec = shownSection();
    // The left icon shows the side that must hit. With player1 bf and player2 dad, true puts bf's
    // icon on the left and false puts dad's there.
    if (sec.get("mustHitSection").asBool()) {
        leftIcon->changeIcon(icon1);
        rightIcon->changeIcon(icon2);
    } else {
        leftIcon->changeIcon(icon2);
        rightIcon->changeIcon(icon1);
    }
    // Comes last so that it overrides the left icon chosen above; the right icon stays as it was.
    if (sec.get("gfSection").asBool()) leftIcon->changeIcon("gf");
}
