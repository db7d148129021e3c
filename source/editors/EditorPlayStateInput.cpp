// The test play's player side: lane keys, held sustains and the controller
// bridge, hits and misses, the timing grade, the rating and combo pop-ups,
// the receptor flashes and the splashes.
#include "editors/EditorPlayState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Controls.h"
#include "Paths.h"
#include "PlaySession.h"
#include "PlayStateRules.h"

#include "core/Anon.h"
#include "core/Function.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/input/FlxInputState.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "openfl/events/EventDispatcher.h"
#include "openfl/events/KeyboardEvent.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Turns lane keys and controller actions into note hits, misses and the pictures that go with
// them. A key event is mapped to a lane and given a judging time, then noteField_ picks the notes
// and goodNoteHit settles each one, with popUpScore grading those that are not sustain pieces.
// keyShit feeds held sustain pieces into goodNoteHit and, in controller mode, builds key events so
// that buttons take the same path as keys. The combo, the counters and the vocals' volume are
// shared by hits and misses, and destroyed_ is tested along the way because callbacks can outlive
// the state.
double comboOffset(int i) {
    const auto& offs = ClientPrefs::comboOffset;
    return offs && i >= 0 && i < offs->length() ? static_cast<double>((*offs)[i]) : 0.0;
}

Dynamic fadeOut() { return Dynamic(Ref<Anon>::adopt(new Anon({{"alpha", Dynamic(0)}}))); }

bool isHurtNote(const Note& n) { return n.noteType.isString() && n.noteType.str() == "Hurt Note"; }

// The lanes of one kind of control action, left, down, up, right.
std::vector<bool> lanesOf(const Ref<Controls>& c, const char* suffix) {
    // Four entries even without controls, so keyShit can index lanes 0 to 3 unchecked.
    std::vector<bool> out(4, false);
    if (!c) return out;
    std::string s(suffix);
    if (s.empty()) out = {c->get_NOTE_LEFT(), c->get_NOTE_DOWN(), c->get_NOTE_UP(), c->get_NOTE_RIGHT()};
    else if (s == "_P") out = {c->get_NOTE_LEFT_P(), c->get_NOTE_DOWN_P(), c->get_NOTE_UP_P(), c->get_NOTE_RIGHT_P()};
    else out = {c->get_NOTE_LEFT_R(), c->get_NOTE_DOWN_R(), c->get_NOTE_UP_R(), c->get_NOTE_RIGHT_R()};
    return out;
}

bool anyOf(const std::vector<bool>& v) { return std::find(v.begin(), v.end(), true) != v.end(); }

}  // namespace

int EditorPlayState::sortHitNotes(const Ref<Note>& a, const Ref<Note>& b) { return NoteField::sortHitNotes(a, b); }

// The result is negative for a key bound to no lane, which both key handlers take as "ignore this
// event".
int EditorPlayState::getKeyFromEvent(int key) { return playrules::laneOfKey(keysArray, key); }

void EditorPlayState::addKeyListeners() {
    // A plain pointer: destroy() and the destructor take the listeners off.
    EditorPlayState* self = this;
    keyListeners_.add([self](const Ref<KeyboardEvent>& e) { self->onKeyPress(e); },
                      [self](const Ref<KeyboardEvent>& e) { self->onKeyRelease(e); });
}

void EditorPlayState::removeKeyListeners() { keyListeners_.remove(); }

Ref<StrumNote> EditorPlayState::playerStrum(int lane) const {
    if (!playerStrums || lane < 0 || lane >= playerStrums->get_length()) return nullptr;
    return playerStrums->memberAt(lane);
}

// The lane's first bound key, or -1 when it has none. keyShit puts it into the events it builds,
// and getKeyFromEvent turns it back into a lane.
int EditorPlayState::laneKey(int lane) const {
    return keysArray && lane >= 0 && lane < keysArray->length() && (*keysArray)[lane] &&
                   (*keysArray)[lane]->length() > 0
               ? (*(*keysArray)[lane])[0]
               : -1;
}

void EditorPlayState::onKeyPress(const Ref<KeyboardEvent>& event) {
    if (!event || destroyed_) return;
    int key = event->keyCode;
    int lane = getKeyFromEvent(key);
    if (lane < 0) return;
    // Drops the repeated key-down events of a held key. Controller mode skips the test, since its
    // presses are built in keyShit and the keyboard never saw them.
    if (!ClientPrefs::controllerMode && !(FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED)))
        return;

    if (generatedMusic && notes) {
        // Judged at the instrumental's time of the key's own moment once it
        // plays (the count-in and a silent song have only the clock), as the
        // play state judges. The song clock stays.
        double at = Conductor::songPosition;
        Ref<FlxSound> m = SoundFrontEnd::currentMusic();
        // lag is in seconds, the sound's time in milliseconds: with the track at 5000 and a lag of
        // 0.012 the press is judged at 4988. A paused track has not moved on since the key went
        // down, so nothing is taken off.
        if (m && !startingSong && !silentSong_) at = m->get_time() - (m->get_playing() ? event->lag * 1000 : 0);
        lastPressSongPosition = at;
        judgePress(lane, at);
    }

    Ref<StrumNote> spr = playerStrum(lane);
    // Must follow judgePress: a hit has by then set "confirm" on this receptor, and "pressed"
    // would wipe it out.
    if (spr && spr->curAnimName() != "confirm") {
        spr->playAnim("pressed");
        spr->resetAnim = 0;
    }
}

// The earliest hittable note of the lane is hit, with the notes stacked
// within 1 ms of it; the first note further away ends the press. A press
// that finds nothing costs a miss unless ghost tapping is on, as in the play
// state.
void EditorPlayState::judgePress(int lane, double atMs) {
    std::vector<Ref<Note>> hittable = noteField_.hittable(lane, nullptr);
    if (hittable.empty()) {
        if (!ClientPrefs::ghostTapping) noteMiss();
        return;
    }
    noteField_.pressOn(hittable, [this, atMs](const Ref<Note>& n) {
        // Tested for every note, as an earlier hit of the same press may have changed things;
        // false tells pressOn that this one was not hit.
        if (destroyed_ || n->destroyed) return false;
        goodNoteHit(n, atMs);
        return true;
    });
}

void EditorPlayState::onKeyRelease(const Ref<KeyboardEvent>& event) {
    if (!event || destroyed_) return;
    int lane = getKeyFromEvent(event->keyCode);
    if (lane < 0) return;
    if (Ref<StrumNote> spr = playerStrum(lane)) {
        spr->playAnim("static");
        spr->resetAnim = 0;
    }
}

// Order matters: presses first, then held pieces, then releases, so a button that goes down and up
// within one frame still hits before its receptor returns to "static".
void EditorPlayState::keyShit() {
    if (destroyed_) return;
    Ref<Controls> controls = get_controls();
    std::vector<bool> held = lanesOf(controls, "");
    if (ClientPrefs::controllerMode) {
        std::vector<bool> pressed = lanesOf(controls, "_P");
        if (anyOf(pressed))
            for (int i = 0; i < 4; ++i)
                if (pressed[static_cast<size_t>(i)])
                    onKeyPress(make<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, -1, laneKey(i)));
    }
    if (generatedMusic && notes) {
        auto isHeld = [&held](int lane) { return held[static_cast<size_t>(lane)]; };
        // goodNoteHit uses the time only for grading, which sustain pieces skip, so the plain song
        // clock will do here.
        for (const Ref<Note>& n : noteField_.heldPieces(isHeld, nullptr))
            if (!destroyed_ && !n->destroyed) goodNoteHit(n, Conductor::songPosition);
    }
    if (ClientPrefs::controllerMode) {
        std::vector<bool> released = lanesOf(controls, "_R");
        if (anyOf(released))
            for (int i = 0; i < 4; ++i)
                if (released[static_cast<size_t>(i)])
                    onKeyRelease(make<KeyboardEvent>(KeyboardEvent::KEY_UP, true, true, -1, laneKey(i)));
    }
}

void EditorPlayState::goodNoteHit(const Ref<Note>& note, double atMs) {
    // Sustain pieces stay in the field after a hit, so wasGoodHit is what keeps a held key from
    // scoring the same piece again on the next frame.
    if (!note || note->wasGoodHit || destroyed_) return;
    if (isHurtNote(*note)) {
        // A broken combo with the miss sound, not a miss.
        noteMiss();
        // Takes back the one noteMiss just added: with 3 misses the count goes to 4 and returns to
        // 3, while the combo stays at 0.
        songMisses -= 1;
        if (!note->isSustainNote && !note->noteSplashDisabled) spawnNoteSplashOnNote(note);
        note->wasGoodHit = true;
        if (vocals) vocals->set_volume(0);
        if (!note->isSustainNote) noteField_.removeNote(note);
        return;
    }
    if (!note->isSustainNote) {
        // Raised before popUpScore, which draws the new value. The cap keeps the pop-up to four
        // digits.
        combo = std::min(combo + 1, 9999);
        popUpScore(note, atMs);
        songHits += 1;
    }
    int lane = static_cast<int>(std::abs(static_cast<double>(note->noteData)));
    if (playerStrums)
        playerStrums->forEachT([lane](const Ref<StrumNote>& spr) {
            if (spr->ID == lane) spr->playAnim("confirm", true);
        });
    note->wasGoodHit = true;
    if (vocals) vocals->set_volume(1);
    if (!note->isSustainNote) noteField_.removeNote(note);
}

// Also used for a press that finds no note, hence no note parameter. The vocals stay muted until a
// later hit sets their volume back to 1.
void EditorPlayState::noteMiss() {
    songMisses += 1;
    combo = 0;
    if (FlxG::sound && FlxG::random) {
        int which = FlxG::random->int_(1, 3);
        double volume = FlxG::random->float_(0.1, 0.2);
        FlxG::sound->play(Dynamic(Paths::sound("missnote" + std::to_string(which))), volume);
    }
    if (vocals) vocals->set_volume(0);
}

// Fractions of the safe zone: within a quarter "sick", a half "good", three
// quarters "bad", beyond that "shit". Only "sick" splashes.
Ref<Rating> EditorPlayState::judge(double diff) {
    // The grades are built once, on first use. The list is empty only while "sick" is being made,
    // so only that grade gets noteSplash.
    if (!grades_) {
        grades_ = newArray<Ref<Rating>>();
        for (const char* name : {"sick", "good", "bad", "shit"}) {
            auto r = make<Rating>(name);
            r->noteSplash = grades_->empty();
            grades_->push(r);
        }
    }
    // Set again on each call, so a changed safe zone takes effect at once. With a safe zone of 160
    // the limits are 40, 80 and 120, and a difference of 50 earns "good".
    double z = Conductor::safeZoneOffset;
    (*grades_)[0]->hitWindow = z * 0.25;
    (*grades_)[1]->hitWindow = z * 0.5;
    (*grades_)[2]->hitWindow = z * 0.75;
    return Conductor::judgeAmong(grades_, diff);
}

// Builds the picture centred on the screen; callers then overwrite x but shift y from that centre.
// On a pixel stage "num3" becomes "pixelUI/num3-pixel".
Ref<FlxSprite> EditorPlayState::popUpPicture(const std::string& name) const {
    std::string pre = PlaySession::isPixelStage ? "pixelUI/" : "";
    std::string suf = PlaySession::isPixelStage ? "-pixel" : "";
    auto s = make<FlxSprite>();
    s->loadGraphic(Dynamic(Paths::image(pre + name + suf)));
    s->screenCenter();
    return s;
}

void EditorPlayState::popUpScore(const Ref<Note>& note, double atMs) {
    if (!note || destroyed_) return;
    // A note at 1000 hit at 1030 with a ratingOffset of 10 gives |1000 - 1030 + 10| = 20. Early
    // and late hits are graded alike.
    double diff = std::abs(note->strumTime - atMs + ClientPrefs::ratingOffset);
    Ref<Rating> grade = judge(diff);
    if (vocals) vocals->set_volume(1);

    auto comboText = make<FlxText>(0, 0, 0, std::to_string(combo), 32);
    comboText->x = COMBO_X;
    comboText->y = COMBO_Y;
    double anchor = comboText->x;

    if (grade->noteSplash && !note->noteSplashDisabled) spawnNoteSplashOnNote(note);

    auto& rnd = *FlxG::random;
    Ref<FlxSprite> rating = popUpPicture(grade->image);
    rating->x = anchor - 40;
    rating->y -= 60;
    rating->acceleration->y = 550;
    // Negative y is up: the picture is thrown upwards and the acceleration of 550 pulls it back,
    // so it turns after about 0.25 to 0.32 seconds.
    rating->velocity->y -= rnd.int_(140, 175);
    rating->velocity->x -= rnd.int_(0, 10);
    rating->set_visible(!ClientPrefs::hideHud);
    rating->x += comboOffset(0);
    // Subtracted, so a positive second offset moves the picture up. Entries 0 and 1 shift the
    // rating and combo pictures, 2 and 3 the digits.
    rating->y -= comboOffset(1);

    Ref<FlxSprite> comboSpr = popUpPicture("combo");
    comboSpr->x = anchor;
    comboSpr->acceleration->y = 600;
    comboSpr->velocity->y -= 150;
    comboSpr->set_visible(!ClientPrefs::hideHud);
    comboSpr->x += comboOffset(0);
    comboSpr->y -= comboOffset(1);
    comboSpr->velocity->x += rnd.int_(1, 10);

    comboGroup->add(rating);
    for (FlxSprite* s : {rating.get(), comboSpr.get()}) {
        if (PlaySession::isPixelStage) {
            s->setGraphicSize(static_cast<int>(s->width * PlaySession::daPixelZoom * 0.85));
        } else {
            s->setGraphicSize(static_cast<int>(s->width * 0.7));
            s->set_antialiasing(ClientPrefs::globalAntialiasing);
        }
        // setGraphicSize changes only the scale; this brings width, height and offset into line
        // with it.
        s->updateHitbox();
    }

    comboDigitPopUps(anchor);
    std::string digitsText = "[";
    for (int d : playrules::comboDigits(combo)) digitsText += (digitsText.size() > 1 ? "," : "") + std::to_string(d);
    comboText->set_text(digitsText + "]");

    TweenOptions ro;
    // Milliseconds to seconds: a crochet of 500 waits 0.5 seconds, one beat, before the 0.2 second
    // fade.
    ro.startDelay = Conductor::crochet * 0.001;
    FlxTween::tween(Dynamic(rating), fadeOut(), 0.2, ro);
    // The pictures leave their groups as they go, so the lists stay short.
    Ref<FlxTypedGroup<FlxSprite>> group = comboGroup;
    TweenOptions co;
    co.startDelay = Conductor::crochet * 0.001;
    // Both fades share delay and length, so one handler can clear up after the two. Its captured
    // references keep the objects alive until then.
    co.onComplete = [comboText, comboSpr, rating, group](const Ref<FlxTween>&) {
        comboText->destroy();
        comboSpr->destroy();
        if (group) group->remove(rating, true);
        rating->destroy();
    };
    FlxTween::tween(Dynamic(comboSpr), fadeOut(), 0.2, co);
}

// One picture per digit of the combo (at least three), each just below the
// receptors, fading out on its own.
void EditorPlayState::comboDigitPopUps(double anchor) {
    auto& rnd = *FlxG::random;
    std::vector<int> digits = playrules::comboDigits(combo);
    for (size_t j = 0; j < digits.size(); ++j) {
        Ref<FlxSprite> num = popUpPicture("num" + std::to_string(digits[j]));
        // Digits stand 43 pixels apart: with an anchor of 400 and no offset they start at 310, 353
        // and 396.
        num->x = anchor + 43.0 * static_cast<double>(j) - 90;
        num->y += 80;
        num->x += comboOffset(2);
        num->y -= comboOffset(3);
        if (PlaySession::isPixelStage) {
            num->setGraphicSize(static_cast<int>(num->width * PlaySession::daPixelZoom));
        } else {
            num->set_antialiasing(ClientPrefs::globalAntialiasing);
            num->setGraphicSize(static_cast<int>(num->width * 0.5));
        }
        num->updateHitbox();
        num->acceleration->y = rnd.int_(200, 300);
        num->velocity->y -= rnd.int_(140, 160);
        num->velocity->x = rnd.float_(-5, 5);
        num->set_visible(!ClientPrefs::hideHud);
        // Inserting at the receptors' own index draws the digit beneath them and moves them up by
        // one, so the index is looked up afresh for each digit.
        int below = strumLineNotes ? indexOf(strumLineNotes) : -1;
        if (below >= 0) insert(below, num);
        else add(num);
        // A counted reference keeps the state's memory valid until the fade ends, even if the test
        // play has been left; destroyed_ then tells the handler to leave the member list alone.
        Ref<EditorPlayState> self(this);
        TweenOptions o;
        // Two beats, twice the rating's wait: with a crochet of 500 the digits start fading after
        // 1 second.
        o.startDelay = Conductor::crochet * 0.002;
        o.onComplete = [num, self](const Ref<FlxTween>&) {
            if (!self->destroyed_) self->remove(num, true);
            num->destroy();
        };
        FlxTween::tween(Dynamic(num), fadeOut(), 0.2, o);
    }
}

void EditorPlayState::spawnNoteSplashOnNote(const Ref<Note>& note) {
    if (!ClientPrefs::noteSplashes || !note) return;
    // A lane without a player receptor gets no splash, since there is no position to put it at.
    if (Ref<StrumNote> strum = playerStrum(note->noteData)) spawnNoteSplash(strum->x, strum->y, note->noteData, note);
}

void EditorPlayState::spawnNoteSplash(double x, double y, int data, const Ref<Note>& note) {
    if (!grpNoteSplashes) return;
    // data % 4 keeps the sign: a negative lane has no colour.
    NoteField::spawnSplash(*grpNoteSplashes, x, y, data, NoteField::splashLook(data % 4, note.get(), false));
}

// id is looked up in a different group for each side: among all receptors for the opponent, among
// the player's own otherwise.
void EditorPlayState::StrumPlayAnim(bool isDad, int id, double time) {
    NoteField::lightReceptor(isDad ? strumLineNotes : playerStrums, id, time);
}
