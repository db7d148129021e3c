#pragma once
// The input probe (jivvin_input_probe, used by scripts/bench-input-x11.sh):
// the game as it runs, gone from its first frame straight to a song with no
// notes (ghost tapping on). Prints "ready" once the song plays, then for each
// key press the moment the play state judges it at, on CLOCK_MONOTONIC in
// nanoseconds: "judged <ns>" (the moment of dispatch less the press's lag).
// JIVVIN_PROBE_UPDATE_MS adds that much busy work to every update.
void installInputProbe();
// Prints the frame rate and the update's average cost since "ready".
void inputProbeDone();
