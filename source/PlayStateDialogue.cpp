// Dialogue and video intros started by scripts.
//
// STAND-IN until the dialogue box and the video kit land: a dialogue with
// lines, and a video whose file exists, count as shown at once (the cutscene
// ends in the same call). The real box and player replace the two bodies.
#include "PlayState.h"

#include "Paths.h"

void PlayState::startDialogue(const Dynamic& dialogueFile, const Dynamic&) {
    if (kinetDialogue) return;
    if (dialogueFile.get("dialogue").length() <= 0) {
        startAndEnd();
        return;
    }
    inCutscene = true;
    precacheList->set("dialogue", "sound");
    precacheList->set("dialogueClose", "sound");
    startAndEnd();  // stand-in: no box yet
}

void PlayState::startVideo(const std::string& name) {
    inCutscene = true;
    if (!Paths::isContentFile(Paths::video(name))) {
        startAndEnd();
        return;
    }
    startAndEnd();  // stand-in: no video player yet
}

void PlayState::startAndEnd() {
    if (endingSong)
        endSong();
    else
        startCountdown();
}
