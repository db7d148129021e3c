#pragma once
// The files a song's build will load, decoded on worker threads while the
// leaving wipe plays: at the choice of a song, the song's music, its
// characters' and icons' pictures (found through their files), a built-in
// stage's scenery (StageBase::filesOf), the HUD's files and the files the
// last build on the same stage loaded are looked up
// by the same lookups the loads use (quietly: the loads report as ever) and
// handed to the image and sound preload lists. The build's loads
// take the decoded results (waiting for a file a worker is on, decoding one
// no worker reached), so the build loads the same things either way; a file
// the build asks for that is not on the list is decoded as it asks. A switch
// due before the workers are through waits for them a few milliseconds a
// frame, at most 130 ms in all (the frames between update nothing). At the
// end of the build (its Paths::clearUnusedMemory, or else the first frame
// after the switch) what was not taken is dropped and what was loaded since
// the choice is kept for the next one.
#include <string>
#include <vector>

class SongPreload {
public:
    // At the choice of the chart in PlayState::SONG (no chart: nothing).
    static void start();
    // Drops what was not taken and keeps what was loaded since start().
    static void finish();
    static bool active();
    // The files of the last start(), in the order given to the workers.
    static const std::vector<std::string>& images();
    static const std::vector<std::string>& sounds();
    // Forgets what earlier builds loaded.
    static void forget();
    // Whether a switch due before the workers are through waits for them (the
    // program's loop turns it on; off, the build takes what is ready and
    // decodes the rest, the switch coming in the frame after the wipe).
    static void holdSwitches(bool on);
};
