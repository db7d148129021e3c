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


// The scroll type and speed of the gameplay settings over the chart's speed.
void applyScrollSpeed(PlayState& ps) {
    std::string scrollType = ClientPrefs::getGameplaySetting("scrolltype", "multiplicative").asString();
    ps.songSpeedType = scrollType;
    double settingSpeed = ClientPrefs::getGameplaySetting("scrollspeed", 1).asFloat();
    if (scrollType == "constant") ps.set_songSpeed(settingSpeed);
    else if (scrollType == "multiplicative") ps.set_songSpeed(PlayState::SONG.get("speed").asFloat() * settingSpeed);
}

// The vocals (empty when the chart needs none) and the instrumental, both in
// the sound list; answers the instrumental's length in ms.
double loadSongSounds(PlayState& ps) {
    ps.vocals = make<FlxSound>();
    if (PlayState::SONG.get("needsVoices").asBool()) ps.vocals->loadEmbedded(Dynamic(Paths::voices(ps.curSong)));
    FlxG::sound->list->add(ps.vocals);
    auto inst = make<FlxSound>();
    inst->loadEmbedded(Dynamic(Paths::inst(ps.curSong)));
    FlxG::sound->list->add(inst);
    return inst->get_length();
}

// Each [time, [[name, value1, value2], ...]] row becomes timed events, moved
// earlier by their early trigger.
void pushChartEvents(PlayState& ps, const Dynamic& list) {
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
            ev->set("strumTime", Dynamic(ev->get("strumTime").asFloat() - ps.eventNoteEarlyTrigger(e)));
            ps.lanes.eventNotes->push(e);
            ps.eventPushed(e);
        }
    }
}

// The events of data/<song>/events.json, when the file exists.
void pushEventsFile(PlayState& ps) {
    std::string songPath = Paths::formatToSongPath(ps.curSong);
    if (songPath.empty() || !Paths::isSafeKey(songPath)) return;
    std::string eventsName = songPath + "/events";
    if (!Paths::onDisk(Paths::modsJson(eventsName)) && !Paths::onDisk(Paths::json(eventsName))) return;
    // A damaged events file costs its events, not the song.
    Dynamic eventsSong;
    try {
        eventsSong = Song::loadFromJson("events", songPath);
    } catch (const std::exception& e) {
        TRACE("Playing ", ps.curSong, " without its events file: ", e.what());
        return;
    }
    if (!eventsSong.isNull()) pushChartEvents(ps, eventsSong.get("events"));
}

}  // namespace

int PlayState::sortByShit(const Ref<Note>& a, const Ref<Note>& b) { return NoteField::sortByShit(a, b); }

int PlayState::sortByTime(const Dynamic& a, const Dynamic& b) {
    double ta = a.get("strumTime").asFloat(), tb = b.get("strumTime").asFloat();
    if (ta < tb) return -1;
    if (tb < ta) return 1;
    return 0;
}

int PlayState::sortHitNotes(const Ref<Note>& a, const Ref<Note>& b) { return NoteField::sortHitNotes(a, b); }

// Where the chart's notes stand while they are built: the next section and
// row; the skins served stay reused until the last section.
struct NoteBuild {
    double musicLength = 0;  // the instrumental's length in ms; 0 when it is missing
    Dynamic sections;
    int sectionCount = 0;
    int section = 0;
    NoteField::SectionRows rows;
    NoteSkins::Reuse sameSkins;
};

void NoteBuildDrop::operator()(NoteBuild* b) const { delete b; }

void PlayState::generateSong(const std::string&) {
    NoteBuildPtr notes = beginSongNotes();
    buildSongNotes(*notes, std::numeric_limits<int>::max());
    notes = nullptr;
    endSongNotes();
}

NoteBuildPtr PlayState::beginSongNotes() {
    applyScrollSpeed(*this);
    Conductor::changeBPM(SONG.get("bpm").asFloat());
    curSong = SONG.get("song").asString();
    double musicLength = loadSongSounds(*this);

    lanes.notes = make<FlxTypedGroup<Note>>();
    add(lanes.notes);

    pushEventsFile(*this);
    noteField_.beginChart();
    NoteBuildPtr notes(new NoteBuild());
    notes->musicLength = musicLength;
    notes->sections = SONG.get("notes");
    notes->sectionCount = notes->sections.length();
    return notes;
}

// Every note of the sections left, each head with its sustain pieces, while
// the budget lasts; holds end with the song (the music's length, or the
// longest music there can be when it is missing).
bool PlayState::buildSongNotes(NoteBuild& notes, int budget) {
    NoteField::ChartRules rules;
    rules.songEnd = notes.musicLength > 0 ? notes.musicLength : OggDecoder::Limits{}.maxSeconds * 1000;
    rules.speed = songSpeed;
    rules.gfSections = rules.linkTails = rules.reportCut = true;
    auto listType = [this](const Ref<Note>& head) {
        std::string typeKey = head->noteType.asString();
        if (noteTypeMap && !noteTypeMap->exists(typeKey)) noteTypeMap->set(typeKey, true);
    };
    for (; notes.section < notes.sectionCount; ++notes.section) {
        Dynamic section = notes.sections.at(notes.section);
        if (section.isNull()) continue;
        if (!noteField_.addSectionRows(section, rules, notes.rows, budget, listType)) return false;
        notes.rows = NoteField::SectionRows();
    }
    return true;
}

void PlayState::endSongNotes() {
    pushChartEvents(*this, SONG.get("events"));

    std::stable_sort(lanes.unspawnNotes->items.begin(), lanes.unspawnNotes->items.end(),
                     [](const Ref<Note>& a, const Ref<Note>& b) { return sortByShit(a, b) < 0; });
    if (lanes.eventNotes->length() > 1)
        std::stable_sort(lanes.eventNotes->items.begin(), lanes.eventNotes->items.end(),
                         [](const Dynamic& a, const Dynamic& b) { return sortByTime(a, b) < 0; });
    checkEventNote();
    flow.generatedMusic = true;
}
