#pragma once
// Where the play is in its course: the song generated, starting or ending,
// a cutscene, the pause, a reset or pause allowed, death and the leaving
// transition. The play state holds one; by name they are its own fields.
struct PlayFlow {
    bool generatedMusic = false;
    bool endingSong = false;
    bool startingSong = false;
    bool inCutscene = false;
    bool paused = false;
    bool canReset = true;
    bool canPause = true;
    bool isDead = false;
    bool transitioning = false;
};
