// Lane input: the window's key events judged at the music's time of their
// own moment, held
// sustains and the controller bridge.
#include "PlayState.h"

#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Controls.h"
#include "PlayStateHelpers.h"
#include "PlayStateRules.h"

#include "StringTools.h"
#include "core/Function.h"
#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "openfl/events/EventDispatcher.h"
#include "openfl/events/KeyboardEvent.h"

#include <algorithm>
#include <cmath>
#include <vector>


namespace {

// Turns key events and polled controls into hits, misses and receptor poses. A key press is mapped
// to its lane, dated to its own moment and judged by judgePress, which passes notes to goodNoteHit
// or an empty press to noteMissPress. keyShit polls the controls instead: it hits the pieces of
// held sustains, lets the player's character go idle, and in controller mode builds key events for
// the same two handlers. Blocked lanes can hit nothing, and every handler stops once the state is
// destroyed.
bool anyTrue(const Array<bool>& list) {
    return list && std::find(list->items.begin(), list->items.end(), true) != list->items.end();
}

// A missing list, or a lane outside it, counts as not blocked, so a short list is allowed.
bool laneBlocked(const Array<bool>& strumsBlocked, int lane) {
    return strumsBlocked && lane >= 0 && lane < strumsBlocked->length() && (*strumsBlocked)[lane];
}

// A press at atMs hits the earliest hittable notes of its lane (notes within
// 1 ms of each other count as one), or is a ghost tap that may cost a miss.
void judgePress(PlayState& ps, NoteField& field, int lane, double atMs) {
    // The field gets the address of this flag and may change it, so it is read only after the
    // search.
    bool canMiss = !ClientPrefs::ghostTapping;
    auto blocked = [&ps](const Note& n) { return laneBlocked(ps.keys.strumsBlocked, n.noteData) || n.blockHit; };
    std::vector<Ref<Note>> hittable = field.hittable(lane, blocked, &canMiss);
    if (hittable.empty()) {
        // Scripts hear of the ghost tap before the miss is charged, and also when it costs
        // nothing.
        ps.callOnLuas("onGhostTap", newDynArray({Dynamic(lane)}));
        if (canMiss) ps.noteMissPress(lane);
        return;
    }
    field.pressOn(hittable, [&ps, atMs](const Ref<Note>& n) {
        ps.goodNoteHit(n, atMs);
        return true;
    });
}

}  // namespace

int PlayState::getKeyFromEvent(int key) { return playrules::laneOfKey(keys.keysArray, key); }

// The suffix picks the kind of state from the control's name: keyShit uses "_P" for just pressed,
// "_R" for just released and none for held. Without controls each lane reads false; without a
// control list the result is empty.
Array<bool> PlayState::parseKeys(const std::string& suffix) {
    Array<bool> out = newArray<bool>();
    Ref<Controls> controls = get_controls();
    if (!keys.controlArray) return out;
    for (int i = 0; i < keys.controlArray->length(); ++i) {
        Dynamic v = controls ? Dynamic(controls).get((*keys.controlArray)[i] + suffix) : Dynamic();
        out->push(v.asBool());
    }
    return out;
}

void PlayState::addKeyListeners() {
    // The listeners keep a plain pointer, so they must be removed before this object goes away.
    PlayState* self = this;
    keyListeners_.add([self](const Ref<KeyboardEvent>& e) { self->onKeyPress(e); },
                      [self](const Ref<KeyboardEvent>& e) { self->onKeyRelease(e); });
}

void PlayState::removeKeyListeners() { keyListeners_.remove(); }

void PlayState::onKeyPress(const Ref<KeyboardEvent>& event) {
    if (!event || destroyed_) return;
    int key = event->keyCode;
    int lane = getKeyFromEvent(key);
    if (changers.cpuControlled || !countdown.startedCountdown || flow.paused || lane < 0) return;
    // A held key can send repeated down events; only the first passes here. Controller mode skips
    // the test because its events are built in keyShit and have no key state behind them.
    if (!ClientPrefs::controllerMode && !(FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED)))
        return;

    Ref<Character> bf = refCast<Character>(singers.boyfriend);
    // When this fails the press is not judged, but the receptor still reacts and the hook still
    // runs.
    if (!(bf && bf->stunned) && flow.generatedMusic && !flow.endingSong) {
        // The music's time at the key's own moment: the playing track's time
        // now, less how long ago the key went down. The song clock stays.
        double at = Conductor::songPosition;
        // The lag is in seconds: with the music at 5000 ms and a key that went down 0.012 s ago,
        // the press is judged at 4988 ms. Without music the song clock is used.
        if (Ref<FlxSound> m = SoundFrontEnd::currentMusic())
            at = m->get_time() - (m->get_playing() ? event->lag * 1000 : 0);
        lastPressSongPosition = at;
        judgePress(*this, noteField_, lane, at);
        if (keys.keysPressed) keys.keysPressed->setAt(lane, true);
    }

    Ref<StrumNote> spr = lanes.playerStrum(lane);
    // Judging came first, so a receptor already on "confirm" has just been hit and must not fall
    // back to "pressed".
    if (spr && !laneBlocked(keys.strumsBlocked, lane) && spr->curAnimName() != "confirm") {
        spr->playAnim("pressed");
        spr->resetAnim = 0;
    }
    callOnLuas("onKeyPress", newDynArray({Dynamic(lane)}));
}


void PlayState::onKeyRelease(const Ref<KeyboardEvent>& event) {
    if (!event || destroyed_) return;
    int lane = getKeyFromEvent(event->keyCode);
    if (changers.cpuControlled || !countdown.startedCountdown || flow.paused || lane < 0) return;
    if (Ref<StrumNote> spr = lanes.playerStrum(lane)) {
        spr->playAnim("static");
        spr->resetAnim = 0;
    }
    callOnLuas("onKeyRelease", newDynArray({Dynamic(lane)}));
}

// The first key bound to a lane; -1 when none is.
static int laneKey(const Array<Array<int>>& keysArray, int lane) {
    // A built event carries this key so that getKeyFromEvent can map it back to its lane.
    return keysArray && lane < keysArray->length() && (*keysArray)[lane] && (*keysArray)[lane]->length() > 0
               ? (*(*keysArray)[lane])[0]
               : -1;
}

void PlayState::keyShit() {
    if (destroyed_) return;
    Array<bool> held = parseKeys();
    if (ClientPrefs::controllerMode) {
        Array<bool> pressed = parseKeys("_P");
        if (anyTrue(pressed))
            for (int i = 0; i < pressed->length(); ++i)
                if ((*pressed)[i] && !laneBlocked(keys.strumsBlocked, i))
                    onKeyPress(
                        make<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, -1, laneKey(keys.keysArray, i)));
    }

    Ref<Character> bf = refCast<Character>(singers.boyfriend);
    if (countdown.startedCountdown && !(bf && bf->stunned) && flow.generatedMusic && lanes.notes) {
        // Every hold piece under a held lane's receptor is hit.
        auto isHeld = [&held](int lane) { return lane < held->length() && (*held)[lane]; };
        auto blocked = [this](const Note& n) { return laneBlocked(keys.strumsBlocked, n.noteData) || n.blockHit; };
        // A hit can run scripts that destroy this state or a later note of the list, so both are
        // tested again before each piece.
        for (const Ref<Note>& n : noteField_.heldPieces(isHeld, blocked))
            if (!destroyed_ && !n->destroyed) goodNoteHit(n, Conductor::songPosition);
        if (destroyed_) return;
        if (anyTrue(held) && !flow.endingSong) {
            std::string got = checkForAchievement(newArray<std::string>({"oversinging"}));
            if (!got.empty()) startAchievement(got);
        } else if (bf && bf->animation && bf->animation->curAnim &&
                   bf->holdTimer > Conductor::stepCrochet * 0.0011 * bf->singDuration) {
            // Reached with no lane held, or while the song ends. The hold timer runs in seconds:
            // with a step of 150 ms and a singDuration of 4 the pose lasts 150 * 0.0011 * 4 = 0.66
            // s. Miss poses are left to themselves.
            std::string a = bf->curAnimName();
            if (a.rfind("sing", 0) == 0 && !StringTools::endsWith(a, "miss")) bf->dance();
        }
    }

    bool anyBlocked = anyTrue(keys.strumsBlocked);
    if (ClientPrefs::controllerMode || anyBlocked) {
        Array<bool> released = parseKeys("_R");
        if (anyTrue(released))
            for (int i = 0; i < released->length(); ++i)
                if ((*released)[i] || laneBlocked(keys.strumsBlocked, i))
                    onKeyRelease(
                        make<KeyboardEvent>(KeyboardEvent::KEY_UP, true, true, -1, laneKey(keys.keysArray, i)));
    }
}
