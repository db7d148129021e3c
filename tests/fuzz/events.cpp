// A song's events file (data/<song>/events.json), as the play state reads it.
#include "FuzzSupport.h"

#include "PlayState.h"
#include "Song.h"
#include "core/Anon.h"

// Writes the input as a song's events file, loads it directly, then has a PlayState generate that
// song. A RuntimeError ends only the direct load.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    fuzz::write("mods/data/fuzz/events.json", fuzz::bytes(data, size));
    try {
        Song::loadFromJson("events", "fuzz");
    } catch (const RuntimeError&) {
    }
    // The chart brings no notes or events, which leaves the file as their source.
    auto song = newAnon();
    song->set("song", "fuzz");
    song->set("bpm", 120);
    song->set("notes", newDynArray());
    song->set("events", newDynArray());
    PlayState::SONG = Dynamic(song);
    auto play = make<PlayState>();
    play->generateSong("fuzz");
    play->destroy();
    PlayState::SONG = nullptr;
    return 0;
}
