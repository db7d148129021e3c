#pragma once
// The pixel dialogue box of the school songs ("senpai", "roses", "thorns";
// the song is PlayState.SONG's name in lower case): a pale backdrop, a speech
// box that plays its opening, the two speakers' portraits ("dad" left, "bf"
// right), and each line typed with a sound and a shadow. ACCEPT completes a
// typing line or moves on; after the last line everything fades for a
// second, and 1.5 s after that ACCEPT finishThing runs and the box is killed.
//
// Lines come from data/<song>/<song>Dialogue.txt, one per line, ":speaker:text"
// (the speaker between the first two ":", the text after them, trimmed).
// dialogueList is the caller's array: the box rewrites its first line to the
// text and removes lines as it goes.
//
// Rules beyond that:
//  - A line without ":" has the speaker "" and its whole trimmed text.
//  - An empty line list finishes at its first update (finishThing, then the
//    box is killed).
//  - A box atlas without the opening animation counts as opened at once.
//  - For other songs only the backdrop is built (and the box sprite, not
//    added); such a box only updates its members.
//  - The text font is "Pixel Arial 11 Bold", registered here as the pixel
//    font (mod copy of fonts/pixel.ttf first).
#include "flixel/addons/text/FlxTypeText.h"
#include "flixel/group/FlxSpriteGroup.h"

#include <functional>
#include <string>

class DialogueBox : public FlxTypedSpriteGroup<FlxSprite> {
    REFLECT_CLASS_DECL(DialogueBox)
public:
    explicit DialogueBox(bool talkingRight = true, const Array<std::string>& dialogueList = nullptr);

    Ref<FlxSprite> box;
    std::string curCharacter;
    Array<std::string> dialogueList = newArray<std::string>();
    Ref<FlxTypeText> swagDialogue;
    Ref<FlxText> dropText;
    std::function<void()> finishThing;
    std::function<void()> nextDialogueThing;
    std::function<void()> skipDialogueThing;
    Ref<FlxSprite> portraitLeft;
    Ref<FlxSprite> portraitRight;
    Ref<FlxSprite> handSelect;
    Ref<FlxSprite> bgFade;
    bool dialogueOpened = false;
    bool dialogueStarted = false;
    bool dialogueEnded = false;
    bool isEnding = false;

    void update(double elapsed) override;
    // Drops the callbacks (they hold the owner).
    void destroy() override;
    void startDialogue();
    void cleanDialog();

private:
    void startClosing();
    void finish();
    std::string song_;
    bool built_ = false;
    bool finished_ = false;
};
