// Chart to notes: scroll speed, the song's sounds, the notes and sustain
// pieces of every section, and the timed events of the chart and the
// song's events file, all in time order.
#include "PlayState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "NoteSkins.h"
#include "Paths.h"
#include "core/Trace.h"
#include "PlayStateHelpers.h"
#include "PlayStateRules.h"
#include "Song.h"
#include "play/NoteTypes.h"

#include "audio/OggDecoder.h"
#include "core/Anon.h"
#include "flixel/FlxG.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Event values keep text, give numbers their decimal text, and stay null when absent.
Dynamic eventText(const Dynamic& v) {
    if (v.isNull()) return Dynamic();
    if (v.isString()) return v;
    return Dynamic(v.toString());
}

}  // namespace

int PlayState::sortByShit(const Ref<Note>& a, const Ref<Note>& b) {
    if (!a || !b) return 0;
    if (a->strumTime < b->strumTime) return -1;
    if (b->strumTime < a->strumTime) return 1;
    return 0;
}

int PlayState::sortByTime(const Dynamic& a, const Dynamic& b) {
    double ta = a.get("strumTime").asFloat(), tb = b.get("strumTime").asFloat();
    if (ta < tb) return -1;
    if (tb < ta) return 1;
    return 0;
}

int PlayState::sortHitNotes(const Ref<Note>& a, const Ref<Note>& b) {
    if (!a || !b) return 0;
    if (a->lowPriority && !b->lowPriority) return 1;
    if (!a->lowPriority && b->lowPriority) return -1;
    return sortByShit(a, b);
}

void PlayState::generateSong(const std::string&) {
    applyScrollSpeed();
    Conductor::changeBPM(SONG.get("bpm").asFloat());
    curSong = SONG.get("song").asString();
    loadSongSounds();

    notes = make<FlxTypedGroup<Note>>();
    add(notes);

    pushEventsFile();
    holdPiecesLeft_ = playrules::MAX_HOLD_PIECES;
    holdsCutReported_ = false;
    chartEnd_ = 0;
    Dynamic sections = SONG.get("notes");
    int sectionCount = sections.length();
    {
        NoteSkins::Reuse sameSkins;
        for (int s = 0; s < sectionCount; ++s) {
            Dynamic section = sections.at(s);
            if (!section.isNull()) addSectionNotes(section);
        }
    }
    pushChartEvents(SONG.get("events"));

    std::stable_sort(unspawnNotes->items.begin(), unspawnNotes->items.end(),
                     [](const Ref<Note>& a, const Ref<Note>& b) { return sortByShit(a, b) < 0; });
    if (eventNotes->length() > 1)
        std::stable_sort(eventNotes->items.begin(), eventNotes->items.end(),
                         [](const Dynamic& a, const Dynamic& b) { return sortByTime(a, b) < 0; });
    checkEventNote();
    generatedMusic = true;
}

// The scroll type and speed of the gameplay settings over the chart's speed.
void PlayState::applyScrollSpeed() {
    std::string scrollType = ClientPrefs::getGameplaySetting("scrolltype", "multiplicative").asString();
    songSpeedType = scrollType;
    double settingSpeed = ClientPrefs::getGameplaySetting("scrollspeed", 1).asFloat();
    if (scrollType == "constant")
        set_songSpeed(settingSpeed);
    else if (scrollType == "multiplicative")
        set_songSpeed(SONG.get("speed").asFloat() * settingSpeed);
}

// The vocals (empty when the chart needs none) and the instrumental, both in the sound list.
void PlayState::loadSongSounds() {
    vocals = make<FlxSound>();
    if (SONG.get("needsVoices").asBool()) vocals->loadEmbedded(Dynamic(Paths::voices(curSong)));
    FlxG::sound->list->add(vocals);
    auto inst = make<FlxSound>();
    inst->loadEmbedded(Dynamic(Paths::inst(curSong)));
    FlxG::sound->list->add(inst);
    musicLength_ = inst->get_length();
}

// The events of data/<song>/events.json, when the file exists.
void PlayState::pushEventsFile() {
    std::string songPath = Paths::formatToSongPath(curSong);
    if (songPath.empty() || !Paths::isSafeKey(songPath)) return;
    std::string eventsName = songPath + "/events";
    if (!Paths::onDisk(Paths::modsJson(eventsName)) && !Paths::onDisk(Paths::json(eventsName))) return;
    // A damaged events file costs its events, not the song.
    Dynamic eventsSong;
    try {
        eventsSong = Song::loadFromJson("events", songPath);
    } catch (const std::exception& e) {
        TRACE("Playing ", curSong, " without its events file: ", e.what());
        return;
    }
    if (!eventsSong.isNull()) pushChartEvents(eventsSong.get("events"));
}

// Each [time, [[name, value1, value2], ...]] row becomes timed events, moved
// earlier by their early trigger.
void PlayState::pushChartEvents(const Dynamic& list) {
    int rows = list.length();
    for (int r = 0; r < rows; ++r) {
        Dynamic row = list.at(r);
        Dynamic items = row.at(1);
        int n = items.length();
        for (int i = 0; i < n; ++i) {
            Dynamic item = items.at(i);
            auto ev = newAnon();
            ev->set("strumTime", Dynamic(row.at(0).asFloat() + ClientPrefs::noteOffset));
            ev->set("event", eventText(item.at(0)));
            ev->set("value1", eventText(item.at(1)));
            ev->set("value2", eventText(item.at(2)));
            Dynamic e(ev);
            ev->set("strumTime", Dynamic(ev->get("strumTime").asFloat() - eventNoteEarlyTrigger(e)));
            eventNotes->push(e);
            eventPushed(e);
        }
    }
}

// Every note of one section with its sustain pieces. Rows whose time or lane
// is not a finite number are skipped; holds end with the song (the music's
// length, or the longest music there can be when it is missing) and the
// song's hold pieces are bounded.
void PlayState::addSectionNotes(const Dynamic& section) {
    double stepCrochet = Conductor::stepCrochet;
    double r = std::floor(songSpeed * 100 + 0.5) / 100;
    double songEnd = musicLength_ > 0 ? musicLength_ : OggDecoder::Limits{}.maxSeconds * 1000;
    bool mustHit = section.get("mustHitSection").asBool();
    bool gfSection = section.get("gfSection").asBool();
    Dynamic rows = section.get("sectionNotes");
    int rowCount = rows.length();
    int skipped = 0;
    for (int i = 0; i < rowCount; ++i) {
        Dynamic row = rows.at(i);
        double time = row.at(0).asFloat();
        double data = row.at(1).asFloat();
        if (!std::isfinite(time) || !std::isfinite(data)) {
            ++skipped;
            continue;
        }
        int lane = static_cast<int>(std::trunc(std::fmod(data, 4.0)));
        bool onPlayerSide = data > 3 ? !mustHit : mustHit;
        Note* previous = unspawnNotes->empty() ? nullptr : unspawnNotes->items.back().get();
        auto head = make<Note>(time, lane, previous);
        head->mustPress = onPlayerSide;
        double sustain = row.at(2).asFloat();
        head->sustainLength = std::isfinite(sustain) ? sustain : 0;
        head->gfNote = gfSection && data < 4;
        head->set_noteType(NoteTypes::ofRow(row.at(3), NoteTypes::list));
        head->scrollFactor->set(0, 0);
        double hold = playrules::holdLength(head->sustainLength, time, songEnd);
        if (hold < head->sustainLength) head->sustainLength = hold;
        chartEnd_ = std::max(chartEnd_, time + hold);
        int wanted = playrules::holdPieces(hold, stepCrochet, std::numeric_limits<int>::max());
        int pieces = playrules::holdPieces(hold, stepCrochet, holdPiecesLeft_ - 1);
        if (pieces < wanted && !holdsCutReported_) {
            holdsCutReported_ = true;
            TRACE("The chart's holds need more than ", playrules::MAX_HOLD_PIECES, " pieces; the rest are cut");
        }
        unspawnNotes->push(head);
        // A speed of 0 would place every piece at infinity; such pieces are left out.
        if (pieces > 0 && r > 0) {
            holdPiecesLeft_ -= pieces + 1;
            for (int k = 0; k <= pieces; ++k) {
                Note* prev = unspawnNotes->items.back().get();
                auto piece = make<Note>(time + stepCrochet * k + stepCrochet / r, lane, prev, true);
                piece->mustPress = onPlayerSide;
                piece->gfNote = head->gfNote;
                piece->set_noteType(head->noteType);
                piece->scrollFactor->set(0, 0);
                if (!head->tail) head->tail = newArray<Ref<Note>>();
                head->tail->push(piece);
                piece->set_parent(head.get());
                unspawnNotes->push(piece);
                placeOnSide(*piece, lane);
            }
        }
        placeOnSide(*head, lane);
        std::string typeKey = head->noteType.asString();
        if (noteTypeMap && !noteTypeMap->exists(typeKey)) noteTypeMap->set(typeKey, true);
    }
    if (skipped) TRACE("Skipped ", skipped, " notes without a usable time or lane");
}

// The player's notes sit on the right half; the opponent's move aside in middle scroll.
void PlayState::placeOnSide(Note& n, int lane) {
    if (n.mustPress) {
        n.x += FlxG::width / 2.0;
    } else if (ClientPrefs::middleScroll) {
        n.x += 310;
        if (lane > 1) n.x += FlxG::width / 2.0 + 25;
    }
}
