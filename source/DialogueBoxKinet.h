#pragma once
// The JSON dialogue box: a white backdrop fades in, portraits slide in from
// their side as they speak, the speech bubble opens beside the speaker and
// each line types out letter by letter. ACCEPT completes a typing line or
// moves on; after the last line the bubble closes backwards, everything fades
// and slides away, finishThing runs and the box kills itself.
//
// The dialogue file data/<song>/dialogue.json (`DialogueScriptJson`): a
// record whose "dialogue" lists the lines (`DialogueLineJson`): "portrait"
// (portrait file name; none: the default portrait, shown as the box's first
// portrait), "expression" (none or unknown: a random one), "text" (" " when
// absent or empty), "boxState" ("normal" or "angry"; anything else shows the
// normal bubble), "speed" (0.05 when absent or not a number; only the
// talking animation's rate follows it: 24 - (speed - 0.05) / 5 x 480 fps,
// within 12..48; the text always types at 0.05 s a letter), "sound" (typing
// sound; absent: "dialogue", "" types silently). The box writes the defaults
// of "text", "boxState" and "speed" back into the line record it shows.
//
// Guards: entries of "dialogue" that are not records are skipped (never
// shown); a missing bubble atlas leaves the bubble without frames (it closes
// at once); a missing finishThing is skipped.
#include "DialogueCharacter.h"
#include "TypedAlphabet.h"

#include "flixel/group/FlxSpriteGroup.h"

#include <functional>
#include <string>

// The dialogue file and one of its lines: untyped records.
using DialogueScriptJson = Dynamic;
using DialogueLineJson = Dynamic;

class DialogueBoxKinet : public FlxTypedSpriteGroup<FlxSprite> {
    REFLECT_CLASS_DECL(DialogueBoxKinet)
public:
    static double LEFT_CHAR_X;
    static double RIGHT_CHAR_X;
    static double DEFAULT_CHAR_Y;
    static int DEFAULT_TEXT_X;
    static int DEFAULT_TEXT_Y;

    // The file's text (from disk when a file is at `path`, else the packed
    // asset) parsed as JSON; RuntimeError for a file that cannot be read or
    // is not JSON.
    static DialogueScriptJson parseDialogue(const std::string& path);
    // Lays the bubble out for its current animation.
    static void updateBoxOffsets(const Ref<FlxSprite>& box);

    // `song`: the music to fade in (null or "": none).
    explicit DialogueBoxKinet(const DialogueScriptJson& dialogueList, const Dynamic& song = Dynamic());

    Ref<TypedAlphabet> dialogue;
    DialogueScriptJson dialogueList;
    std::function<void()> finishThing;
    std::function<void()> nextDialogueThing;
    std::function<void()> skipDialogueThing;
    Ref<FlxSprite> bgFade;
    Ref<FlxSprite> box;
    std::string textToType;
    Array<Ref<DialogueCharacter>> arrayCharacters = newArray<Ref<DialogueCharacter>>();
    int currentText = 0;
    double offsetPos = -600;
    Array<std::string> textBoxTypes = newArray<std::string>({"normal", "angry"});
    std::string curCharacter;
    bool dialogueStarted = false;
    bool dialogueEnded = false;
    int scrollSpeed = 4000;
    Ref<TypedAlphabet> daText;
    bool ignoreThisFrame = true;
    std::string closeSound = "dialogueClose";
    double closeVolume = 1;
    int lastCharacter = -1;
    std::string lastBoxType;

    void spawnCharacters();
    void startNextDialog();
    void update(double elapsed) override;
    // Drops the callbacks (they hold the owner).
    void destroy() override;

private:
    int lineCount() const;
    // Moves currentText past entries that are not line records.
    void skipNonLines();
    void openPhase(double elapsed, double s);
    void closingPhase(double elapsed, double s);
    void startClosing();
    void dropMember(Ref<FlxSprite>& s);
    bool finished_ = false;
};
