#pragma once
// The chart editor: one section of PlayState.SONG at a time on a grid (an
// event column and eight lanes), with the next section dimmed below it, the
// song's two tracks, hit sounds, metronome, waveform, five tabs of widgets,
// the chart and events files, and an autosave in the main save.
//
// `_song` is PlayState.SONG itself; `curSelectedNote` is a row of it (never a
// copy). Drawn notes are rebuilt from the rows after every change and find
// their row again by exact time and lane.
//
// Members are reached by name, so their names (and their declaration order)
// are the interface; the by-name table is ChartingStateReflect.cpp.
//
// The class is spread over one file per area (see the method blocks below).
//
// Guards on top of the behaviour described above:
//  - a chart without sections opens on a new section 0; a chart whose last
//    section is empty gets no extra section when the editor opens;
//  - chart records, sections and rows that are not what they should be (null
//    sections, rows that are not lists, a "notes" or "events" that is not a
//    list) are skipped or read as empty, never written through;
//  - a section tempo that is not a finite number above 0 keeps the tempo in
//    force, as the song clock does; section beat counts are bounded as the
//    song clock bounds them;
//  - character, stage and song names from the chart reach files only through
//    Paths' key check; a character file that cannot be read or names no icon
//    gives the character's name as its icon, then "face";
//  - a corrupt chart file, events file or autosave is traced and shown, and
//    the chart being edited stays;
//  - "Copy last section" copies the events present before it starts, once;
//  - without a playable instrumental the song position runs on the frame
//    clock (keys, sections and playback move it; no end wraps it to 0), and
//    the information text and a trace line say the track is missing.
#include "AttachedSprite.h"
#include "FlxUIDropDownHeader.h"
#include "FlxUIDropDownMenuCustom.h"
#include "HealthIcon.h"
#include "MusicBeatState.h"
#include "Note.h"
#include "StrumNote.h"
#include "core/Map.h"
#include "core/Reflect.h"
#include "editors/AttachedFlxText.h"
#include "flixel/FlxObject.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUITypedButton.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "lime/media/AudioBuffer.h"
#include "openfl/net/FileReference.h"

#include <functional>
#include <string>
#include <unordered_map>

class ChartingState : public MusicBeatState {
    REFLECT_CLASS_DECL(ChartingState)
public:
    ChartingState(const Dynamic& transIn = Dynamic(), const Dynamic& transOut = Dynamic());
    ~ChartingState() override;

    // ---- members, in their declared order ----
    Map<int, std::string> noteTypeIntMap = newMap<int, std::string>();
    Map<std::string, int> noteTypeMap = newMap<std::string, int>();
    bool ignoreWarnings = false;
    DynArray undos = newDynArray();
    DynArray redos = newDynArray();
    Array<Array<std::string>> eventStuff;
    Ref<FileReference> _file;
    Ref<FlxUITabMenu> UI_box;
    Ref<FlxText> bpmTxt;
    Ref<FlxObject> camPos;
    Ref<FlxSprite> strumLine;
    Ref<AttachedSprite> quant;
    Ref<FlxTypedGroup<StrumNote>> strumLineNotes;
    std::string curSong = "Test";
    int amountSteps = 0;
    Ref<FlxTypedGroup<FlxObject>> bullshitUI;
    Ref<FlxSprite> highlight;
    int CAM_OFFSET = 360;
    Ref<FlxSprite> dummyArrow;
    Ref<FlxTypedGroup<FlxSprite>> curRenderedSustains;
    Ref<FlxTypedGroup<Note>> curRenderedNotes;
    Ref<FlxTypedGroup<AttachedFlxText>> curRenderedNoteType;
    Ref<FlxTypedGroup<FlxSprite>> nextRenderedSustains;
    Ref<FlxTypedGroup<Note>> nextRenderedNotes;
    Ref<FlxSprite> gridBG;
    Ref<FlxSprite> nextGridBG;
    int daquantspot = 0;
    int curEventSelected = 0;
    int curUndoIndex = 0;
    int curRedoIndex = 0;
    Dynamic _song;
    Dynamic curSelectedNote;
    double tempBpm = 0;
    Ref<FlxSound> vocals;
    Ref<HealthIcon> leftIcon;
    Ref<HealthIcon> rightIcon;
    Ref<FlxUIInputText> value1InputText;
    Ref<FlxUIInputText> value2InputText;
    std::string currentSongName;
    Ref<FlxText> zoomTxt;
    Array<double> zoomList;
    int curZoom = 2;
    Array<Ref<FlxUIInputText>> blockPressWhileTypingOn = newArray<Ref<FlxUIInputText>>();
    Array<Ref<FlxUINumericStepper>> blockPressWhileTypingOnStepper = newArray<Ref<FlxUINumericStepper>>();
    Array<Ref<FlxUIDropDownMenuCustom>> blockPressWhileScrolling = newArray<Ref<FlxUIDropDownMenuCustom>>();
    Ref<FlxSprite> waveformSprite;
    Ref<FlxTypedGroup<FlxSprite>> gridLayer;
    Array<int> quantizations;
    std::string text;
    bool mouseQuant = false;
    Ref<FlxUICheckBox> check_mute_inst;
    Ref<FlxUICheckBox> check_vortex;
    Ref<FlxUICheckBox> check_warnings;
    Ref<FlxUICheckBox> playSoundBf;
    Ref<FlxUICheckBox> playSoundDad;
    Ref<FlxUIInputText> UI_songTitle;
    Ref<FlxUIInputText> noteSkinInputText;
    Ref<FlxUIInputText> noteSplashesInputText;
    Ref<FlxUIDropDownMenuCustom> stageDropDown;
    Ref<FlxUINumericStepper> stepperBeats;
    Ref<FlxUICheckBox> check_mustHitSection;
    Ref<FlxUICheckBox> check_gfSection;
    Ref<FlxUICheckBox> check_changeBPM;
    Ref<FlxUINumericStepper> stepperSectionBPM;
    Ref<FlxUICheckBox> check_altAnim;
    int sectionToCopy = 0;
    DynArray notesCopied;
    Ref<FlxUINumericStepper> stepperSusLength;
    Ref<FlxUIInputText> strumTimeInputText;
    Ref<FlxUIDropDownMenuCustom> noteTypeDropDown;
    int currentType = 0;
    Ref<FlxUIDropDownMenuCustom> eventDropDown;
    Ref<FlxText> descText;
    Ref<FlxText> selectedEventText;
    Ref<FlxUICheckBox> metronome;
    Ref<FlxUICheckBox> mouseScrollingQuant;
    Ref<FlxUINumericStepper> metronomeStepper;
    Ref<FlxUINumericStepper> metronomeOffsetStepper;
    Ref<FlxUICheckBox> disableAutoScrolling;
    Ref<FlxUICheckBox> waveformUseInstrumental;
    Ref<FlxUICheckBox> waveformUseVoices;
    Ref<FlxUINumericStepper> instVolume;
    Ref<FlxUINumericStepper> voicesVolume;
    bool updatedSection = false;
    double lastConductorPos = 0;
    double colorSine = 0;
    double lastSecBeats = 0;
    double lastSecBeatsNext = 0;
    bool waveformPrinted = true;
    Array<Array<Array<double>>> wavData;

    // ---- statics (they outlive each editor screen) ----
    static int GRID_SIZE;
    static int quantization;
    static int curQuant;
    static int curSec;
    static int lastSection;
    static std::string lastSong;
    static bool vortex;
    static bool goToPlayState;

    // The help text `create` puts on screen.
    static const char* const HELP_TEXT;
    // The confirmation box's text.
    static const char* const CLEAR_WARNING;

    // ---- ChartingState.cpp: tables, construction, small by-name members ----
    void generateUI();
    void undo();
    void redo();
    static int sortByTime(const Dynamic& a, const Dynamic& b);
    void destroy() override;

    // ---- ChartingStateCreate.cpp: the screen, the tracks, the icons ----
    void create() override;
    void loadSong();
    void generateSong();
    void loadJson(const std::string& song);
    std::string loadHealthIconFromCharacter(const std::string& character);
    void updateHeads();

    // ---- ChartingStateUpdate.cpp: the frame ----
    void update(double elapsed) override;
    void strumLineUpdateY();

    // ---- ChartingStateOutput.cpp: files and autosave ----
    void saveLevel();
    void saveEvents();
    void autosaveSong();
    void onSaveComplete(const Dynamic& event);
    void onSaveCancel(const Dynamic& event);
    void onSaveError(const Dynamic& event);

    // ---- ChartingStateGrid.cpp: geometry, time mapping, contents ----
    void reloadGridLayer();
    void updateZoom();
    Dynamic getSectionBeats(const Dynamic& section = Dynamic());
    double sectionStartTime(int add = 0);
    double getYfromStrum(double strumTime, bool doZoomCalc = true);
    double getStrumTime(double yPos, bool doZoomCalc = true);
    double getYfromStrumNotes(double strumTime, double beats);
    int recalculateSteps(double add = 0);
    void updateGrid();
    Ref<Note> setupNoteData(const Dynamic& row, bool isNextSection);
    Ref<FlxSprite> setupSusNote(const Ref<Note>& note);
    std::string getEventName(const Dynamic& names);

    // ---- ChartingStateEdit.cpp: notes, events, sections ----
    void addNote(const Dynamic& strum = Dynamic(), const Dynamic& data = Dynamic(), const Dynamic& type = Dynamic());
    void deleteNote(const Ref<Note>& note);
    void selectNote(const Ref<Note>& note);
    void doANoteThing(double cs, int d, const Dynamic& style);
    void changeNoteSustain(double value);
    void addSection(double sectionBeats = 4);
    void changeSection(int sec = 0, bool updateMusic = true);
    void resetSection(bool songBeginning = false);
    void clearSong();
    void clearEvents();
    DynArray getNotes();

    // ---- ChartingStateWaveform.cpp ----
    Array<Array<Array<double>>> waveformData(const Ref<AudioBuffer>& buffer, const Dynamic& bytes, double time,
                                             double endTime, double multiply = 1,
                                             Array<Array<Array<double>>> array = nullptr, double steps = 1280);
    void updateWaveform();

    // ---- ChartingStateSongTab.cpp ----
    void addSongUI();

    // ---- ChartingStateSectionTab.cpp ----
    void addSectionUI();
    void updateSectionUI();

    // ---- ChartingStateNoteTabs.cpp ----
    void addNoteUI();
    void addEventsUI();
    void updateNoteUI();
    void changeEventSelected(int change = 0);
    void setAllLabelsOffset(const Ref<FlxButton>& button, double x, double y);

    // ---- ChartingStateChartingTab.cpp: the Charting tab and widget events ----
    void addChartingUI();
    void getEvent(const std::string& id, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params = Dynamic()) override;

    // ---- ChartingStateSongTab.cpp: an accepted prompt's work runs here ----
    void closeSubState() override;

    // The shown section record (null when it does not exist).
    Dynamic shownSection() const;
    // The name lists the Song tab's drop-downs were built from.
    Array<std::string> characterList() const { return characters_; }
    Array<std::string> stageList() const { return stages_; }
    // The Section tab's "Notes" / "Events" boxes and its copy distance.
    Ref<FlxUICheckBox> pasteNotesBox() const { return checkNotes_; }
    Ref<FlxUICheckBox> pasteEventsBox() const { return checkEvents_; }
    Ref<FlxUINumericStepper> copyDistanceStepper() const { return stepperCopy_; }
    Ref<FlxUICheckBox> muteVocalsBox() const { return checkMuteVocals_; }
    Ref<FlxUICheckBox> voiceTrackBox() const { return checkVoices_; }

    // The section tools, one per button of the Section tab.
    void copySection();
    void pasteSection();
    void clearSection();
    void swapSection();
    void copyLastSection();
    void duetNotes();
    void mirrorNotes();

    // The Song tab's file and clearing buttons.
    void reloadAudio();
    void reloadJsonAsked();
    void loadAutosaveAsked();
    void loadEvents();
    void clearEventsAsked();
    void clearNotesAsked();
    void changeNotes();

    // The Events tab's buttons.
    void removeShownEvent();
    void addEventItem();

private:
    // ChartingStateUpdate.cpp
    bool keyboardBlocked();
    // True when the frame ends here.
    bool handleKeys(double elapsed);
    void musicBounds();
    // The song position: the instrumental's, or the frame clock's while no
    // playable instrumental is loaded (a missing or mistyped song).
    double songTime() const;
    void setSongTime(double ms);
    bool songPlaying() const;
    void pauseSong();
    void playSong();
    // Vocals paused at the song position.
    void syncVocals();
    void snappedMove(bool forward);
    void vortexMove(bool forward);
    void notePass(double elapsed);
    void metronomeTick();
    void writeInfoText();
    void openTestPlay();
    void playChart();
    void openEditorMenu();
    // ChartingStateSongTab.cpp
    void ask(std::function<void()> action, const std::string& message);
    // ChartingStateGrid.cpp
    void clearRendered();
    // ChartingStateCreate.cpp
    void addHelpLines();
    // ChartingStateNoteTabs.cpp: the note-type table (built-in, then the mods').
    void addNoteTypes();

    Array<std::string> characters_;
    Array<std::string> stages_;
    Ref<FlxUICheckBox> checkNotes_;
    Ref<FlxUICheckBox> checkEvents_;
    Ref<FlxUINumericStepper> stepperCopy_;
    Ref<FlxUICheckBox> checkMuteVocals_;
    Ref<FlxUICheckBox> checkVoices_;
    Ref<FlxTypedGroup<FlxText>> helpLines_;
    bool leaving_ = false;
    // No playable instrumental: the frame clock keeps the song position.
    bool silentSong_ = false;
    double clockTime_ = 0;
    bool clockPlaying_ = false;
    // An accepted prompt's work, run once the prompt has closed: a rebuild it
    // starts opens the leaving wipe, which the prompt's close would cancel.
    std::function<void()> afterPrompt_;
    // What the waveform canvas shows, so an unchanged one is not drawn again.
    struct WaveKey {
        double start = 0, end = 0;
        int height = 0;
        bool inst = false, voices = false;
        const void* instBuffer = nullptr;
        const void* voicesBuffer = nullptr;
        bool operator==(const WaveKey&) const = default;
    };
    WaveKey shownWave_;
    bool waveShown_ = false;
    // Icon names by character, read once per screen; the label font's path.
    std::unordered_map<std::string, std::string> icons_;
    std::string labelFont_;
};
