#pragma once
// The gameplay changers a play runs under: health gain and loss, instant
// death on a miss, bot play and practice. The play state holds one; by name
// they are its own fields.
struct PlayChangers {
    double healthGain = 1;
    double healthLoss = 1;
    bool instakillOnMiss = false;
    bool cpuControlled = false;
    bool practiceMode = false;
};
