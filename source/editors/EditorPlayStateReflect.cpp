// The test play's by-name table: its members in declaration order, the
// running instance and its operations.
#include "editors/EditorPlayState.h"

#include "Conductor.h"

#include "flixel/FlxSprite.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "openfl/events/KeyboardEvent.h"

// Makes the test play's public fields, its running instance and its operations reachable by string
// name, and lets it be constructed that way. Most entries bind a member directly. Small wrappers
// stand in where the C++ signature does not suit a by-name call: the static comparators, and the
// two judging methods that need a time. The quoted names are separate from the C++ identifiers, so
// renaming a member in the class must leave its string alone or by-name callers lose it.
REFLECT_CLASS(EditorPlayState, MusicBeatState, "editors.EditorPlayState") {
    c.field("strumLine", &EditorPlayState::strumLine);
    c.field("comboGroup", &EditorPlayState::comboGroup);
    c.field("strumLineNotes", &EditorPlayState::strumLineNotes);
    c.field("opponentStrums", &EditorPlayState::opponentStrums);
    c.field("playerStrums", &EditorPlayState::playerStrums);
    c.field("grpNoteSplashes", &EditorPlayState::grpNoteSplashes);
    c.field("notes", &EditorPlayState::notes);
    c.field("unspawnNotes", &EditorPlayState::unspawnNotes);
    c.field("generatedMusic", &EditorPlayState::generatedMusic);
    c.field("vocals", &EditorPlayState::vocals);
    c.field("startOffset", &EditorPlayState::startOffset);
    c.field("startPos", &EditorPlayState::startPos);
    c.field("scoreTxt", &EditorPlayState::scoreTxt);
    c.field("stepTxt", &EditorPlayState::stepTxt);
    c.field("beatTxt", &EditorPlayState::beatTxt);
    c.field("sectionTxt", &EditorPlayState::sectionTxt);
    c.field("timerToStart", &EditorPlayState::timerToStart);
    c.field("noteTypeMap", &EditorPlayState::noteTypeMap);
    c.field("keysArray", &EditorPlayState::keysArray);
    c.field("songHits", &EditorPlayState::songHits);
    c.field("songMisses", &EditorPlayState::songMisses);
    c.field("startingSong", &EditorPlayState::startingSong);
    c.field("noteKillOffset", &EditorPlayState::noteKillOffset);
    c.field("spawnTime", &EditorPlayState::spawnTime);
    c.field("combo", &EditorPlayState::combo);
    c.field("COMBO_X", &EditorPlayState::COMBO_X);
    c.field("COMBO_Y", &EditorPlayState::COMBO_Y);
    c.staticField("instance", &EditorPlayState::instance);

    c.method("create", &EditorPlayState::create);
    c.method("update", &EditorPlayState::update);
    c.method("stepHit", &EditorPlayState::stepHit);
    c.method("beatHit", &EditorPlayState::beatHit);
    c.method("destroy", &EditorPlayState::destroy);
    c.method("onFocus", &EditorPlayState::onFocus);
    c.method("onFocusLost", &EditorPlayState::onFocusLost);
    c.method("generateSong", &EditorPlayState::generateSong);
    c.method("generateStaticArrows", &EditorPlayState::generateStaticArrows);
    c.method("startSong", &EditorPlayState::startSong);
    c.method("resyncVocals", &EditorPlayState::resyncVocals);
    c.method("endSong", &EditorPlayState::endSong);
    c.method("sayGo", &EditorPlayState::sayGo);
    // The comparator is static, so the wrapper ignores the state it is given and takes the two
    // notes from the argument list. Both must be passed.
    c.rawMethod("sortByShit", [](EditorPlayState&, const Args& a) {
        return Dynamic(EditorPlayState::sortByShit(a[0].asRef<Note>(), a[1].asRef<Note>()));
    });
    c.method("getKeyFromEvent", &EditorPlayState::getKeyFromEvent);
    c.method("onKeyPress", &EditorPlayState::onKeyPress);
    c.method("onKeyRelease", &EditorPlayState::onKeyRelease);
    c.method("keyShit", &EditorPlayState::keyShit);
    // By-name callers pass only the note, so the wrapper fills in the song clock at the moment of
    // the call. A real key press may be judged at the instrumental's time instead, so the two can
    // grade the same note differently.
    c.method("goodNoteHit", [](EditorPlayState& s, const Ref<Note>& n) { s.goodNoteHit(n, Conductor::songPosition); });
    c.method("noteMiss", &EditorPlayState::noteMiss);
    // The same fill-in: a note at 1000 popped up while the clock reads 1020 is graded on a
    // difference of 20, if ratingOffset is 0.
    c.method("popUpScore", [](EditorPlayState& s, const Ref<Note>& n) { s.popUpScore(n, Conductor::songPosition); });
    c.method("spawnNoteSplashOnNote", &EditorPlayState::spawnNoteSplashOnNote);
    // The trailing list supplies the last parameter when it is left out, matching the null default
    // in the class; C++ default arguments are not carried by a member pointer.
    c.method("spawnNoteSplash", &EditorPlayState::spawnNoteSplash, {Dynamic()});
    c.method("StrumPlayAnim", &EditorPlayState::StrumPlayAnim);
    c.rawMethod("sortHitNotes", [](EditorPlayState&, const Args& a) {
        return Dynamic(EditorPlayState::sortHitNotes(a[0].asRef<Note>(), a[1].asRef<Note>()));
    });
    // The single number is the constructor's startPos.
    c.ctor<double>();
}
