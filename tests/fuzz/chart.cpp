// A chart file (data/<song>/<song>.json): the loader, the tempo map, the
// screens' step walk and the play state's notes and holds.
#include "FuzzSupport.h"

#include "Conductor.h"
#include "MusicBeatState.h"
#include "PlayState.h"
#include "Song.h"
#include "core/Reflect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    fuzz::write("mods/data/fuzz/fuzz.json", fuzz::bytes(data, size));
    Dynamic song;
    try {
        song = Song::loadFromJson("fuzz", "fuzz");
    } catch (const RuntimeError&) {
        return 0;
    }
    Conductor::changeBPM(100);
    Conductor::mapBPMChanges(song);
    for (double t : {-1000.0, 0.0, 12345.6, 1e9}) {
        Conductor::getStep(t);
        Conductor::getBeatRounded(t);
        musicStepAt(t);
    }
    PlayState::SONG = song;
    song.set("song", "fuzz");  // no music: the longest song there can be
    auto play = make<PlayState>();
    play->generateSong("fuzz");
    play->destroy();
    PlayState::SONG = nullptr;
    return 0;
}
