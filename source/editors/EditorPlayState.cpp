// The test play's set-up, song clock, note spawning and movement, the
// opponent's notes, note removal and the way back to the chart editor.
#include "editors/EditorPlayState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "LoadingState.h"
#include "Paths.h"
#include "PlaySession.h"
#include "PlayStateRules.h"
#include "editors/ChartingState.h"
#include "editors/EditorLua.h"
#include "play/ScriptHub.h"
#include "play/NoteTypes.h"

#include "StringTools.h"
#include "audio/OggDecoder.h"
#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/FlxInputState.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/math/FlxMath.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/math/FlxRect.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxColor.h"
#include "flixel/util/FlxSort.h"
#include "flixel/util/FlxTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

// A strong reference: from create until destroy clears it, the test play stays alive through this.
Ref<EditorPlayState> EditorPlayState::instance;

namespace {

double chartNumber(const char* field) { return PlaySession::SONG.get(field).asFloat(); }

// The chart's scroll speed when notes can move by it, else 0.
double usableSpeed() {
    // Zero stands for a missing, negative or non-finite speed. Notes then stay at their receptors,
    // and code that divides by the speed has to test for it first.
    double v = chartNumber("speed");
    return std::isfinite(v) && v > 0 ? v : 0;
}

// The last piece of a hold is known only by its current animation, whose name ends in "end".
bool isTail(const Note& n) { return StringTools::endsWith(n.curAnimName(), "end"); }

Ref<FlxText> counterText(double y, const std::string& text) {
    auto t = make<FlxText>(10, y, FlxG::width - 20, text, 20);
    t->setFormat(Paths::font("grumb.ttf"), 20, FlxColor(0xFFFFFFFF), "center", FlxTextBorderStyle::OUTLINE,
                 FlxColor(0xFF000000));
    t->scrollFactor->set(0, 0);
    t->set_borderSize(1.25);
    return t;
}

Dynamic record(std::initializer_list<std::pair<std::string, Dynamic>> fields) {
    return Dynamic(Ref<Anon>::adopt(new Anon(fields)));
}

}  // namespace

// A start time that is not finite counts as 0. The count-in lasts one beat at the Conductor's
// tempo as it is now, before generateSong sets the chart's.
EditorPlayState::EditorPlayState(double start) : hub_(make<ScriptHub>(this)) {
    startPos = std::isfinite(start) ? start : 0;
    Conductor::songPosition = startPos;
    startOffset = Conductor::crochet;
    timerToStart = startOffset;
}

// Repeats two steps of destroy, so the listeners and the hub's link to this object also go when
// destroy has not run.
EditorPlayState::~EditorPlayState() {
    removeKeyListeners();
    hub_->detach();
}

int EditorPlayState::sortByShit(const Ref<Note>& a, const Ref<Note>& b) { return NoteField::sortByShit(a, b); }

void EditorPlayState::create() {
    // Set before anything else is built, because a script host made without a hub finds the test
    // play through it.
    instance = Ref<EditorPlayState>(this);

    auto bg = make<FlxSprite>();
    bg->loadGraphic(Dynamic(Paths::image("menuDesat")));
    bg->scrollFactor->set(0, 0);
    auto& rnd = *FlxG::random;
    int hue = rnd.int_(0, 359);
    double saturation = rnd.float_(0, 0.8);
    double brightness = rnd.float_(0.3, 1);
    bg->set_color(FlxColor::fromHSB(hue, saturation, brightness));
    add(bg);

    auto keyOf = [](const char* action) {
        return ClientPrefs::copyKey(ClientPrefs::keyBinds ? ClientPrefs::keyBinds->get(action)
                                                          : ClientPrefs::KeyList());
    };
    keysArray = newArray<Array<int>>({keyOf("note_left"), keyOf("note_down"), keyOf("note_up"), keyOf("note_right")});

    strumLine = make<FlxSprite>(ClientPrefs::middleScroll ? PlaySession::STRUM_X_MIDDLESCROLL : PlaySession::STRUM_X,
                                50);
    strumLine->makeGraphic(FlxG::width, 10);
    if (ClientPrefs::downScroll) strumLine->y = FlxG::height - 150;
    strumLine->scrollFactor->set(0, 0);

    // Members are drawn in the order they are added: combo sprites lowest, then receptors,
    // splashes, and the notes that generateSong adds.
    comboGroup = make<FlxTypedGroup<FlxSprite>>();
    add(comboGroup);
    strumLineNotes = make<FlxTypedGroup<StrumNote>>();
    opponentStrums = make<FlxTypedGroup<StrumNote>>();
    playerStrums = make<FlxTypedGroup<StrumNote>>();
    add(strumLineNotes);
    generateStaticArrows(0);
    generateStaticArrows(1);

    grpNoteSplashes = make<FlxTypedGroup<NoteSplash>>();
    add(grpNoteSplashes);
    auto splash = make<NoteSplash>(100, 100, 0);
    grpNoteSplashes->add(splash);
    splash->set_alpha(0);

    std::string songName = PlaySession::SONG.get("song").asString();
    vocals = make<FlxSound>();
    if (PlaySession::SONG.get("needsVoices").asBool()) vocals->loadEmbedded(Dynamic(Paths::voices(songName)));
    if (FlxG::sound) FlxG::sound->list->add(vocals);

    // The order matters: generateSong collects the chart's note types in noteTypeMap,
    // startNoteTypeScripts reads them, and only then is the map dropped. The scripts' onCreate
    // also finds the notes already built.
    generateSong(songName);
    startNoteTypeScripts();
    if (noteTypeMap) noteTypeMap->clear();
    noteTypeMap = nullptr;

    scoreTxt = counterText(FlxG::height - 50, "Hits: 0 | Misses: 0");
    scoreTxt->set_visible(!ClientPrefs::hideHud);
    add(scoreTxt);
    sectionTxt = counterText(580, "Section: 0");
    add(sectionTxt);
    beatTxt = counterText(sectionTxt->y + 30, "Beat: 0");
    add(beatTxt);
    stepTxt = counterText(beatTxt->y + 30, "Step: 0");
    add(stepTxt);
    auto hint = make<FlxText>(10, FlxG::height - 24, 0, "Press ESC to Go Back to Chart Editor", 16);
    hint->setFormat(Paths::font("grumb.ttf"), 16, FlxColor(0xFFFFFFFF), "left", FlxTextBorderStyle::OUTLINE,
                    FlxColor(0xFF000000));
    hint->scrollFactor->set(0, 0);
    hint->set_borderSize(2);
    add(hint);

    if (FlxG::mouse) FlxG::mouse->set_visible(false);
    if (!ClientPrefs::controllerMode) addKeyListeners();
    MusicBeatState::create();
}

void EditorPlayState::generateStaticArrows(int player) {
    for (int i = 0; i < 4; ++i) {
        double x = ClientPrefs::middleScroll ? PlaySession::STRUM_X_MIDDLESCROLL : PlaySession::STRUM_X;
        auto strum = make<StrumNote>(x, strumLine ? strumLine->y : 50, i, player);
        strum->set_alpha(NoteField::receptorAlpha(player));
        noteField_.addReceptor(strum, player, i, *strumLineNotes);
    }
}

void EditorPlayState::generateSong(const std::string&) {
    std::string songName = PlaySession::SONG.get("song").asString();
    // Started at volume 0 and paused at once, which loads the instrumental and makes its length
    // known. The sound itself begins in startSong.
    if (FlxG::sound) FlxG::sound->playMusic(Dynamic(Paths::inst(songName)), 0, false);
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    double musicLength = 0;
    if (m) {
        m->pause();
        Ref<EditorPlayState> self(this);  // destroy() drops the callback
        m->onComplete = [self] {
            if (!self->destroyed_) self->endSong();
        };
        musicLength = m->get_length();
    }
    // Without a playable instrumental there is nothing to align to, so this flag turns off
    // resyncing and the check for a start past the end.
    silentSong_ = musicLength <= 0;
    if (silentSong_) TRACE("No playable instrumental for ", songName, "; the test play runs on the frame clock");
    if (vocals) {
        vocals->pause();
        vocals->set_volume(0);
    }
    Conductor::changeBPM(chartNumber("bpm"));

    notes = make<FlxTypedGroup<Note>>();
    add(notes);

    noteField_.beginChart();
    // Without an instrumental, the longest song the decoder allows, in milliseconds, stands in as
    // the end.
    double songEnd = musicLength > 0 ? musicLength : OggDecoder::Limits{}.maxSeconds * 1000;
    Dynamic sections = PlaySession::SONG.get("notes");
    int count = sections.length();
    for (int s = 0; s < count; ++s) {
        Dynamic section = sections.at(s);
        if (!section.isNull()) addSectionNotes(section, songEnd);
    }
    // A stable sort, so notes that compare equal keep the order in which the sections gave them.
    std::stable_sort(unspawnNotes->items.begin(), unspawnNotes->items.end(),
                     [](const Ref<Note>& a, const Ref<Note>& b) { return sortByShit(a, b) < 0; });
    generatedMusic = true;
}

// The notes of one section from startPos on, each head with its hold pieces.
// Pieces are stretched for the running play state's speed; here the chart's
// speed moves them.
void EditorPlayState::addSectionNotes(const Dynamic& section, double songEnd) {
    NoteField::ChartRules rules;
    rules.songEnd = songEnd;
    rules.speed = usableSpeed();
    // With a chart speed of 3 and a running speed of 2, pieces are stretched by 1.5. An unusable
    // chart speed gives 0.
    rules.stretch = rules.speed / PlaySession::currentSongSpeed();
    rules.from = startPos;
    rules.fromStart = true;
    // Called with a head note; it records each note type once, for startNoteTypeScripts.
    noteField_.addSection(section, rules, [this](const Ref<Note>& head) {
        std::string key = head->noteType.asString();
        if (noteTypeMap && !noteTypeMap->exists(key)) noteTypeMap->set(key, true);
    });
}

// One short-lived host per note type of the chart that has a script in the
// mod folders; each is stopped a tenth of a second later.
void EditorPlayState::startNoteTypeScripts() {
    if (!noteTypeMap) return;
    for (const std::string& type : noteTypeMap->keys()) {
        if (type.empty()) continue;  // plain notes
        // A leading "~" is refused as well: some tools read it as a home folder.
        if (type.front() == '~' || !Paths::isSafeName(type, false)) {
            TRACE("Skipping the script of note type \"", type, "\": not a plain file name");
            continue;
        }
        // The type name comes from the chart and becomes part of a path, which is why it had to
        // pass the name check above.
        std::string path = Paths::modFolders("custom_notetypes/" + type + ".lua");
        if (!Paths::isContentFile(path)) continue;
        // Making the host already runs the script and its onCreate, so by the time the timer
        // starts only later calls are left to cut off.
        auto host = make<EditorLua>(path, hub_);
        auto timer = make<FlxTimer>();
        timer->start(0.1, [host](Ref<FlxTimer>) mutable {
            if (host) host->stop();
            // Clears the timer's own reference, so the host does not live on as long as the timer
            // does.
            host = nullptr;
        });
    }
}

void EditorPlayState::update(double elapsed) {
    if (destroyed_) return;
    // Leaving only asks for a state switch and the rest of this frame still runs. The flag keeps
    // another Escape press from asking twice.
    if (FlxG::keys && FlxG::keys->checkStatus(FlxKey::ESCAPE, FlxInputState::JUST_PRESSED) && !leaving_) {
        if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->pause();
        if (vocals) vocals->pause();
        leave();
    }
    // The clock moves first, because spawning and note movement both read the new song position.
    advanceClock(elapsed);
    spawnNotes();
    if (generatedMusic) {
        double bpm = chartNumber("bpm");
        // Milliseconds per beat: 150 BPM gives 400. A missing or unusable tempo gives 0, which
        // affects only the offsets of hold tails.
        double beatMs = std::isfinite(bpm) && bpm > 0 ? 60 / bpm * 1000 : 0;
        noteField_.walk([this, beatMs](Note& n) {
            noteStep(n, beatMs);
            // Answering false ends the walk, so no further note is touched once the test play has
            // been destroyed.
            return !destroyed_;
        });
    }
    if (destroyed_) return;
    keyShit();
    if (destroyed_) return;
    scoreTxt->set_text("Hits: " + std::to_string(songHits) + " | Misses: " + std::to_string(songMisses));
    sectionTxt->set_text("Section: " + std::to_string(curSection));
    beatTxt->set_text("Beat: " + std::to_string(curBeat));
    stepTxt->set_text("Step: " + std::to_string(curStep));
    MusicBeatState::update(elapsed);
}

// The count-in climbs to startPos; then the clock runs free, re-aligned to
// the instrumental only by resyncVocals.
void EditorPlayState::advanceClock(double elapsed) {
    // Elapsed time is in seconds, the song clock in milliseconds. With a start of 10000 and a beat
    // of 500, the clock reads 9600 after the first 100 ms, and the song starts once the timer
    // falls below zero.
    double d = elapsed * 1000;
    if (startingSong) {
        timerToStart -= d;
        Conductor::songPosition = startPos - timerToStart;
        if (timerToStart < 0) startSong();
    } else {
        Conductor::songPosition += d;
    }
}

void EditorPlayState::spawnNotes() {
    noteField_.spawn(Conductor::songPosition, noteField_.spawnLead(spawnTime, usableSpeed()));
}

void EditorPlayState::noteStep(Note& n, double beatMs) {
    // The steps below can take the note out of its group, so this reference keeps it valid until
    // the method ends.
    Ref<Note> keep(&n);
    Ref<StrumNote> strum = noteField_.strumOf(n);
    if (strum) placeOnStrum(n, *strum, beatMs);

    // The hitByOpponent flag makes this happen once per note. Hold pieces need it, since they stay
    // in play after being hit.
    if (!n.mustPress && n.wasGoodHit && !n.hitByOpponent && !n.ignoreNote) {
        opponentHit(keep);
        // A plain note is removed by opponentHit and must not go on to the lateness test.
        if (n.destroyed) return;
    }
    double v = usableSpeed();
    // The delay is a distance turned into time: at speed 2 a note leaves after half the time it
    // gets at speed 1, at the same distance past the receptor.
    double killAfter = v > 0 ? noteKillOffset / v : noteKillOffset;
    if (Conductor::songPosition > n.strumTime + killAfter) leaveLate(keep);
}

// The note follows its receptor by its distance in time; hold pieces are cut
// at the receptor's centre once they are being played.
void EditorPlayState::placeOnStrum(Note& n, const StrumNote& r, double b) {
    double v = usableSpeed();
    double songPosition = Conductor::songPosition;
    double sx = r.x + n.offsetX;
    double sy = r.y + n.offsetY;
    double centre = sy + Note::swagWidth / 2;
    if (n.copyAlpha) n.set_alpha(r.alpha * n.multAlpha);
    if (n.copyX) n.set_x(sx);
    if (!n.copyY) return;
    // Opponent pieces count as played from the start. A player's piece counts once it was hit
    // itself, or when the note before it was hit and this one cannot be hit at the moment.
    bool played = !n.mustPress || n.wasGoodHit || (n.prevNote && n.prevNote->wasGoodHit && !n.canBeHit);
    bool clips = n.mustPress || !n.ignoreNote;
    if (ClientPrefs::downScroll) {
        // A note travels 0.45 pixels per millisecond at speed 1. One that is 1000 ms away at speed
        // 2 stands 900 pixels above its receptor here, and 900 below it in the upward branch.
        double y = sy + 0.45 * (songPosition - n.strumTime) * v;
        if (n.isSustainNote) {
            if (isTail(n)) {
                // At 150 BPM (b = 400) and speed 1, this line adds 15.75 and the next takes away
                // about 15.33, so little more than the fixed 8 or -19 is left.
                y += 10.5 * (b / 400) * 1.5 * v + 46 * (v - 1);
                y -= 46 * (1 - b / 600) * v;
                y += PlaySession::isPixelStage ? 8 : -19;
            }
            // At speed 1 both corrections containing v - 1 vanish and only half a receptor's width
            // is added.
            y += Note::swagWidth / 2 - 60.5 * (v - 1);
            y += 27.5 * (chartNumber("bpm") / 100 - 1) * (v - 1);
        }
        n.set_y(y);
        // Scale is tested for zero because the clip size is divided by it.
        if (n.isSustainNote && clips && played && n.scale->y != 0 &&
            n.y - n.offset->y * n.scale->y + n.height >= centre) {
            // The clip rectangle is in unscaled frame pixels, hence the division by scale. With a
            // frame height of 50, a scale of 2, the note at 300 and the centre at 340, the height
            // is 20 and the top is 30, so the last 20 rows stay visible.
            auto rect = newRect(0, 0, n.frameWidth, n.frameHeight);
            rect->height = (centre - n.y) / n.scale->y;
            rect->y = n.frameHeight - rect->height;
            n.set_clipRect(rect);
        }
    } else {
        n.set_y(sy - 0.45 * (songPosition - n.strumTime) * v);
        if (n.isSustainNote && clips && played && n.scale->x != 0 && n.scale->y != 0 &&
            n.y + n.offset->y * n.scale->y <= centre) {
            // The mirror case cuts from the top. A piece 100 high at scale 2, at 300 with the
            // centre at 340, has 50 rows; the first 20 are hidden and 30 remain.
            auto rect = newRect(0, 0, n.width / n.scale->x, n.height / n.scale->y);
            rect->y = (centre - n.y) / n.scale->y;
            rect->height -= rect->y;
            n.set_clipRect(rect);
        }
    }
}

// The opponent sings its notes by itself: the receptor lights, the voices
// sound; the counters never change.
void EditorPlayState::opponentHit(const Ref<Note>& n) {
    // Undoes the silence that a missed player note leaves on the voices.
    if (PlaySession::SONG.get("needsVoices").asBool() && vocals) vocals->set_volume(1);
    // A middle piece of a hold lights the receptor for twice as long as a plain note or a tail.
    double time = n->isSustainNote && !isTail(*n) ? 0.3 : 0.15;
    // The remainder folds the note's column onto four receptors: 6 becomes 2.
    StrumPlayAnim(true, static_cast<int>(std::abs(static_cast<double>(n->noteData))) % 4, time);
    n->hitByOpponent = true;
    // Hold pieces stay, so that they can be clipped while they pass the receptor; leaveLate
    // removes them.
    if (!n->isSustainNote) noteField_.removeNote(n);
}

// A note past its time leaves play; an unplayed one of the player's is a
// miss, and its stacked copies go with it.
void EditorPlayState::leaveLate(const Ref<Note>& n) {
    if (n->mustPress && (n->tooLate || !n->wasGoodHit)) {
        // Stacked copies are removed without being counted, so a missed stack costs one miss. The
        // copies of an ignored note go too, with no miss at all.
        for (const Ref<Note>& s : noteField_.stackedOn(*n, 10)) noteField_.removeNote(s);
        if (!n->ignoreNote) {
            songMisses += 1;
            if (vocals) vocals->set_volume(0);
        }
    }
    noteField_.removeNote(n);
}

void EditorPlayState::stepHit() {
    MusicBeatState::stepHit();
    if (destroyed_ || startingSong || silentSong_) return;
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    // Up to 20 ms of drift is left alone. With the clock at 5000 and the music at 4975, the
    // difference of 25 triggers a resync.
    if (m && std::abs(m->get_time() - Conductor::songPosition) > 20) resyncVocals();
}

void EditorPlayState::beatHit() {
    MusicBeatState::beatHit();
    // The direction turns with the scroll direction, since notes approach from opposite sides.
    if (generatedMusic && notes)
        notes->sort(FlxSort::byY, ClientPrefs::downScroll ? FlxSort::ASCENDING : FlxSort::DESCENDING);
}

void EditorPlayState::resyncVocals() {
    Ref<FlxSound> m = destroyed_ || silentSong_ ? nullptr : SoundFrontEnd::currentMusic();
    if (!m) return;
    if (vocals) vocals->pause();
    m->play();
    // The instrumental leads: the clock takes its time, and the voices are then moved to the
    // clock. The position must be read before the voices are set.
    Conductor::songPosition = m->get_time();
    if (!vocals) return;
    // A position beyond the end of the voices is not set on them.
    if (Conductor::songPosition <= vocals->get_length()) vocals->set_time(Conductor::songPosition);
    vocals->play();
}

void EditorPlayState::startSong() {
    // Cleared first, so that advanceClock cannot call this method again on the next frame,
    // whichever way it returns.
    startingSong = false;
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    // A start at or past the instrumental's end: the song is over already.
    if (m && !silentSong_ && startPos >= m->get_length()) {
        endSong();
        return;
    }
    if (m) {
        // The instrumental was loaded silent and paused at its beginning, so position and volume
        // are both set here.
        m->set_time(startPos);
        m->play();
        m->set_volume(1);
    }
    if (vocals) {
        vocals->set_volume(1);
        if (startPos <= vocals->get_length()) vocals->set_time(startPos);
        vocals->play();
    }
}

void EditorPlayState::endSong() {
    // Reached from the music's completion callback and from startSong. The test keeps a song that
    // ends while Escape is already leading out from switching states a second time.
    if (destroyed_ || leaving_) return;
    leave();
}

void EditorPlayState::leave() {
    leaving_ = true;
    MusicBeatState::switchState(LoadingState::getNextState(Dynamic(make<ChartingState>()), false).asRef<FlxState>());
}

void EditorPlayState::sayGo() {
    auto go = make<FlxSprite>();
    go->loadGraphic(Dynamic(Paths::image("go")));
    go->scrollFactor->set(0, 0);
    go->updateHitbox();
    go->screenCenter();
    go->set_antialiasing(ClientPrefs::globalAntialiasing);
    add(go);
    go->y += 100;
    TweenOptions o;
    o.ease = EaseFunction(FlxEase::cubeInOut);
    // The tween holds the sprite through this callback and destroys it when the fade ends, one
    // beat later.
    o.onComplete = [go](const Ref<FlxTween>&) { go->destroy(); };
    FlxTween::tween(Dynamic(go), record({{"y", go->y}, {"alpha", 0}}), Conductor::crochet / 1000, o);
    if (FlxG::sound) FlxG::sound->play(Dynamic(Paths::sound("introGo")), 0.6);
}

void EditorPlayState::onFocus() {
    if (!destroyed_ && vocals) vocals->play();
}

void EditorPlayState::onFocusLost() {
    if (!destroyed_ && vocals) vocals->pause();
}

void EditorPlayState::destroy() {
    if (destroyed_) return;
    // Set before the teardown begins, so that callbacks and loops reached during it stop at their
    // own checks, and a second call returns at once.
    destroyed_ = true;
    // Clearing the instance below may drop the last reference, and the base class still has to run
    // on this object.
    Ref<EditorPlayState> keep(this);
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) {
        // Cleared before the stop, so stopping cannot count as the song's end. It also releases
        // the reference to this test play held by the callback, which would otherwise keep it
        // alive.
        m->onComplete = nullptr;
        m->stop();
    }
    if (vocals) {
        vocals->stop();
        vocals->destroy();
    }
    removeKeyListeners();
    // Notes not yet spawned belong to no group, so the base class would not reach them.
    for (const Ref<Note>& n : unspawnNotes->items)
        if (n) n->destroy();
    unspawnNotes->clear();
    // A newer test play may already have taken this place and must not be cleared.
    if (instance.get() == this) instance = nullptr;
    // Script hosts and their callbacks may still hold the hub, so its link to this object is cut
    // here and does not wait for the hub to be freed.
    hub_->detach();
    MusicBeatState::destroy();
}
