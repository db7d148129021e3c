// Song position and note list control: seeking, vocal resync, clearing and
// rescaling notes.
#include "PlayState.h"

#include "Conductor.h"
#include "PlayStateHelpers.h"

#include <cmath>

// Keeps the music, the vocals and the song clock on one position, and clears or rescales notes.
// setSongTime moves all three to a given time, a negative one becoming 0, while resyncVocals takes
// the playing music as the reference. The note methods treat the waiting list and the spawned
// group alike, since a note lives in one or the other.
void PlayState::setSongTime(double time) {
    if (destroyed_) return;
    if (time < 0) time = 0;
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    if (m) m->pause();
    if (vocals) vocals->pause();
    if (m) {
        m->set_time(time);
        m->play();
    }
    if (vocals) {
        if (Conductor::songPosition <= vocals->get_length()) vocals->set_time(time);
        vocals->play();
    }
    Conductor::songPosition = time;
    progress.songTime = time;
}

void PlayState::resyncVocals() {
    // Once the finish timer exists the song is over, and playing the music here would start it
    // again.
    if (destroyed_ || progress.finishTimer) return;
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    if (!m) return;
    if (vocals) vocals->pause();
    m->play();
    if (!silentSong_) Conductor::songPosition = m->get_time();
    if (vocals) {
        // Vocals shorter than the music are not sought past their own end.
        if (Conductor::songPosition <= vocals->get_length()) vocals->set_time(Conductor::songPosition);
        vocals->play();
    }
}

void PlayState::clearNotesBefore(double time) {
    if (destroyed_) return;
    // Walks backward so that a removal does not shift the notes still to be looked at.
    for (int i = lanes.unspawnNotes->length() - 1; i >= 0; --i) {
        Ref<Note> n = lanes.unspawnNotes->at(i);
        // The margin also clears notes shortly ahead: a time of 10000 removes those before 10350.
        if (n->strumTime - 350 < time) {
            n->set_active(false);
            n->set_visible(false);
            n->ignoreNote = true;
            n->kill();
            lanes.unspawnNotes->remove(n);
            n->destroy();
        }
    }
    if (!lanes.notes) return;
    for (int i = lanes.notes->get_length() - 1; i >= 0; --i) {
        Ref<Note> n = lanes.notes->memberAt(i);
        if (n && n->strumTime - 350 < time) {
            n->ignoreNote = true;
            noteField_.removeNote(n);
        }
    }
}

double PlayState::set_songSpeed(double value) {
    // An unusable speed is still stored below, but neither stretches the notes nor sets the kill
    // offset.
    bool usable = std::isfinite(value) && value != 0;
    if (flow.generatedMusic && usable && songSpeed != 0) {
        // Going from speed 2 to 3 stretches by 1.5, and the kill offset drops from 175 to about
        // 116.7.
        double ratio = value / songSpeed;
        if (lanes.notes)
            for (const auto& b : lanes.notes->members->items)
                if (b) static_cast<Note*>(b.get())->resizeByRatio(ratio);
        for (const auto& n : lanes.unspawnNotes->items) n->resizeByRatio(ratio);
    }
    songSpeed = value;
    if (usable) noteKillOffset = 350 / value;
    return value;
}

void PlayState::KillNotes() {
    if (destroyed_) return;
    while (lanes.notes && lanes.notes->get_length() > 0) {
        Ref<Note> n = lanes.notes->memberAt(0);
        if (!n) {
            // An empty slot is shifted out by hand, or the loop would never end.
            lanes.notes->members->shift();
            continue;
        }
        noteField_.removeNote(n);
    }
    for (const Ref<Note>& n : lanes.unspawnNotes->items)
        if (n) n->destroy();
    lanes.unspawnNotes = newArray<Ref<Note>>();
    lanes.eventNotes = newDynArray();
}
