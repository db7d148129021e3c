#pragma once
// The lanes of one play: chart rows to notes with their hold pieces (under
// the song's piece budget), the spawn window, the frame walk over the living
// notes, presses and grades. The screen that owns a field keeps the lists it
// works on as its own members (scripts reach them by name): the notes group,
// the waiting notes and the two receptor rows. The song time, the scroll
// speed and the grade table come in as values; the field never writes the
// song clock.
#include "Note.h"
#include "NoteSplash.h"
#include "Rating.h"
#include "StrumNote.h"
#include "play/NoteTypes.h"

#include "core/Array.h"
#include "core/Dynamic.h"
#include "flixel/FlxBasic.h"
#include "flixel/group/FlxTypedGroup.h"

#include <functional>
#include <limits>
#include <vector>

class NoteField {
public:
    NoteField(Ref<FlxTypedGroup<Note>>& notes, Array<Ref<Note>>& unspawnNotes,
              Ref<FlxTypedGroup<StrumNote>>& playerStrums, Ref<FlxTypedGroup<StrumNote>>& opponentStrums)
        : notes_(notes), unspawn_(unspawnNotes), player_(playerStrums), opponent_(opponentStrums) {}
    NoteField(const NoteField&) = delete;
    NoteField& operator=(const NoteField&) = delete;

    // Time order; -1, 0 or 1.
    static int sortByShit(const Ref<Note>& a, const Ref<Note>& b);
    // Low-priority notes after the others, then time order.
    static int sortHitNotes(const Ref<Note>& a, const Ref<Note>& b);

    // ---- chart rows to notes
    struct ChartRules {
        double songEnd = 0;  // holds end here
        double speed = 0;    // the scroll speed the pieces are spaced for; 0 or below builds none
        double stretch = 1;  // the pieces' resize ratio once built (their speed against the running one)
        double from = -std::numeric_limits<double>::infinity();  // rows before it are left out...
        bool fromStart = false;                                  // ...with the rows of a negative lane, when set
        bool gfSections = false;                     // a "gfSection" makes its opponent-side notes the girlfriend's
        bool linkTails = false;                      // the head lists its pieces, each piece names its head
        bool reportCut = false;                      // a trace line once when the budget cuts holds
        Array<std::string> types = NoteTypes::list;  // what a numeric note type counts in
    };
    // Starts a chart: the whole piece budget, no chart end yet.
    void beginChart();
    // The notes of one section, each head followed by its hold pieces, into
    // the waiting list; onHead sees each head once it is placed. Rows whose
    // time or lane is not a finite number are skipped (and traced).
    void addSection(const Dynamic& section, const ChartRules& rules,
                    const std::function<void(const Ref<Note>&)>& onHead = nullptr);
    // A section built over several calls: the first row not yet read and the
    // rows skipped so far.
    struct SectionRows {
        int next = 0;
        int skipped = 0;
    };
    // addSection from rows.next on, row by row while `budget` (the notes and
    // pieces still to make in this call, counted down) is above 0. True once
    // the section's last row is read; its skipped rows are traced then.
    bool addSectionRows(const Dynamic& section, const ChartRules& rules, SectionRows& rows, int& budget,
                        const std::function<void(const Ref<Note>&)>& onHead = nullptr);
    // The end of the last note or hold of the chart so far.
    double chartEnd() const { return chartEnd_; }
    // The player's notes sit on the right half; the opponent's move aside in
    // middle scroll.
    static void placeOnSide(Note& n, int lane);

    // ---- spawn window
    // How far ahead of its time the first waiting note comes into play: the
    // lead, divided by the scroll speed and by the note's own speed when
    // either is between 0 and 1.
    double spawnLead(double spawnTime, double speed) const;
    // Waiting notes due before songMs + lead go to the front of the notes
    // group. Each one goes through onSpawn (when given) before it leaves the
    // waiting list; onSpawn false stops. Without it the frame's notes leave
    // the list in one cut. The number of notes spawned.
    int spawn(double songMs, double lead, const std::function<bool(const Ref<Note>&)>& onSpawn = nullptr);

    // ---- the frame walk
    // Steps every living note once, on a snapshot: hits and misses take notes
    // out of the group meanwhile. step(Note&) false ends the walk. The number
    // of notes stepped.
    template <class Step>
    int walk(Step&& step) {
        const auto& members = notes_->members->items;
        std::vector<Ref<Note>> living;
        living.reserve(members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            // Each member's first line, a few places ahead, so the loads overlap.
            if (i + 8 < members.size() && members[i + 8]) __builtin_prefetch(members[i + 8].get());
            const auto& b = members[i];
            if (b && b->alive && b->exists) living.push_back(Ref<Note>(static_cast<Note*>(b.get())));
        }
        int stepped = 0;
        for (size_t i = 0; i < living.size(); ++i) {
            // The walk waits on memory otherwise.
            if (i + 4 < living.size()) FlxBasic::loadAhead(living[i + 4].get());
            // The snapshot's hold goes while the note is still in the cache.
            Ref<Note> held = std::move(living[i]);
            Note& n = *held;
            // Notes leave play killed first, so a dead one has left the group.
            if (n.destroyed || !n.alive || !n.exists) continue;
            ++stepped;
            if (!step(n)) break;
        }
        return stepped;
    }
    // The receptor of the note's lane on its own side; null outside 0..3.
    Ref<StrumNote> strumOf(const Note& n) const;
    struct Scroll {
        double songMs = 0;
        double speed = 1;   // the play's scroll speed
        double beatMs = 0;  // a beat's length at the chart's tempo
        double bpm = 0;     // the chart's tempo
        bool pixel = false;
        double pixelZoom = 6;
    };
    // A note follows its receptor along the receptor's direction by its
    // distance in time; down-scroll hold pieces get their fixed offsets.
    static void placeOnStrum(Note& n, const StrumNote& strum, const Scroll& s);
    // A hold piece being played (or the opponent's) is cut off at the
    // receptor's centre.
    static void clipAtStrum(Note& n, const StrumNote& strum);

    // ---- receptors and splashes
    // A receptor's resting alpha: the opponent's are hidden or dimmed by the settings.
    static double receptorAlpha(int player);
    // Puts a receptor into its side's row (the opponent's move aside in
    // middle scroll) and into `all`.
    void addReceptor(const Ref<StrumNote>& strum, int player, int lane, FlxTypedGroup<StrumNote>& all);
    // The receptor `id` of a row lights up for `time` seconds.
    static void lightReceptor(const Ref<FlxTypedGroup<StrumNote>>& row, int id, double time);
    struct SplashLook {
        Dynamic skin = "noteSplashes";
        double hue = 0, sat = 0, brt = 0;
    };
    // The chart's splash skin (else "noteSplashes") in the colour setting of
    // colourLane (none outside the settings), or the note's own look.
    // noteNeedsColour: the note's look only where the lane has a colour.
    static SplashLook splashLook(int colourLane, const Note* note, bool noteNeedsColour);
    static void spawnSplash(FlxTypedGroup<NoteSplash>& group, double x, double y, int data, const SplashLook& look);

    // ---- presses and grades
    // The living notes one press of the lane may hit, earliest first (low
    // priority last). blocked(note) leaves a note out; open is set when some
    // player note anywhere could be hit now.
    std::vector<Ref<Note>> hittable(int lane, const std::function<bool(const Note&)>& blocked,
                                    bool* open = nullptr) const;
    // Hits the first of `hittable` and every note within 1 ms of it: a note
    // further away ends the press. hit(note) says whether it hit; the hits
    // before the last leave play.
    void pressOn(const std::vector<Ref<Note>>& hittable, const std::function<bool(const Ref<Note>&)>& hit);
    // The player's hold pieces under held lanes (held(lane)) that can be hit.
    std::vector<Ref<Note>> heldPieces(const std::function<bool(int)>& held,
                                      const std::function<bool(const Note&)>& blocked) const;
    // The other living notes of the note's lane and kind within `within` ms of it.
    std::vector<Ref<Note>> stackedOn(const Note& note, double within) const;
    // The grade a hit of the note at atMs earns in `grades`; null for an empty table.
    static Ref<Rating> grade(const Array<Ref<Rating>>& grades, const Note& note, double atMs);

    // Kills, takes out of the notes group and destroys, once.
    void removeNote(const Ref<Note>& note);

private:
    Ref<FlxTypedGroup<Note>>& notes_;
    Array<Ref<Note>>& unspawn_;
    Ref<FlxTypedGroup<StrumNote>>& player_;
    Ref<FlxTypedGroup<StrumNote>>& opponent_;
    int holdPiecesLeft_ = 0;
    double chartEnd_ = 0;
    bool holdsCutReported_ = false;
};
