#pragma once
// The screen that plays one song: stage, singers, receptors and HUD from
// PlayState.SONG, the chart's notes and events, the countdown, the song clock
// and the frame update. Members are reached by name (PlayStateReflect.cpp);
// the methods are spread over one file per area (see the blocks below).
// Names from charts or files that are not plain relative names are refused
// like a missing file; a lane outside 0..3 indexes nothing.
#include "MusicBeatState.h"
#include "Note.h"
#include "PlaySession.h"
#include "StageKeyListeners.h"
#include "StrumNote.h"
#include "core/Reflect.h"
#include "play/NoteField.h"
#include "play/PlayBuild.h"
#include "play/PlayCameras.h"
#include "play/PlayChangers.h"
#include "play/PlayCountdown.h"
#include "play/PlayDialogue.h"
#include "play/PlayFlow.h"
#include "play/PlayHud.h"
#include "play/PlayKeys.h"
#include "play/PlayLanes.h"
#include "play/PlayPopUps.h"
#include "play/PlayPresence.h"
#include "play/PlayProgress.h"
#include "play/RatingStep.h"
#include "play/PlayScore.h"
#include "play/PlaySingers.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/group/FlxTypedGroup.h"
#include "stages/StageBase.h"

#include <string>

#include "AchievementObject.h"
#include "DialogueBox.h"
#include "NoteSplash.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"

class KeyboardEvent;
class ScriptHub;

class PlayState : public MusicBeatState, public PlaySession {
    REFLECT_CLASS_DECL(PlayState)
public:
    // The shared song values (SONG, story fields, instance, ...) are PlaySession's.
    static Array<Ref<RatingStep>> ratingStuff;
    static void cancelMusicFadeTween();
    // Lays out and draws the HUD's texts as the build first shows them, once a
    // process, and keeps nothing but the font's caches: the build's frame
    // then finds the font's sizes set up and its glyphs measured and drawn.
    static void warmHudTexts();

    // The transitions go to the base (by name only; code builds it without).
    explicit PlayState(const Dynamic& transIn = Dynamic(), const Dynamic& transOut = Dynamic());
    ~PlayState() override;

    // Members kept by area; by name each is the play state's own field.
    PlayLanes lanes;          // notes, waiting notes, events, receptors, splashes
    PlayHud hud;              // health and time bars, icons, texts, song card
    PlayCameras cams;         // cameras, follow point, zoom, singers' offsets
    PlayCountdown countdown;  // the countdown's timer, pictures and flags
    PlayProgress progress;    // the song clock, length and end timer
    PlayScore score;          // combo, grade counts, hits, misses, rating
    PlaySingers singers;      // the three singers, their groups and places
    PlayChangers changers;    // health gain and loss, bot play, practice
    PlayKeys keys;            // the lanes' keys, held and blocked lanes
    PlayDialogue talk;        // dialogue lines, JSON dialogue, the box shown
    PlayPresence presence;    // the presence client's texts
    PlayPopUps popUps;        // which judgement pop-ups a hit shows
    PlayFlow flow;            // start, end, pause, cutscene and death flags

    Ref<FlxTween> songSpeedTween;
    double songSpeed = 1;
    std::string songSpeedType = "multiplicative";
    double noteKillOffset = 350;

    Ref<FlxSound> vocals;

    std::string curSong;
    int gfSpeed = 1;
    double health = 1;

    int ofs = 25;
    Array<std::string> singAnimations = newArray<std::string>({"singLEFT", "singDOWN", "singUP", "singRIGHT"});

    Map<std::string, std::string> precacheList = newMap<std::string, std::string>();

    int debugNum = 0;

    Map<std::string, bool> noteTypeMap = newMap<std::string, bool>();
    Map<std::string, bool> eventPushedMap = newMap<std::string, bool>();

    Ref<AchievementObject> achievementObj;

    int lastStepHit = -1;
    int lastBeatHit = -1;

    // The built-in stages' members (by name the play state's).
    StageParts& stageParts() { return stages_.parts; }
    // Callbacks that outlive a frame check this before they touch the state.
    bool isDestroyed() const { return destroyed_; }

    // Tests: note-step passes of the last frame.
    int lastNoteStepCount = 0;
    // Tests: what the last judged press read as the song position.
    double lastPressSongPosition = 0;

    // ---- building (PlayStateCreate.cpp)
    // Notes and hold pieces made per frame while the chart builds: the frame
    // of create() makes the first ones (and finishes the screen when they are
    // all), each later frame the next ones, and the frame after the last ones
    // finishes the screen (tests change it). The count is for 240 updates a
    // second: a slower rate's longer frames make more (buildNotesPerStep).
    static inline int buildNotesPerFrame = 1500;
    static int buildNotesPerStep();
    void create() override;
    bool building() const override { return building_.notes != nullptr; }
    void buildStep() override;
    void reloadHealthBarColors();
    void startCharacterPos(const Ref<Character>& character, bool gfCheck = false);

    // ---- chart to notes (PlayStateChart.cpp)
    void generateSong(const std::string& songTitle);
    static int sortByShit(const Ref<Note>& a, const Ref<Note>& b);
    static int sortByTime(const Dynamic& a, const Dynamic& b);
    static int sortHitNotes(const Ref<Note>& a, const Ref<Note>& b);

    // ---- countdown and song start (PlayStateCountdown.cpp)
    void startCountdown();
    void generateStaticArrows(int player);
    void cacheCountdown();
    void startSong();

    // ---- song position and note lists (PlayStatePosition.cpp)
    void setSongTime(double time);
    void resyncVocals();
    void clearNotesBefore(double time);
    double set_songSpeed(double value);
    void KillNotes();

    // ---- frame update (PlayStateUpdate.cpp)
    void update(double elapsed) override;

    // ---- lane input (PlayStateInput.cpp)
    int getKeyFromEvent(int key);
    void onKeyPress(const Ref<KeyboardEvent>& event);
    void onKeyRelease(const Ref<KeyboardEvent>& event);
    Array<bool> parseKeys(const std::string& suffix = "");
    void keyShit();
    // The window's raw key listeners (not in controller mode).
    void addKeyListeners();
    void removeKeyListeners();

    // ---- hits, misses and the opponent's notes (PlayStateHits.cpp)
    // A hit judged at atMs (the song's time; by name, the song position).
    void goodNoteHit(const Ref<Note>& note, double atMs);
    void noteMiss(const Ref<Note>& note);
    void noteMissPress(int direction = 1);
    void opponentNoteHit(const Ref<Note>& note);
    void StrumPlayAnim(bool isDad, int id, double time);

    // ---- judgement, score line and splashes (PlayStateScore.cpp)
    void popUpScore(const Ref<Note>& note, double atMs);  // graded by ratingsData
    void RecalculateRating(bool badHit = false);
    void updateScore(bool miss = false);
    void spawnNoteSplashOnNote(const Ref<Note>& note);
    void spawnNoteSplash(double x, double y, int data, const Ref<Note>& note = nullptr);
    void cachePopUpScore();

    // ---- chart events (PlayStateEvents.cpp)
    void eventPushed(const Dynamic& event);
    double eventNoteEarlyTrigger(const Dynamic& event);
    void checkEventNote();
    // The values may be null (a script's "triggerEvent" without them); "onEvent"
    // passes them on as they are.
    void triggerEventNote(const std::string& eventName, const Dynamic& value1, const Dynamic& value2);

    // ---- camera and beat hooks (PlayStateCamera.cpp)
    void snapCamFollowToPos(double x, double y);
    void moveCameraSection();
    void moveCamera(bool isDad);
    void tweenCamIn();
    void stepHit() override;
    void beatHit() override;
    void sectionHit() override;

    // ---- dialogue, videos and story intros (PlayStateDialogue.cpp)
    // A JSON dialogue; on close the countdown starts (or the song ends).
    void startDialogue(const Dynamic& dialogueFile, const Dynamic& song = Dynamic());
    void startNextDialogue();
    void skipDialogue();
    // videos/<name>.mp4 full screen, then startAndEnd.
    void startVideo(const std::string& name);
    void startAndEnd();
    void schoolIntro(const Ref<DialogueBox>& box = nullptr);
    void tankIntro();

    // ---- song end, death, story progression, achievements (PlayStateEnd.cpp)
    void finishSong(bool ignoreNoteOffset = false);
    void endSong();
    bool doDeathCheck(bool skipHealthCheck = false);
    void openChartEditor();
    std::string checkForAchievement(const Array<std::string>& ids);
    void startAchievement(const std::string& id);
    void achievementEnd();

    // ---- script bridge (PlayStateScripts.cpp)
    // The hosts and the registries scripts keep by tag (luaArray,
    // modchartSprites, ..., by name the play state's members) are the hub's;
    // so are the lookups and shaders (getLuaObject, initLuaShader, ...).
    ScriptHub& hub() const { return *scripts_.hub; }
    // Delivers a hook to every script in load order (ScriptHub::callOnLuas).
    Dynamic callOnLuas(const std::string& event, const DynArray& args, bool ignoreStops = true,
                       const DynArray& exclusions = nullptr);
    void setOnLuas(const std::string& variable, const Dynamic& arg);
    void addCharacterToList(const std::string& newCharacter, int type);
    void addBehindGF(const Ref<FlxBasic>& obj);
    void addBehindBF(const Ref<FlxBasic>& obj);
    void addBehindDad(const Ref<FlxBasic>& obj);

    // ---- overlays, pause and focus (PlayStateOverlays.cpp)
    // Opening an overlay while paused freezes the running parts; closing resumes.
    void openSubState(const Ref<FlxSubState>& sub) override;
    void closeSubState() override;
    void onFocus() override;
    void onFocusLost() override;
    void openPauseMenu();

    // ---- teardown (PlayState.cpp)
    void destroy() override;

private:
    // PlayState.cpp
    bool destroyed_ = false;
    // The stage objects (stages/); stage() is curStage's.
    StageSet stages_{*this};
    StageBase& stage() { return stages_.current(); }
    // The lanes: chart to notes, spawning, the note walk, presses (play/NoteField).
    NoteField noteField_{lanes.notes, lanes.unspawnNotes, lanes.playerStrums, lanes.opponentStrums};

    // PlayStateChart.cpp, PlayStateCreate.cpp: generateSong in three parts, so
    // create() can spread the notes over frames (play/PlayBuild.h): the song's
    // values, sounds and events file; the sections' notes (false when `budget`
    // notes and pieces were made before the last row); events, sorts, first events.
    NoteBuildPtr beginSongNotes();
    bool buildSongNotes(NoteBuild& notes, int budget);
    void endSongNotes();
    PlayBuild building_;
    void finishCreate();

    // PlayStateCountdown.cpp
    // Without a playable instrumental the clock runs on frames to the chart's end.
    bool silentSong_ = false;
    bool silentSongFinished_ = false;
    bool listImagesAhead_ = false;  // the freeplay list's images are being decoded
    void startCountdownTimer();
    void countdownTick(int loopsLeft, int tick);

    // PlayStateUpdate.cpp
    void advanceSongClock();

    // PlayStateInput.cpp
    StageKeyListeners keyListeners_;

    // PlayStateOverlays.cpp
    std::string presenceState() const;  // "<song> (<difficulty>)"
    void sendPresence(const std::string& details, bool withTimeLeft);

    // PlayStateEvents.cpp
    bool checkingEvents_ = false;  // checkEventNote is firing the due events

    // PlayStateDialogue.cpp
    Ref<DialogueBox> readDialogue();  // the dialogue files and the pixel box
    void stopDialogueAndVideo();

    // PlayStateEnd.cpp
    // The character editor on the opponent, which comes back here.
    void openCharacterEditor();

    // PlayStateScripts.cpp
    // Makes the hub, and cuts its link to the play state when that goes.
    struct ScriptsLink {
        explicit ScriptsLink(PlayState& game);
        ~ScriptsLink();
        Ref<ScriptHub> hub;
    };
    ScriptsLink scripts_{*this};
    void startNoteTypeAndEventLuas();
};
