#pragma once
// One speaking character of the dialogue box: a portrait file
// images/dialogue/<name>.json (`PortraitJson`) and its atlas
// images/dialogue/<image> (Sparrow), with two animations per expression: the
// talking loop "<anim>" and the idle pose "<anim>-IDLE", both 24 fps.
//
// The portrait file (an untyped record, keys read by name; unknown keys are
// ignored): "image" (atlas name), "dialogue_pos" ("left", "center", "right";
// anything else stands like a left portrait that never slides), "no_antialiasing",
// "position" ([x, y] added to the resting place; missing elements 0),
// "scale" (0 or absent: the image's own size), "animations" (list of
// `PortraitAnimJson`: "anim", "loop_name", "loop_offsets", "idle_name",
// "idle_offsets"; a missing offset pair counts as [0, 0]).
//
// Rules:
//  - The file: the mod folders' copy, else "assets/" + the key, else the
//    default portrait's base file, each read only as content on disk
//    (Paths::isContentFile). A name that is not a plain key (Paths' key
//    check) is looked up like a missing one. The default file missing,
//    unreadable or not a JSON record raises RuntimeError (the play state
//    catches it and plays the song without the dialogue).
//  - An atlas that cannot be loaded leaves the portrait without frames: it
//    draws nothing and plays nothing.
//  - playAnim with a name the portrait does not have plays one of its
//    expressions at random; without expressions it sets offset (0, 0) and
//    writes a trace line. An expression whose loop is empty, missing or the
//    idle one always plays the idle pose.
#include "core/Map.h"
#include "flixel/FlxSprite.h"

#include <string>

// The portrait file and one of its expressions: untyped records.
using PortraitJson = Dynamic;
using PortraitAnimJson = Dynamic;

class DialogueCharacter : public FlxSprite {
    REFLECT_CLASS_DECL(DialogueCharacter)
public:
    static std::string IDLE_SUFFIX;
    static std::string DEFAULT_CHARACTER;
    static double DEFAULT_SCALE;

    DialogueCharacter(double x = 0, double y = 0, const Dynamic& character = Dynamic());

    PortraitJson jsonFile;
    Map<std::string, PortraitAnimJson> dialogueAnimations = newMap<std::string, PortraitAnimJson>();
    double startingPos = 0;
    bool isGhost = false;
    std::string curCharacter = "bf";
    int skiptimer = 0;
    int skipping = 0;

    void reloadCharacterJson(const std::string& character);
    void reloadAnimations();
    void playAnim(const Dynamic& animName = Dynamic(), bool playIdle = false);
    bool animationIsLoop();

    // The file's "dialogue_pos" ("" when it is not text).
    std::string dialoguePos() const;
    // Where the file of a portrait name is read from ("" when no file is
    // found, the default portrait's included).
    static std::string portraitFile(const std::string& character);
};
