#pragma once
// The chart editor's test play ("editors.EditorPlayState"): plays the chart in
// PlayState.SONG from a song position, with the two rows of receptors, the
// notes, splashes, rating and combo pop-ups and four counters, and goes back
// to a new chart editor on Esc or at the end of the instrumental. No singers,
// stage, health, score or events; the chart is only read.
//
// Set-up, song clock, spawning and note movement are EditorPlayState.cpp;
// keys, judgement and pop-ups EditorPlayStateInput.cpp.
//
// Guards on top of the behaviour described above:
//  - chart rows whose time or lane is not a finite number are skipped; holds
//    end with the instrumental and the song's hold pieces are bounded (as in
//    the play state); a note type given as an index outside the list is null;
//  - a scroll speed of 0 (or below, or not finite) moves no note, builds no
//    hold pieces and scales neither the spawn window nor the removal delay;
//  - note-type names become script paths only as one plain path part
//    (Paths::isSafeName, and no leading "~"), inside the mods'
//    "custom_notetypes" folders;
//  - without a playable instrumental the song runs on the frame clock (no
//    resync from the silent track, presses judged at the clock) until Esc;
//  - a press that hits nothing follows the play state's ghost-tapping rule;
//  - the music's end and Esc leave once; a destroyed test play ignores the
//    key events and callbacks still on their way.
#include "MusicBeatState.h"
#include "Note.h"
#include "NoteSplash.h"
#include "Rating.h"
#include "StageKeyListeners.h"
#include "StrumNote.h"

#include "core/Map.h"
#include "core/Reflect.h"
#include "play/NoteField.h"
#include "flixel/group/FlxTypedGroup.h"

#include <string>

class FlxSound;
class FlxSprite;
class FlxText;
class KeyboardEvent;
class ScriptHub;

class EditorPlayState : public MusicBeatState {
    REFLECT_CLASS_DECL(EditorPlayState)
public:
    explicit EditorPlayState(double startPos);
    ~EditorPlayState() override;

    Ref<FlxSprite> strumLine;
    Ref<FlxTypedGroup<FlxSprite>> comboGroup;
    Ref<FlxTypedGroup<StrumNote>> strumLineNotes;
    Ref<FlxTypedGroup<StrumNote>> opponentStrums;
    Ref<FlxTypedGroup<StrumNote>> playerStrums;
    Ref<FlxTypedGroup<NoteSplash>> grpNoteSplashes;
    Ref<FlxTypedGroup<Note>> notes;
    Array<Ref<Note>> unspawnNotes = newArray<Ref<Note>>();
    bool generatedMusic = false;
    Ref<FlxSound> vocals;
    double startOffset = 0;
    double startPos = 0;
    double timerToStart = 0;
    Map<std::string, bool> noteTypeMap = newMap<std::string, bool>();
    // The counters.
    Ref<FlxText> scoreTxt;
    Ref<FlxText> stepTxt;
    Ref<FlxText> beatTxt;
    Ref<FlxText> sectionTxt;
    Array<Array<int>> keysArray;
    int songHits = 0;
    int songMisses = 0;
    bool startingSong = true;
    double noteKillOffset = 350;
    double spawnTime = 2000;
    int combo = 0;
    double COMBO_X = 400;
    double COMBO_Y = 340;

    static Ref<EditorPlayState> instance;
    // The test play's scripts (its note-type hosts work on it).
    ScriptHub& hub() const { return *hub_; }

    // Set-up, clock and notes (EditorPlayState.cpp).
    void create() override;
    void update(double elapsed) override;
    void stepHit() override;
    void beatHit() override;
    void destroy() override;
    void onFocus() override;
    void onFocusLost() override;
    void generateSong(const std::string& dataPath);
    void generateStaticArrows(int player);
    void startSong();
    void resyncVocals();
    void endSong();
    void sayGo();
    static int sortByShit(const Ref<Note>& a, const Ref<Note>& b);

    // Keys, judgement and pop-ups (EditorPlayStateInput.cpp).
    int getKeyFromEvent(int key);
    void onKeyPress(const Ref<KeyboardEvent>& event);
    void onKeyRelease(const Ref<KeyboardEvent>& event);
    void keyShit();
    // Judged at atMs, the song's time (by name: the song position).
    void goodNoteHit(const Ref<Note>& note, double atMs);
    void noteMiss();
    void popUpScore(const Ref<Note>& note, double atMs);
    void spawnNoteSplashOnNote(const Ref<Note>& note);
    void spawnNoteSplash(double x, double y, int data, const Ref<Note>& note = nullptr);
    void StrumPlayAnim(bool isDad, int id, double time);
    static int sortHitNotes(const Ref<Note>& a, const Ref<Note>& b);

    // The grade a timing difference (ms) earns here: fractions of the safe zone.
    Ref<Rating> judge(double diff);
    // The song position the last key press was judged against (tests).
    double lastPressSongPosition = 0;

private:
    // EditorPlayState.cpp
    void addSectionNotes(const Dynamic& section, double songEnd);
    void startNoteTypeScripts();
    void advanceClock(double elapsed);
    void spawnNotes();
    void noteStep(Note& n, double beatMs);
    void placeOnStrum(Note& n, const StrumNote& strum, double beatMs);
    void opponentHit(const Ref<Note>& n);
    void leaveLate(const Ref<Note>& n);
    void leave();
    // EditorPlayStateInput.cpp
    void addKeyListeners();
    void removeKeyListeners();
    void judgePress(int lane, double atMs);
    Ref<StrumNote> playerStrum(int lane) const;
    int laneKey(int lane) const;
    Ref<FlxSprite> popUpPicture(const std::string& name) const;
    void comboDigitPopUps(double anchorX);

    Ref<ScriptHub> hub_;
    StageKeyListeners keyListeners_;
    Array<Ref<Rating>> grades_;
    bool silentSong_ = false;
    bool leaving_ = false;
    bool destroyed_ = false;
    // The lanes: chart to notes, spawning, the note walk, presses (play/NoteField).
    NoteField noteField_{notes, unspawnNotes, playerStrums, opponentStrums};
};
