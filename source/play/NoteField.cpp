// The lanes of one play: chart rows to notes, spawning, placing, presses.
#include "play/NoteField.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "PlaySession.h"
#include "PlayStateRules.h"

#include "StringTools.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRect.h"

#include <algorithm>
#include <cmath>
#include <span>

// Orders by strumTime, earliest first. Equal times, or a null on either side, compare as equal.
int NoteField::sortByShit(const Ref<Note>& a, const Ref<Note>& b) {
    if (!a || !b) return 0;
    if (a->strumTime < b->strumTime) return -1;
    if (a->strumTime > b->strumTime) return 1;
    return 0;
}

// Puts lowPriority notes behind all others whatever their time: a normal note at 1050 comes before
// a lowPriority one at 1000. Within the same priority the earlier note wins.
int NoteField::sortHitNotes(const Ref<Note>& a, const Ref<Note>& b) {
    if (!a || !b) return 0;
    if (a->lowPriority && !b->lowPriority) return 1;
    if (!a->lowPriority && b->lowPriority) return -1;
    return sortByShit(a, b);
}

// Resets what is counted across a whole chart, so it belongs before the first section and not
// between sections: the allowance of hold pieces is shared by all of them.
void NoteField::beginChart() {
    holdPiecesLeft_ = playrules::MAX_HOLD_PIECES;
    holdsCutReported_ = false;
    chartEnd_ = 0;
}

// Adds a whole section in one call, by giving addSectionRows a fresh cursor and a budget too large
// to run out.
void NoteField::addSection(const Dynamic& section, const ChartRules& rules,
                           const std::function<void(const Ref<Note>&)>& onHead) {
    SectionRows rows;
    int budget = std::numeric_limits<int>::max();
    addSectionRows(section, rules, rows, budget, onHead);
}

// Can be resumed: `at` remembers the next row, and `budget` is the number of notes this call may
// still add. Returns false when rows remain, in which case the caller passes the same `at` again,
// and true once the section is done. The budget is tested only between rows, so a long hold can
// take it below zero.
bool NoteField::addSectionRows(const Dynamic& section, const ChartRules& rules, SectionRows& at, int& budget,
                               const std::function<void(const Ref<Note>&)>& onHead) {
    double stepCrochet = Conductor::stepCrochet;
    // The speed rounded to two decimals, so 1.234 counts as 1.23.
    double r = std::floor(rules.speed * 100 + 0.5) / 100;
    bool mustHit = section.get("mustHitSection").asBool();
    bool gfSection = rules.gfSections && section.get("gfSection").asBool();
    Dynamic rows = section.get("sectionNotes");
    int rowCount = rows.length();
    for (; at.next < rowCount && budget > 0; ++at.next) {
        Dynamic row = rows.at(at.next);
        double time = row.at(0).asFloat();
        double data = row.at(1).asFloat();
        // Must come before the lane is cast to int, which is undefined for NaN or infinity.
        if (!std::isfinite(time) || !std::isfinite(data)) {
            ++at.skipped;
            continue;
        }
        // When starting from a chosen time, rows with a lane of -1 or less and rows before that
        // time are left out. They are not counted as skipped.
        if (rules.fromStart && (!(data > -1) || time < rules.from)) continue;
        // Columns 0 to 3 and 4 to 7 both map to lanes 0 to 3. Column 6 is lane 2 on the side the
        // section does not name, so with mustHitSection set it goes to the opponent.
        int lane = static_cast<int>(std::trunc(std::fmod(data, 4.0)));
        bool onPlayerSide = data > 3 ? !mustHit : mustHit;
        // The last note added so far, which may be a hold piece of the row before; null for the
        // first note.
        Note* previous = unspawn_->empty() ? nullptr : unspawn_->items.back().get();
        auto head = make<Note>(time, lane, previous);
        head->mustPress = onPlayerSide;
        double sustain = row.at(2).asFloat();
        head->sustainLength = std::isfinite(sustain) ? sustain : 0;
        if (rules.gfSections) head->gfNote = gfSection && data < 4;
        head->set_noteType(NoteTypes::ofRow(row.at(3), rules.types));
        head->scrollFactor->set(0, 0);
        double hold = playrules::holdLength(head->sustainLength, time, rules.songEnd);
        if (hold < head->sustainLength) head->sustainLength = hold;
        chartEnd_ = std::max(chartEnd_, time + hold);
        // The loop below makes pieces + 1 notes, hence the cap of one less than what is left: with
        // 5 left, at most 4 is asked for and 5 are made. The uncapped count serves only to tell
        // whether the hold was cut.
        int wanted = playrules::holdPieces(hold, stepCrochet, std::numeric_limits<int>::max());
        int pieces = playrules::holdPieces(hold, stepCrochet, holdPiecesLeft_ - 1);
        if (rules.reportCut && pieces < wanted && !holdsCutReported_) {
            holdsCutReported_ = true;
            TRACE("The chart's holds need more than ", playrules::MAX_HOLD_PIECES, " pieces; the rest are cut");
        }
        // Added before its pieces, so that the first piece finds the head as its previous note.
        unspawn_->push(head);
        --budget;
        // A speed of 0 would place every piece at infinity; such pieces are left out.
        if (pieces > 0 && r > 0) {
            holdPiecesLeft_ -= pieces + 1;
            budget -= pieces + 1;
            for (int k = 0; k <= pieces; ++k) {
                Note* prev = unspawn_->items.back().get();
                // At time 1000 with a step of 100 and a speed of 2, the pieces fall at 1050, 1150,
                // 1250 and so on.
                auto piece = make<Note>(time + stepCrochet * k + stepCrochet / r, lane, prev, true);
                piece->mustPress = onPlayerSide;
                if (rules.gfSections) piece->gfNote = head->gfNote;
                piece->set_noteType(head->noteType);
                piece->scrollFactor->set(0, 0);
                if (rules.linkTails) {
                    if (!head->tail) head->tail = newArray<Ref<Note>>();
                    head->tail->push(piece);
                    piece->set_parent(head.get());
                }
                unspawn_->push(piece);
                placeOnSide(*piece, lane);
            }
            // The pieces just added are the last pieces + 1 entries: with 10 notes in the list and
            // pieces = 3, these are indices 6 to 9. The head is not resized.
            if (rules.stretch != 1)
                for (int k = unspawn_->length() - pieces - 1; k < unspawn_->length(); ++k)
                    unspawn_->at(k)->resizeByRatio(rules.stretch);
        }
        placeOnSide(*head, lane);
        // Runs last, when the head has its type, side and length and its pieces are in the list.
        if (onHead) onHead(head);
    }
    if (at.next < rowCount) return false;
    // The count lives in `at`, so a section added over several calls is reported once, with its
    // total.
    if (at.skipped) TRACE("Skipped ", at.skipped, " notes without a usable time or lane");
    at.skipped = 0;
    return true;
}

// Shifts a note to its side by the same amounts addReceptor uses for the opponent's receptors, so
// the two must change together. With middleScroll and a width of 1280, opponent lanes 0 and 1 move
// by 310 and lanes 2 and 3 by 310 + 640 + 25 = 975, leaving the middle free.
void NoteField::placeOnSide(Note& n, int lane) {
    if (n.mustPress) {
        n.x += FlxG::width / 2.0;
    } else if (ClientPrefs::middleScroll) {
        n.x += 310;
        if (lane > 1) n.x += FlxG::width / 2.0 + 25;
    }
}

double NoteField::spawnLead(double spawnTime, double speed) const {
    double lead = spawnTime;
    if (speed < 1 && speed > 0) lead /= speed;
    double mult = !unspawn_->empty() && unspawn_->at(0) ? unspawn_->at(0)->multSpeed : 1;
    if (mult < 1 && mult > 0) lead /= mult;
    return lead;
}

// Each spawned note goes to the front of the group and leaves the front of
// the list after onSpawn; with no onSpawn to see them in between, the frame's
// spawned notes go in front together (newest first, as one by one) and leave
// the list in one cut.
int NoteField::spawn(double songMs, double lead, const std::function<bool(const Ref<Note>&)>& onSpawn) {
    if (unspawn_->empty() || !unspawn_->at(0)) return 0;
    auto& waiting = unspawn_->items;
    size_t cut = 0;
    // Stops at the first note that is not due, so the waiting list must be sorted by strumTime; a
    // late note in front would hold back those behind it.
    auto due = [&](size_t i) { return i < waiting.size() && waiting[i] && waiting[i]->strumTime - songMs < lead; };
    if (!onSpawn) {
        while (due(cut)) ++cut;
        if (cut == 0) return 0;
        // The span points into the waiting list itself, so the notes are inserted and marked
        // before the list is cut.
        notes_->insertFront(std::span<const Ref<Note>>(waiting.data(), cut));
        for (size_t i = 0; i < cut; ++i) waiting[i]->spawned = true;
        unspawn_->removeRange(0, static_cast<int>(cut));
        return static_cast<int>(cut);
    }
    auto flush = [&] {
        unspawn_->removeRange(0, static_cast<int>(cut));
        cut = 0;
    };
    int spawned = 0;
    while (due(cut)) {
        // Held by its own Ref and later removed by identity, not by position, so the right note
        // leaves even if onSpawn changed the list.
        Ref<Note> dunce = waiting[cut];
        notes_->insert(0, dunce);
        dunce->spawned = true;
        ++spawned;
        if (!onSpawn(dunce)) return spawned;
        flush();
        unspawn_->remove(dunce);
    }
    flush();
    return spawned;
}

// Gives null for a lane outside 0 to 3, or when that side has no receptor there.
Ref<StrumNote> NoteField::strumOf(const Note& n) const {
    const Ref<FlxTypedGroup<StrumNote>>& side = n.mustPress ? player_ : opponent_;
    return n.noteData >= 0 && n.noteData < 4 && side && n.noteData < side->get_length() ? side->memberAt(n.noteData)
                                                                                        : nullptr;
}

void NoteField::placeOnStrum(Note& n, const StrumNote& strum, const Scroll& s) {
    double speed = s.speed;
    double sx = strum.x + n.offsetX;
    double sy = strum.y + n.offsetY;
    double sAngle = strum.angle + n.offsetAngle;
    double sAlpha = strum.alpha * n.multAlpha;
    double dir = strum.direction;
    bool down = strum.downScroll;
    // The signed distance from the receptor. A note 1000 ms ahead at speed 1 is at 450, or at -450
    // with downScroll; it reaches 0 at its strumTime.
    n.distance = (s.songMs - n.strumTime) * (down ? 0.45 : -0.45) * speed * n.multSpeed;
    // A direction of 90 adds no turn.
    if (n.copyAngle) n.set_angle(dir - 90 + sAngle);
    if (n.copyAlpha) n.set_alpha(sAlpha);
    if (n.copyX) n.set_x(sx + strum.directionCos() * n.distance);
    if (!n.copyY) return;
    double y = sy + strum.directionSin() * n.distance;
    // Hold pieces in downScroll need extra offsets to join up. At speed 1 and 100 BPM (600 ms per
    // beat) the correcting terms vanish: a non-pixel end piece gets 10.5 * 1.5 * 1.5 - 19 = 4.625,
    // and every piece gets half of swagWidth.
    if (down && n.isSustainNote) {
        if (StringTools::endsWith(n.curAnimName(), "end")) {
            y += 10.5 * (s.beatMs / 400) * 1.5 * speed + 46 * (speed - 1);
            y -= 46 * (1 - s.beatMs / 600) * speed;
            if (s.pixel) y += 8 + (6 - n.originalHeightForCalcs) * s.pixelZoom;
            else y -= 19;
        }
        y += Note::swagWidth / 2 - 60.5 * (speed - 1);
        y += 27.5 * (s.bpm / 100 - 1) * (speed - 1);
    }
    n.set_y(y);
}

void NoteField::clipAtStrum(Note& n, const StrumNote& strum) {
    // A player's piece is cut once it was hit, or while it cannot be hit yet but the note before
    // it was. An opponent's piece is cut unless it is marked ignoreNote.
    bool clip = n.mustPress ? (n.wasGoodHit || (n.prevNote && n.prevNote->wasGoodHit && !n.canBeHit)) : !n.ignoreNote;
    if (!clip) return;
    double center = strum.y + n.offsetY + Note::swagWidth / 2;
    if (strum.downScroll) {
        if (n.y - n.offset->y * n.scale->y + n.height >= center && n.scale->y != 0) {
            auto rect = newRect(0, 0, n.frameWidth, n.frameHeight);
            // The rectangle is in unscaled frame pixels, hence the division. With the centre at
            // 100, y at 80, scale 1 and a frame height of 44, the last 20 rows of the frame stay.
            rect->height = (center - n.y) / n.scale->y;
            rect->y = n.frameHeight - rect->height;
            n.set_clipRect(rect);
        }
    } else if (n.y + n.offset->y * n.scale->y <= center && n.scale->x != 0 && n.scale->y != 0) {
        auto rect = newRect(0, 0, n.width / n.scale->x, n.height / n.scale->y);
        // With the same numbers, the first 20 rows are dropped and the remaining 24 stay.
        rect->y = (center - n.y) / n.scale->y;
        rect->height -= rect->y;
        n.set_clipRect(rect);
    }
}

// An opponent receptor is invisible when the setting turns it off, even with middleScroll, and
// otherwise dimmed to 0.35 by middleScroll.
double NoteField::receptorAlpha(int player) {
    if (player >= 1) return 1;
    if (!ClientPrefs::opponentStrums) return 0;
    return ClientPrefs::middleScroll ? 0.35 : 1;
}

// Any player other than 1 counts as the opponent. The shift comes before postAddedToGroup, which
// runs once the strum is in its own row and in `all`.
void NoteField::addReceptor(const Ref<StrumNote>& strum, int player, int lane, FlxTypedGroup<StrumNote>& all) {
    if (player == 1) {
        player_->add(strum);
    } else {
        if (ClientPrefs::middleScroll) {
            strum->x += 310;
            if (lane > 1) strum->x += FlxG::width / 2.0 + 25;
        }
        opponent_->add(strum);
    }
    all.add(strum);
    strum->postAddedToGroup();
}

void NoteField::lightReceptor(const Ref<FlxTypedGroup<StrumNote>>& row, int id, double time) {
    if (!row || id < 0 || id >= row->get_length()) return;
    Ref<StrumNote> spr = row->memberAt(id);
    if (!spr) return;
    spr->playAnim("confirm", true);
    spr->resetAnim = time;
}

// Builds the look in layers, later ones winning: the defaults, the chart's skin, the lane's
// colours, then the note's own values. With noteNeedsColour set, the note's values count only if
// the lane has a full colour entry.
NoteField::SplashLook NoteField::splashLook(int colourLane, const Note* note, bool noteNeedsColour) {
    SplashLook look;
    Dynamic chartSkin = PlaySession::SONG.isNull() ? Dynamic() : PlaySession::SONG.get("splashSkin");
    if (chartSkin.isString() && !chartSkin.str().empty()) look.skin = chartSkin;
    const auto& hsv = ClientPrefs::arrowHSV;
    int lane = colourLane;
    bool coloured = lane >= 0 && hsv && lane < hsv->length() && (*hsv)[lane] && (*hsv)[lane]->length() >= 3;
    if (coloured) {
        // Settings are stored as degrees and percentages: 90, -50, 20 becomes 0.25, -0.5, 0.2.
        look.hue = (*(*hsv)[lane])[0] / 360.0;
        look.sat = (*(*hsv)[lane])[1] / 100.0;
        look.brt = (*(*hsv)[lane])[2] / 100.0;
    }
    if (note && (coloured || !noteNeedsColour)) {
        look.skin = note->noteSplashTexture;
        look.hue = note->noteSplashHue;
        look.sat = note->noteSplashSat;
        look.brt = note->noteSplashBrt;
    }
    return look;
}

void NoteField::spawnSplash(FlxTypedGroup<NoteSplash>& group, double x, double y, int data, const SplashLook& look) {
    // May be a splash that was used before, so place, lane and look are passed anew each time.
    Ref<NoteSplash> splash = group.recycleT();
    splash->setupNoteSplash(x, y, data, look.skin, look.hue, look.sat, look.brt);
    group.add(splash);
}

// Collects the notes a press in `lane` could hit, best candidate first. `open` becomes true if any
// lane has such a note; it is not set to false here, so the caller must initialise it.
std::vector<Ref<Note>> NoteField::hittable(int lane, const std::function<bool(const Note&)>& blocked,
                                           bool* open) const {
    std::vector<Ref<Note>> out;
    for (const auto& b : notes_->members->items) {
        if (!b || !b->alive || !b->exists) continue;
        auto* n = static_cast<Note*>(b.get());
        if (!n->canBeHit || !n->mustPress || n->tooLate || n->wasGoodHit || n->isSustainNote ||
            (blocked && blocked(*n)))
            continue;
        if (n->noteData == lane) out.emplace_back(n);
        if (open) *open = true;
    }
    // Stable, so notes of equal rank keep their order in the group.
    std::stable_sort(out.begin(), out.end(),
                     [](const Ref<Note>& a, const Ref<Note>& b) { return sortHitNotes(a, b) < 0; });
    return out;
}

void NoteField::pressOn(const std::vector<Ref<Note>>& hittable, const std::function<bool(const Ref<Note>&)>& hit) {
    std::vector<Ref<Note>> hitNow;
    bool stop = false;
    for (const Ref<Note>& n : hittable) {
        for (const Ref<Note>& done : hitNow) {
            if (std::abs(done->strumTime - n->strumTime) < 1)
                removeNote(done);  // once only: removeNote skips a destroyed note
            else stop = true;
        }
        if (!stop && hit(n)) hitNow.push_back(n);
    }
}

// Returns a separate list, so the caller can remove notes while going through it. `held` is asked
// only about lanes 0 to 3.
std::vector<Ref<Note>> NoteField::heldPieces(const std::function<bool(int)>& held,
                                             const std::function<bool(const Note&)>& blocked) const {
    std::vector<Ref<Note>> out;
    for (const auto& b : notes_->members->items) {
        if (!b || !b->alive || !b->exists) continue;
        auto* n = static_cast<Note*>(b.get());
        if (n->isSustainNote && n->noteData >= 0 && n->noteData < 4 && !(blocked && blocked(*n)) && held(n->noteData) &&
            n->canBeHit && n->mustPress && !n->tooLate && !n->wasGoodHit)
            out.emplace_back(n);
    }
    return out;
}

// Finds other living notes of the same lane and kind, head or hold piece. The limit is exclusive:
// with `within` at 10, a note exactly 10 ms away is left out.
std::vector<Ref<Note>> NoteField::stackedOn(const Note& note, double within) const {
    std::vector<Ref<Note>> out;
    if (!notes_) return out;
    for (const auto& b : notes_->members->items) {
        if (!b || !b->alive || b.get() == &note) continue;
        auto* n = static_cast<Note*>(b.get());
        if (n->noteData == note.noteData && n->isSustainNote == note.isSustainNote &&
            std::abs(note.strumTime - n->strumTime) < within)
            out.emplace_back(n);
    }
    return out;
}

Ref<Rating> NoteField::grade(const Array<Ref<Rating>>& grades, const Note& note, double atMs) {
    // The offset is added before the sign is dropped, so it shifts early and late hits in opposite
    // ways. With an offset of 5 and a note at 1000, a press at 1020 counts as 15 ms off and one at
    // 980 as 25.
    return Conductor::judgeAmong(grades, std::abs(note.strumTime - atMs + ClientPrefs::ratingOffset));
}

// Takes the note out of play, then out of the group, and destroys it last, so the group does not
// keep a destroyed member. A null or already destroyed note is ignored, which pressOn relies on
// when it passes the same note twice.
void NoteField::removeNote(const Ref<Note>& note) {
    if (!note || note->destroyed) return;
    note->set_active(false);
    note->set_visible(false);
    note->kill();
    if (notes_) notes_->removeAt(notes_->lastIndexOf(note), true);  // leaving notes are the oldest, at the end
    note->destroy();
}
