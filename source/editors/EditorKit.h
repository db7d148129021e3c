#pragma once
// What the content editors share on screen: key tests, the typing guard, the
// way back to the hub, plain labels and sounds.
//
// Typing guard: while one of an editor's text fields has the keyboard focus,
// the engine's mute and volume keys are off (empty lists) and the editor reads
// none of its own keys; Enter then ends the typing, unless the editor handles
// Enter itself. With no field focused the three key lists are set back from
// TitleState.
#include "core/Array.h"
#include "core/Object.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxSprite.h"

#include <string>

class FlxText;
class FlxUIInputText;

namespace editorkit {

bool pressed(int key);
bool justPressed(int key);
// Either Shift key held.
bool shiftHeld();

// The first focused field of the list, or null. Sets the sound keys as the
// guard says; with endOnEnter, Enter just pressed takes the focus away.
FlxUIInputText* typingGuard(const Array<Ref<FlxUIInputText>>& fields, bool endOnEnter = true);
void muteSoundKeys();
void restoreSoundKeys();

// Switches to a new editors' hub and starts the menu music (volume 1, looped).
void backToHub();
void playMenuMusic();
void playSound(const std::string& name, double volume = 1);

// True when a key built from a name read from a file may be looked up
// (Paths' key check; a refused key is traced there).
bool checkedKey(const std::string& key);

// Whether the image images/<key>.png exists in the mod folders or the base
// assets (the key checked first).
bool imageExists(const std::string& key);

// A camera list holding only `cam`.
Array<Ref<FlxCamera>> only(const Ref<FlxCamera>& cam);

// The dialogue editors' speech bubble at (70, 370): "normal" and "center"
// (with `angry`, "angry" and "center-angry" too) from the atlas
// "speech_bubble", "normal" playing, 0.9 of its width.
Ref<FlxSprite> speechBubble(bool angry);

// A plain label of automatic width and the default size.
Ref<FlxText> label(double x, double y, const std::string& text);

}  // namespace editorkit
