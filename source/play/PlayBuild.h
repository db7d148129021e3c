#pragma once
// The play state's build over frames: the chart's notes made a part a frame
// (the walk between parts is PlayStateChart.cpp's NoteBuild) and what
// create() hands to the frames that finish the screen (PlayStateCreate.cpp).
#include "DialogueBox.h"
#include "flixel/math/FlxPoint.h"

#include <memory>

struct NoteBuild;
struct NoteBuildDrop {
    void operator()(NoteBuild* b) const;
};
using NoteBuildPtr = std::unique_ptr<NoteBuild, NoteBuildDrop>;

struct PlayBuild {
    NoteBuildPtr notes;      // null once the notes are all made
    bool notesMade = false;  // the rest of create() is left
    Ref<FlxPoint> camPos;
    Ref<DialogueBox> pixelBox;
};
