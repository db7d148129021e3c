// Hits and misses of the player's notes, and the opponent's notes.
#include "PlayState.h"

#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Paths.h"
#include "PlayStateHelpers.h"
#include "play/ScriptHub.h"

#include "StringTools.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"

#include <cmath>
#include <vector>

using playstate::entry;

namespace {

// Settles what a note does once it is hit or missed. goodNoteHit handles the player's notes and
// turns to noteMiss through hitMissNote for notes that must not be hit; noteMissPress charges a
// press that met no note; opponentNoteHit plays the other side. They share the score, the health,
// the vocals' volume and the singers' poses, and each reports to the scripts. In both hit methods
// the script hook runs before the note leaves the field, because its arguments include the note's
// place there. Hold pieces are not removed but marked as hit.
bool hasOffset(const Ref<Character>& c, const std::string& name) {
    return c && c->animOffsets && c->animOffsets->exists(name);
}

// The type is a dynamic value, so the string test comes first: a note without a type, or with a
// type that is no string, matches nothing.
bool isType(const Note& n, const char* type) { return n.noteType.isString() && n.noteType.asString() == type; }

// Receptor light time: a hold body keeps it lit until the next piece.
double lightTime(const Note& n) {
    // The last piece of a hold, whose animation name finishes in "end", gets the short 0.15 s of a
    // tap note, so the receptor goes dark when the hold is over.
    return n.isSustainNote && !StringTools::endsWith(n.curAnimName(), "end") ? 0.3 : 0.15;
}

// The cast cuts toward zero, so 790.7 becomes 790 and -3.9 becomes -3.
int truncated(double v) { return static_cast<int>(v); }

// The lane of a note for its animation and receptor.
int laneOf(const Note& n) { return truncated(std::abs(static_cast<double>(n.noteData))); }

std::string singAnimation(const Array<std::string>& singAnimations, int lane) {
    // Only the upper bound is tested, so callers must pass a lane that is not negative, as laneOf
    // does. A lane past the list gives an empty name, to which callers still add their suffix.
    return singAnimations && lane < singAnimations->length() ? (*singAnimations)[lane] : "";
}

// The camera leans ofs toward the lane.
void nudgeByLane(int lane, int ofs, double& x, double& y) {
    // Screen y grows downward, so lane 1 leans the camera down and lane 2 up. With ofs 20 the
    // point (790, 420) becomes (790, 440) for lane 1; a lane outside 0 to 3 leaves it as it is.
    if (lane == 0) x -= ofs;
    if (lane == 1) y += ofs;
    if (lane == 2) y -= ofs;
    if (lane == 3) x += ofs;
}

// A note that must not be hit (a hurt note): a miss, a splash and the hurt pose.
void hitMissNote(PlayState& ps, NoteField& field, const Ref<Note>& note) {
    Ref<Character> bf = refCast<Character>(ps.singers.boyfriend);
    // Combo, health, score and the noteMiss hook are settled here first; the note must still be in
    // the field for that hook's arguments.
    ps.noteMiss(note);
    if (!note->noteSplashDisabled && !note->isSustainNote) ps.spawnNoteSplashOnNote(note);
    if (!note->noMissAnimation && isType(*note, "Hurt Note") && bf && bf->animation && bf->animation->exists("hurt")) {
        // Forced, and played after noteMiss, so that it replaces the miss pose noteMiss may just
        // have started.
        bf->playAnim("hurt", true);
        bf->specialAnim = true;
    }
    // A hold piece stays in the field, and this mark makes goodNoteHit turn it away the next time,
    // so the miss is charged once.
    note->wasGoodHit = true;
    if (!note->isSustainNote) field.removeNote(note);
}

// A note hook's arguments: the note's place in the group, its lane, type and
// whether it is a hold piece. The place is searched for only when a script
// has the hook; the others are handed no arguments.
DynArray noteHookArgs(PlayState& ps, const char* hook, const Ref<Note>& note, const Dynamic& lane) {
    if (!ps.hub().anyDefines(hook)) return newDynArray();
    // The place is -1 without a note group. It is only true at the time of the call, since
    // removing a note can shift the others.
    return newDynArray({Dynamic(ps.lanes.notes ? ps.lanes.notes->lastIndexOf(note) : -1), lane, note->noteType,
                        Dynamic(note->isSustainNote)});
}

// The player (or the girlfriend for her notes) sings the lane; the camera
// leans that way in the player's sections; "Hey!" notes cheer.
void playerSings(PlayState& ps, const Note& note) {
    Ref<Character> bf = refCast<Character>(ps.singers.boyfriend);
    Ref<Character> girl = refCast<Character>(ps.singers.gf);
    int lane = laneOf(note);
    std::string anim = singAnimation(ps.singAnimations, lane);
    Dynamic sec = playstate::sectionAtStep(PlayState::SONG, ps.curStep);
    if (ClientPrefs::cameraMovement && !sec.isNull() && sec.get("mustHitSection").asBool() &&
        !(ps.cams.cameraTwn && ps.cams.cameraTwn->active) && bf) {
        Ref<FlxPoint> mid = bf->getMidpoint();
        // The first camera entry is subtracted here but added in opponentSings. A midpoint of
        // (900, 500) with entries 10 and 20 gives x = 900 - 100 - 10 = 790 and y = 500 - 100 + 20
        // = 420.
        double px = mid->x - 100 - entry(bf->cameraPosition, 0);
        double py = mid->y - 100 + entry(bf->cameraPosition, 1);
        nudgeByLane(lane, ps.ofs, px, py);
        ps.triggerEventNote("Camera Follow Pos", std::to_string(truncated(px)), std::to_string(truncated(py)));
    }
    // There is no fallback: a girlfriend note without a girlfriend moves nobody, and the player's
    // character stays as he is.
    if (note.gfNote) {
        if (girl) {
            girl->playAnim(anim + note.animSuffix, true);
            girl->holdTimer = 0;
        }
    } else if (bf) {
        bf->playAnim(anim + note.animSuffix, true);
        // Restarts the wait after which keyShit lets him return to his idle dance.
        bf->holdTimer = 0;
    }
    if (isType(note, "Hey!")) {
        // Comes after the singing so that the cheer replaces the sing pose. Both characters cheer
        // whoever the note belongs to, each only with an offset for the animation.
        if (hasOffset(bf, "hey")) {
            bf->playAnim("hey", true);
            bf->specialAnim = true;
            bf->heyTimer = 0.6;
        }
        if (hasOffset(girl, "cheer")) {
            girl->playAnim("cheer", true);
            girl->specialAnim = true;
            girl->heyTimer = 0.6;
        }
    }
}

// The opponent (or the girlfriend for her notes) sings the lane, with the
// section's alternate animation; the camera leans that way in the opponent's sections.
void opponentSings(PlayState& ps, const Note& note) {
    Ref<Character> opp = refCast<Character>(ps.singers.dad);
    Dynamic cur = PlayState::SONG.isNull() ? Dynamic() : PlayState::SONG.get("notes").at(ps.curSection);
    std::string suffix = note.animSuffix;
    bool gfSection = !cur.isNull() && cur.get("gfSection").asBool();
    // The alternate suffix replaces the note's own suffix instead of being added to it; girlfriend
    // sections keep the note's.
    if (!cur.isNull() && cur.get("altAnim").asBool() && !gfSection) suffix = "-alt";
    int lane = laneOf(note);
    std::string anim = singAnimation(ps.singAnimations, lane) + suffix;
    Ref<Character> singer = note.gfNote ? refCast<Character>(ps.singers.gf) : opp;
    if (!singer) return;
    Ref<FlxPoint> mid = singer->getMidpoint();
    // For a midpoint of (400, 300) and no camera entries this aims at (550, 200), or at (400, 300)
    // itself in a girlfriend section.
    double px = mid->x + (gfSection ? 0 : 150) + entry(singer->cameraPosition, 0);
    double py = mid->y + (gfSection ? 0 : -100) + entry(singer->cameraPosition, 1);
    // Tests the opponent even when the girlfriend sings. The lane's lean is still added to this
    // fixed point: lane 0 with ofs 20 gives x = 830.
    if (opp && opp->curCharacter == "guy") {
        px = 850;
        py = 450;
    }
    nudgeByLane(lane, ps.ofs, px, py);
    singer->playAnim(anim, true);
    Dynamic sec = playstate::sectionAtStep(PlayState::SONG, ps.curStep);
    if (ClientPrefs::cameraMovement && !sec.isNull() && !sec.get("mustHitSection").asBool() &&
        !(ps.cams.cameraTwn && ps.cams.cameraTwn->active))
        ps.triggerEventNote("Camera Follow Pos", std::to_string(truncated(px)), std::to_string(truncated(py)));
    singer->holdTimer = 0;
}

}  // namespace

// atMs is the song time the rating is judged at; it can lie before the current clock, as key
// presses are dated back to their own moment. A note already marked as hit is ignored.
void PlayState::goodNoteHit(const Ref<Note>& note, double atMs) {
    if (destroyed_ || !note || note->wasGoodHit) return;
    // Automatic play leaves such notes unmarked and in the field.
    if (changers.cpuControlled && (note->ignoreNote || note->hitCausesMiss)) return;

    if (ClientPrefs::hitsoundVolume > 0 && !note->hitsoundDisabled && FlxG::sound)
        FlxG::sound->play(Paths::sound("hitsound"), ClientPrefs::hitsoundVolume);

    if (note->hitCausesMiss) {
        hitMissNote(*this, noteField_, note);
        return;
    }

    if (!note->isSustainNote) {
        // Hold pieces add health below but neither combo nor a rating. The combo stops at 9999.
        score.combo = std::min(score.combo + 1, 9999);
        popUpScore(note, atMs);
    }
    health += note->hitHealth * changers.healthGain;
    if (!note->noAnimation) playerSings(*this, *note);

    int lane = laneOf(*note);
    if (changers.cpuControlled) {
        // Automatic play has no key release to put the light out, so it is timed. A player's
        // receptor stays on "confirm" until onKeyRelease.
        StrumPlayAnim(false, lane, lightTime(*note));
    } else if (Ref<StrumNote> spr = lanes.playerStrum(lane)) {
        spr->playAnim("confirm", true);
    }
    // Set before the hook, so a script that hits the same note again from inside it is turned away
    // at the top.
    note->wasGoodHit = true;
    if (vocals) vocals->set_volume(1);
    callOnLuas("goodNoteHit", noteHookArgs(*this, "goodNoteHit", note, Dynamic(lane)));
    if (!note->isSustainNote) noteField_.removeNote(note);
}


// Charges the miss but leaves the note itself to the caller, as hitMissNote shows.
void PlayState::noteMiss(const Ref<Note>& note) {
    if (destroyed_ || !note) return;
    // Stacked notes are removed directly and not through noteMiss, so a stack does not cost health
    // and score several times.
    if (note->mustPress)
        for (const Ref<Note>& d : noteField_.stackedOn(*note, 1)) noteField_.removeNote(d);
    score.combo = 0;
    health -= note->missHealth * changers.healthLoss;
    if (changers.instakillOnMiss) {
        if (vocals) vocals->set_volume(0);
        doDeathCheck(true);
    }
    score.songMisses += 1;
    if (vocals) vocals->set_volume(0);
    // Practice mode spares the score only; the miss and the played total still count toward the
    // rating.
    if (!changers.practiceMode) score.songScore -= 10;
    score.totalPlayed += 1;
    RecalculateRating(true);

    Ref<Character> singer = refCast<Character>(note->gfNote ? singers.gf : singers.boyfriend);
    if (singer && !note->noMissAnimation && singer->hasMissAnimations) {
        // An entry "singLEFT" with the suffix "-alt" gives "singLEFTmiss-alt".
        std::string anim = singAnimation(singAnimations, laneOf(*note)) + "miss" + note->animSuffix;
        if (ClientPrefs::cameraMovement && cams.isCameraOnForcedPos) {
            Dynamic sec = playstate::sectionAtStep(SONG, curStep);
            if (!sec.isNull() && sec.get("mustHitSection").asBool()) cams.isCameraOnForcedPos = false;
        }
        singer->playAnim(anim, true);
    }
    callOnLuas("noteMiss", noteHookArgs(*this, "noteMiss", note, Dynamic(note->noteData)));
}

void PlayState::noteMissPress(int direction) {
    if (ClientPrefs::ghostTapping || destroyed_) return;
    Ref<Character> bf = refCast<Character>(singers.boyfriend);
    // A stunned player pays nothing for the press, yet the script hook below still runs.
    if (!(bf && bf->stunned)) {
        health -= 0.05 * changers.healthLoss;
        if (changers.instakillOnMiss) {
            if (vocals) vocals->set_volume(0);
            doDeathCheck(true);
        }
        Ref<Character> girl = refCast<Character>(singers.gf);
        // Must read the combo before it is cleared: a lost streak of 6 makes her sad, one of 5
        // does not.
        if (score.combo > 5 && hasOffset(girl, "sad")) girl->playAnim("sad");
        score.combo = 0;
        if (!changers.practiceMode) score.songScore -= 10;
        if (!flow.endingSong) score.songMisses += 1;
        score.totalPlayed += 1;
        RecalculateRating(true);
        int which = FlxG::random->int_(1, 3);
        double volume = FlxG::random->float_(0.1, 0.2);
        if (FlxG::sound) FlxG::sound->play(Paths::sound("missnote" + std::to_string(which)), volume);
        if (bf && bf->hasMissAnimations) {
            int lane = truncated(std::abs(static_cast<double>(direction)));
            // Without this test an unlisted lane would ask for an animation named just "miss".
            if (singAnimations && lane < singAnimations->length())
                bf->playAnim(singAnimation(singAnimations, lane) + "miss", true);
        }
        if (vocals) vocals->set_volume(0);
    }
    callOnLuas("noteMissPress", newDynArray({Dynamic(direction)}));
}

void PlayState::StrumPlayAnim(bool opponentSide, int id, double time) {
    // For the opponent's side, id counts within strumLineNotes, not within opponentStrums.
    NoteField::lightReceptor(opponentSide ? lanes.strumLineNotes : lanes.playerStrums, id, time);
}

void PlayState::opponentNoteHit(const Ref<Note>& note) {
    if (destroyed_ || !note) return;
    if (Paths::formatToSongPath(SONG.get("song").asString()) != "tutorial") cams.camZooming = true;

    Ref<Character> opp = refCast<Character>(singers.dad);
    // Unlike the player's cheer, this one stands in for the singing, so the camera does not lean
    // either.
    if (isType(*note, "Hey!") && hasOffset(opp, "hey")) {
        opp->playAnim("hey", true);
        opp->specialAnim = true;
        opp->heyTimer = 0.6;
    } else if (!note->noAnimation) {
        opponentSings(*this, *note);
    }
    if (SONG.get("needsVoices").asBool() && vocals) vocals->set_volume(1);
    int lane = laneOf(*note);
    StrumPlayAnim(true, lane, lightTime(*note));
    note->hitByOpponent = true;
    callOnLuas("opponentNoteHit", noteHookArgs(*this, "opponentNoteHit", note, Dynamic(double(lane))));
    if (!note->isSustainNote) noteField_.removeNote(note);
}
