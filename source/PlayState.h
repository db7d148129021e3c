#pragma once
// The screen that plays one song: builds stage, singers, receptors and HUD
// from PlayState.SONG, turns the chart into notes and timed events, runs the
// countdown and the song clock, and moves every live note each frame.
//
// Members are reached by name (scripts, grades, option rows), so their names
// are the interface.
//
// The class is spread over one file per area (PlayStateCreate.cpp,
// PlayStateUpdate.cpp, ...; see the method blocks below); the by-name table
// is PlayStateReflect.cpp, the shared song values are PlaySession's.
//
// Guards on top of the behaviour described above:
//  - names from the chart or from files (stage, singers, note types, events)
//    that are not plain relative names ("..", empty parts, absolute paths,
//    drive letters, backslashes, control characters) are refused like a
//    missing file, with a trace line;
//  - a lane outside 0..3 (a negative one from a chart) never indexes the
//    receptors, the colour settings or the key lists: such a note is skipped by
//    the frame update and leaves play when its time has passed;
//  - a scroll speed of 0 (or not finite) is stored but rescales nothing and
//    leaves noteKillOffset as it was; a song length of 0 shows a full bar;
//    a dance divisor of 0 means no dance;
//  - the live-note walk visits each living note once per frame, whatever
//    notes leave the group meanwhile, and a note is destroyed once.
#include "MusicBeatState.h"
#include "Note.h"
#include "PlaySession.h"
#include "Rating.h"
#include "StageKeyListeners.h"
#include "StrumNote.h"
#include "core/Reflect.h"
#include "play/NoteField.h"
#include "play/PlayHud.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/group/FlxTypedGroup.h"
#include "stages/StageBase.h"

#include <string>

#include "AchievementObject.h"
#include "AttachedSprite.h"
#include "DialogueBox.h"
#include "DialogueBoxKinet.h"
#include "Boyfriend.h"
#include "Character.h"
#include "HealthIcon.h"
#include "NoteSplash.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/ui/FlxBar.h"
#include "flixel/util/FlxTimer.h"

// One row of ratingStuff: a rating name and its accuracy threshold.
class RatingStep : public Object {
    REFLECT_CLASS_DECL(RatingStep)
public:
    RatingStep(const std::string& name = "", double threshold = 0) : name(name), threshold(threshold) {}
    std::string name;
    double threshold = 0;
};

class KeyboardEvent;
class ScriptHub;

class PlayState : public MusicBeatState, public PlaySession {
    REFLECT_CLASS_DECL(PlayState)
public:
    // The shared song values (SONG, the story fields, the stage, instance, ...)
    // are PlaySession's; ratingStuff and cancelMusicFadeTween are the
    // screen's own.
    static Array<Ref<RatingStep>> ratingStuff;
    static void cancelMusicFadeTween();

    // The transitions go to the base (by name only; code builds it without).
    explicit PlayState(const Dynamic& transIn = Dynamic(), const Dynamic& transOut = Dynamic());
    ~PlayState() override;

    PlayHud hud;  // health and time bars, icons, texts, song card

    bool isCameraOnForcedPos = false;
    Map<std::string, Ref<Boyfriend>> boyfriendMap = newMap<std::string, Ref<Boyfriend>>();
    Map<std::string, Ref<Character>> dadMap = newMap<std::string, Ref<Character>>();
    Map<std::string, Ref<Character>> gfMap = newMap<std::string, Ref<Character>>();

    double BF_X = 770;
    double BF_Y = 100;
    double DAD_X = 100;
    double DAD_Y = 100;
    double GF_X = 400;
    double GF_Y = 130;

    Ref<FlxTween> songSpeedTween;
    double songSpeed = 1;
    std::string songSpeedType = "multiplicative";
    double noteKillOffset = 350;

    Ref<FlxSpriteGroup> boyfriendGroup;
    Ref<FlxSpriteGroup> dadGroup;
    Ref<FlxSpriteGroup> gfGroup;
    double spawnTime = 2000;
    Ref<FlxSound> vocals;
    Ref<Character> dad;
    Ref<Character> gf;
    Ref<Boyfriend> boyfriend;
    Ref<FlxTypedGroup<Note>> notes;
    Array<Ref<Note>> unspawnNotes = newArray<Ref<Note>>();
    DynArray eventNotes = newDynArray();
    Ref<FlxSprite> strumLine;
    Ref<FlxPoint> camFollow;
    Ref<FlxObject> camFollowPos;
    Ref<FlxTypedGroup<StrumNote>> strumLineNotes;
    Ref<FlxTypedGroup<StrumNote>> opponentStrums;
    Ref<FlxTypedGroup<StrumNote>> playerStrums;
    Ref<FlxTypedGroup<NoteSplash>> grpNoteSplashes;

    bool camZooming = false;
    double camZoomingMult = 1;
    double camZoomingDecay = 1;
    std::string curSong;
    int gfSpeed = 1;
    double health = 1;
    int combo = 0;
    double songPercent = 0;
    int camModulo = 16;

    Array<Ref<Rating>> ratingsData = newArray<Ref<Rating>>();
    int sicks = 0;
    int goods = 0;
    int bads = 0;
    int shits = 0;
    bool generatedMusic = false;
    bool endingSong = false;
    bool startingSong = false;
    bool updateTime = true;
    double healthGain = 1;
    double healthLoss = 1;
    bool instakillOnMiss = false;
    bool cpuControlled = false;
    bool practiceMode = false;

    Ref<FlxCamera> camHUD;
    Ref<FlxCamera> camGame;
    Ref<FlxCamera> camOther;
    double cameraSpeed = 1;

    Array<std::string> dialogue = newArray<std::string>({"blah blah blah", "coolswag"});
    Dynamic dialogueJson;

    int songScore = 0;
    int songHits = 0;
    int songMisses = 0;

    int ofs = 25;
    double defaultCamZoom = 1.05;
    Array<std::string> singAnimations = newArray<std::string>({"singLEFT", "singDOWN", "singUP", "singRIGHT"});
    bool inCutscene = false;
    bool skipCountdown = false;
    double songLength = 0;

    Array<double> boyfriendCameraOffset;
    Array<double> opponentCameraOffset;
    Array<double> girlfriendCameraOffset;
    Dynamic storyDifficultyText = "";  // String or null
    std::string detailsText;
    std::string detailsPausedText;

    Array<bool> keysPressed = newArray<bool>();
    double boyfriendIdleTime = 0;
    bool boyfriendIdled = false;

    std::string introSoundsSuffix;
    Array<int> debugKeysChart;
    Array<int> debugKeysCharacter;
    Array<Array<int>> keysArray;
    Array<std::string> controlArray;

    Map<std::string, std::string> precacheList = newMap<std::string, std::string>();
    int dialogueCount = 0;
    Ref<DialogueBoxKinet> kinetDialogue;

    Ref<FlxTimer> startTimer;
    Ref<FlxTimer> finishTimer;
    Ref<FlxSprite> countdownReady;
    Ref<FlxSprite> countdownSet;
    Ref<FlxSprite> countdownGo;

    int previousFrameTime = 0;
    int lastReportedPlayheadPosition = 0;
    double songTime = 0;
    int debugNum = 0;

    Map<std::string, bool> noteTypeMap = newMap<std::string, bool>();
    Map<std::string, bool> eventPushedMap = newMap<std::string, bool>();
    bool skipArrowStartTween = false;

    bool paused = false;
    bool canReset = true;
    bool startedCountdown = false;
    bool canPause = true;
    bool isDead = false;
    Ref<FlxTween> cameraTwn;
    bool transitioning = false;
    Ref<AchievementObject> achievementObj;

    int totalPlayed = 0;
    double totalNotesHit = 0;
    bool showCombo = false;
    bool showComboNum = true;
    bool showRating = true;
    Array<bool> strumsBlocked = newArray<bool>();

    int lastStepHit = -1;
    int lastBeatHit = -1;

    std::string ratingName = "?";
    double ratingPercent = 0;
    Dynamic ratingFC;  // String or null

    // The built-in stages' members, kept in one record every play state has
    // (by name they are the play state's, in the order of PlayStateReflect.cpp).
    StageParts& stageParts() { return stages_.parts; }
    // Callbacks that outlive a frame check this before they touch the state.
    bool isDestroyed() const { return destroyed_; }

    // Tests: the number of note-step passes of the last frame (one per living
    // note).
    int lastNoteStepCount = 0;
    // Tests: what the last judged press read as the song position.
    double lastPressSongPosition = 0;

    // Methods, one block per file; each file adds its own members (and the
    // private steps it needs) to its block. Registered names are listed in
    // PlayStateReflect.cpp.

    // ---- building (PlayStateCreate.cpp)
    void create() override;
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
    // A JSON dialogue on the HUD camera; when it closes, the countdown starts
    // (or the song ends, when it was started at the end). A record without
    // lines goes on at once; a box that cannot be built is traced and skipped.
    void startDialogue(const Dynamic& dialogueFile, const Dynamic& song = Dynamic());
    void startNextDialogue();
    void skipDialogue();
    // A video of videos/<name>.mp4 full screen, then startAndEnd; a missing
    // file goes on at once.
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
    // While paused, opening an overlay freezes the music, the countdown and
    // finish timers, the speed tween, the car timer, the singers' colour
    // tweens and the script tweens and timers; closing it resumes them.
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
    // The stage objects (stages/); stage() is the one of curStage, asked for
    // the stage's part of building, frames, beats and events.
    StageSet stages_{*this};
    StageBase& stage() { return stages_.current(); }
    // The lanes: chart to notes, spawning, the note walk, presses (play/NoteField).
    NoteField noteField_{notes, unspawnNotes, playerStrums, opponentStrums};

    // PlayStateCreate.cpp
    void captureSettings();
    void createCameras();
    void loadSongValues();
    bool readStageValues();
    std::string girlfriendVersion();
    Ref<FlxPoint> createSingers(bool hideGirlfriend);
    void createStrumLineAndTimeBar();
    void createCameraFollow(const Ref<FlxPoint>& camPos);
    void createHealthBarAndTexts();
    void startIntro(const Ref<DialogueBox>& pixelBox);
    void listPrecaches();
    void precacheListed();

    // PlayStateChart.cpp
    void applyScrollSpeed();
    void loadSongSounds();
    void pushEventsFile();
    void pushChartEvents(const Dynamic& list);
    void addSectionNotes(const Dynamic& section);
    double musicLength_ = 0;  // the instrumental's length in ms; 0 when it is missing

    // PlayStateCountdown.cpp
    // Without a playable instrumental the song clock runs on the frame clock
    // and the song ends at the chart's end.
    bool silentSong_ = false;
    bool silentSongFinished_ = false;
    bool listImagesAhead_ = false;  // the freeplay list's images are being decoded
    void placeReceptors();
    void startCountdownTimer();
    void countdownTick(int loopsLeft, int tick);
    void showCountdownPicture(int tick);
    void singerDance(const Ref<Character>& who, int loopsLeft, int divisor);

    // PlayStateUpdate.cpp
    void followCamera(double elapsed);
    void updateHealthIcons(double elapsed);
    void advanceSongClock();
    void spawnNotes();
    void playerInput();
    void noteStep(Note& n, double beatMs, double bpm);

    // PlayStateInput.cpp
    bool laneBlocked(int lane) const;
    Ref<StrumNote> playerStrum(int lane) const;
    int laneKey(int lane) const;
    void judgePress(int lane, double atMs);
    StageKeyListeners keyListeners_;

    // PlayStateHits.cpp
    std::string singAnimation(int lane) const;               // "" for a lane without one
    void nudgeByLane(int lane, double& x, double& y) const;  // the camera leans ofs toward the lane
    Dynamic sectionAtStep() const;                           // the chart section at floor(curStep / 16)
    void hitMissNote(const Ref<Note>& note);
    void playerSings(const Note& note);
    void opponentSings(const Note& note);

    // PlayStateScore.cpp
    void scoreHit(const Ref<Note>& note, const Ref<Rating>& grade);
    Ref<FlxSprite> popUpPicture(const std::string& name);
    Ref<FlxSprite> ratingPopUp(const Ref<Rating>& grade);
    Ref<FlxSprite> comboPopUp();
    void addBelowReceptors(const Ref<FlxSprite>& s, int& below);
    double comboDigitPopUps(int& below);
    void fadePopUps(const Ref<FlxSprite>& rating, const Ref<FlxSprite>& comboSpr);
    void retirePopUp(const Ref<FlxSprite>& s);

    // PlayStateOverlays.cpp
    void freezeRunningParts(bool frozen);
    std::string presenceState() const;  // "<song> (<difficulty>)"
    void sendPresence(const std::string& details, bool withTimeLeft);

    // PlayStateEvents.cpp
    bool checkingEvents_ = false;  // checkEventNote is firing the due events
    Ref<Character> eventTarget(const std::string& value);
    void heyEvent(const std::string& value1, const std::string& value2);
    void shakeCamera(const Ref<FlxCamera>& camera, const std::string& value);
    void changeCharacter(int slot, const std::string& name);
    void changeScrollSpeed(double factor, double seconds);
    void setPropertyEvent(const std::string& path, const std::string& text);

    // PlayStateCamera.cpp
    void tutorialZoom(double zoom);
    void slideSongCard();
    bool beatDance(const Ref<Character>& who, int divisor);
    void releaseCameraFor(bool player);

    // PlayStateDialogue.cpp
    Ref<DialogueBox> readDialogue();  // the dialogue files and the pixel box
    void spiritIntro(const Ref<DialogueBox>& box, const Ref<FlxSprite>& spirit, const Ref<FlxSprite>& red);
    void stopDialogueAndVideo();

    // PlayStateEnd.cpp
    void chargeUnplayedNotes();
    void markSongEnded();
    bool grantEndAchievement();
    bool endStorySong(const std::string& songName, bool validScore);
    Dynamic loadNextStoryChart();
    void finishWeek(bool validScore);
    void startNextStorySong(const std::string& songName, const Dynamic& next);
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
