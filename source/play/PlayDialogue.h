#pragma once
// The play screen's dialogue: the lines of the plain boxes, the JSON
// dialogue, how many have been shown and the box on screen. The play state
// holds one; by name they are its own fields.
#include "DialogueBoxKinet.h"

#include "core/Array.h"
#include "core/Dynamic.h"

#include <string>

struct PlayDialogue {
    Array<std::string> dialogue = newArray<std::string>({"blah blah blah", "coolswag"});
    Dynamic dialogueJson;
    int dialogueCount = 0;
    Ref<DialogueBoxKinet> kinetDialogue;
};
