/*
 * Plays a scripted conversation as a small state machine driven by update. The constructor builds
 * backdrop, portraits, bubble and text in drawing order, back to front, then shows the first line.
 * While dialogueEnded is false, openPhase reads ACCEPT, keeps the animations going and slides the
 * portraits; startClosing flips that flag, and closingPhase then runs until bubble and backdrop
 * are both gone. currentText is the index of the next line to show, not the one on screen, and
 * lastCharacter is the current speaker's index in arrayCharacters. A null box, bgFade or daText
 * means that member has been removed, so code that can run late tests for it.
 */
#include "DialogueBoxKinet.h"

#include "ClientPrefs.h"
#include "Controls.h"
#include "Paths.h"
#include "PlayerSettings.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "haxe/Json.h"
#include "openfl/utils/Assets.h"

#include <algorithm>
#include <cmath>

// Resting x of a left portrait, before its file's own "position" is added.
double DialogueBoxKinet::LEFT_CHAR_X = -60;
// Added to the x at which a right portrait would touch the screen's right edge, so a negative
// value moves it inwards.
double DialogueBoxKinet::RIGHT_CHAR_X = -100;
double DialogueBoxKinet::DEFAULT_CHAR_Y = 60;
int DialogueBoxKinet::DEFAULT_TEXT_X = 180;
int DialogueBoxKinet::DEFAULT_TEXT_Y = 432;

namespace {

// Joined with a kind and an optional "Open", these give the eight animation names the constructor
// registers, for example "center-" + "angry" + "Open".
const char* const kPrefixes[] = {"", "center-"};

// Reads as not pressed while there is no first player or it has no controls.
bool acceptPressed() {
    return PlayerSettings::player1 && PlayerSettings::player1->controls &&
           PlayerSettings::player1->controls->get_ACCEPT();
}

}  // namespace

DialogueScriptJson DialogueBoxKinet::parseDialogue(const std::string& path) {
    std::string text;
    if (Paths::isContentFile(path)) {
        // A file that exists on disk but cannot be read is an error; the packed asset is tried
        // only when no such file exists.
        if (auto read = Paths::readContent(path)) text = *read;
        else throw RuntimeError(path + ": the dialogue file cannot be read");
    } else if (auto packed = openfl::Assets::getText(path)) {
        text = *packed;
    } else {
        throw RuntimeError(path + ": no dialogue file");
    }
    return Json::parse(text, path);
}

// Works from the name of the current animation, so call it after play. "angry" also matches
// "angryOpen", and "center-angry" needs its own test because it starts differently. The fixed
// offsets replace what the two layout calls computed. An unflipped bubble gets 10 more in y, so
// "angry" ends at (50, 75) unflipped and (50, 65) flipped.
void DialogueBoxKinet::updateBoxOffsets(const Ref<FlxSprite>& box) {
    if (!box) return;
    box->centerOffsets();
    box->updateHitbox();
    std::string name = box->curAnimName();
    if (name.starts_with("angry")) box->offset->set(50, 65);
    else if (name.starts_with("center-angry")) box->offset->set(50, 30);
    else box->offset->set(10, 0);
    if (!box->flipX) box->offset->y += 10;
}

DialogueBoxKinet::DialogueBoxKinet(const DialogueScriptJson& list, const Dynamic& song) : dialogueList(list) {
    int W = FlxG::width, H = FlxG::height;
    if (song.isString() && !song.str().empty() && FlxG::sound) {
        // Starts silent, since the fade on the next line brings the volume from 0 to 1 over two
        // seconds.
        FlxG::sound->playMusic(Dynamic(Paths::music(song.str())), 0);
        if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->fadeIn(2, 0, 1);
    }

    bgFade = make<FlxSprite>(-500, -500);
    // Twice the screen size from (-500, -500), so the backdrop reaches past the edges; openPhase
    // raises its alpha from 0.
    bgFade->makeGraphic(W * 2, H * 2, FlxColor::WHITE);
    bgFade->scrollFactor->set(0, 0);
    bgFade->set_visible(true);
    bgFade->set_alpha(0);
    add(bgFade);

    // Must come before the bubble and text are added, so that the portraits are drawn behind them.
    spawnCharacters();

    box = make<FlxSprite>(70, 370);
    box->set_frames(Paths::getSparrowAtlas("speech_bubble"));
    box->scrollFactor->set(0, 0);
    box->antialiasing = ClientPrefs::globalAntialiasing;
    auto& anim = *box->animation;
    anim.addByPrefix("normal", "speech bubble normal", 24);
    // The "Open" animations play once and do not loop; openPhase relies on their end to switch to
    // the looping one.
    anim.addByPrefix("normalOpen", "Speech Bubble Normal Open", 24, false);
    anim.addByPrefix("angry", "AHH speech bubble", 24);
    anim.addByPrefix("angryOpen", "speech bubble loud open", 24, false);
    anim.addByPrefix("center-normal", "speech bubble middle", 24);
    anim.addByPrefix("center-normalOpen", "Speech Bubble Middle Open", 24, false);
    anim.addByPrefix("center-angry", "AHH Speech Bubble middle", 24);
    anim.addByPrefix("center-angryOpen", "speech bubble Middle loud open", 24, false);
    anim.play("normal", true);
    box->set_visible(false);
    box->setGraphicSize(static_cast<int>(box->width * 0.9));
    box->updateHitbox();
    add(box);

    daText = make<TypedAlphabet>(DEFAULT_TEXT_X, DEFAULT_TEXT_Y, "");
    daText->set_scaleX(0.7);
    daText->set_scaleY(0.7);
    add(daText);

    // Runs while nextDialogueThing is still unset, so that callback is not called for the first
    // line.
    startNextDialog();
}

// Gives 0 when "dialogue" is missing or not an array, so the loops and end tests treat such a
// script as an empty one.
int DialogueBoxKinet::lineCount() const {
    Dynamic lines = dialogueList.get("dialogue");
    return lines.isArray() ? lines.length() : 0;
}

void DialogueBoxKinet::skipNonLines() {
    // The bound is tested first, so no entry past the end is read and currentText stops at
    // lineCount() at the latest.
    Dynamic lines = dialogueList.get("dialogue");
    while (currentText < lineCount() && !lines.at(currentText).isAnon()) ++currentText;
}

// Makes one portrait per distinct name and parks it out of view. x and y work out the resting
// place while c->x and c->y hold the parked one; startingPos keeps the coordinate that will slide,
// y for "center" and x otherwise. With W = 1280, a "right" portrait 400 wide and position [10, 0]
// rests at 1280 - 400 - 100 + 10 = 790 and waits at 1390.
void DialogueBoxKinet::spawnCharacters() {
    Dynamic lines = dialogueList.get("dialogue");
    std::vector<Dynamic> names;  // distinct, in order of first use; null for "no name"
    for (int i = 0; i < lineCount(); ++i) {
        Dynamic line = lines.at(i);
        if (!line.isAnon()) continue;
        Dynamic p = line.get("portrait");
        // Every value that is not text becomes null, so all such lines share one default portrait.
        Dynamic name = p.isString() ? p : Dynamic();
        if (std::none_of(names.begin(), names.end(), [&](const Dynamic& n) { return n == name; }))
            names.push_back(name);
    }
    int W = FlxG::width, H = FlxG::height;
    for (const Dynamic& name : names) {
        double x = LEFT_CHAR_X, y = DEFAULT_CHAR_Y;
        // offsetPos is -600, so a left portrait waits 600 pixels left of its resting x.
        auto c = make<DialogueCharacter>(x + offsetPos, y, name);
        // Truncated as a double: a file's scale can lie beyond the int range.
        c->setGraphicSize(std::trunc(c->width * DialogueCharacter::DEFAULT_SCALE * c->jsonFile.get("scale").asFloat()));
        // Refreshes width after the scaling; the centre and right positions below are computed
        // from it.
        c->updateHitbox();
        c->scrollFactor->set(0, 0);
        // The same floor at which openPhase stops fading out a portrait that is not speaking.
        c->set_alpha(0.00001);
        add(c);

        std::string pos = c->dialoguePos();
        if (pos == "center") {
            x = W * 0.5 - c->width * 0.5;
            c->x = x;
            y = c->y;
            // Centre portraits wait below the screen and rise, while the others move sideways.
            c->y = H + 50;
        } else if (pos == "right") {
            x = W - c->width + RIGHT_CHAR_X;
            // Subtracting the negative offsetPos puts it 600 pixels to the right of its resting
            // place.
            c->x = x - offsetPos;
        }
        Dynamic position = c->jsonFile.get("position");
        double p0 = position.at(0).asFloat(), p1 = position.at(1).asFloat();
        // Added to the resting and the parked position alike, so the distance to slide stays the
        // same.
        x += p0;
        c->x += p0;
        y += p1;
        c->y += p1;
        c->startingPos = pos == "center" ? y : x;
        arrayCharacters->push(c);
    }
}

// Shows the line at currentText and steps past it. Speaker, bubble, text and portrait are set in
// turn, with lastCharacter and lastBoxType updated only after the bubble has been compared with
// them. Past the end it does nothing; closing is decided in openPhase.
void DialogueBoxKinet::startNextDialog() {
    skipNonLines();
    if (currentText >= lineCount()) return;
    DialogueLineJson line = dialogueList.get("dialogue").at(currentText);

    Dynamic txt = line.get("text");
    if (txt.isNull() || (txt.isString() && txt.str().empty())) line.set("text", " ");
    if (line.get("boxState").isNull()) line.set("boxState", "normal");
    if (!line.get("speed").isNumber()) line.set("speed", 0.05);

    Dynamic state = line.get("boxState");
    std::string kind = textBoxTypes->at(0);
    // An unknown boxState falls back to the first type for display, while the line record keeps
    // its own value.
    if (state.isString() && textBoxTypes->contains(state.str())) kind = state.str();
    if (box) box->set_visible(true);

    Dynamic portrait = line.get("portrait");
    // Stays 0, the first portrait, when the line names none.
    int character = 0;
    for (int i = 0; i < arrayCharacters->length(); ++i) {
        if (portrait.isString() && arrayCharacters->at(i)->curCharacter == portrait.str()) {
            character = i;
            break;
        }
    }
    Ref<DialogueCharacter> speaker = character < arrayCharacters->length() ? arrayCharacters->at(character) : nullptr;
    std::string pos = speaker ? speaker->dialoguePos() : std::string();
    std::string prefix = pos == "center" ? "center-" : "";

    // A new speaker gets the opening animation; the same speaker with another kind switches
    // straight to the looping one. As lastCharacter starts at -1, the first line always opens the
    // bubble.
    if (box && character != lastCharacter) {
        box->animation->play(prefix + kind + "Open", true);
        updateBoxOffsets(box);
        box->set_flipX(pos == "left");
    } else if (box && kind != lastBoxType) {
        box->animation->play(prefix + kind, true);
        updateBoxOffsets(box);
    }
    lastCharacter = character;
    lastBoxType = kind;

    if (daText) {
        daText->set_text(line.get("text").asString());
        Dynamic sound = line.get("sound");
        std::string name = sound.isString() ? sound.str() : std::string("dialogue");
        // A name that is no plain key would be refused at every letter.
        if (!name.empty() && !Paths::isSafeKey("sounds/" + name)) name.clear();
        daText->sound = name;
    }

    if (speaker) {
        Dynamic expression = line.get("expression");
        speaker->playAnim(expression.isString() ? expression : Dynamic(), daText && daText->finishedText);
        if (speaker->animation->curAnim) {
            // A speed of 0.05 gives 24 frames a second and 0.1 gives 24 - 0.05 / 5 * 480 = 19.2.
            // From 0.175 upwards the lower limit of 12 applies.
            double rate = 24 - (line.get("speed").asFloat() - 0.05) / 5 * 480;
            speaker->animation->curAnim->set_frameRate(std::clamp(rate, 12.0, 48.0));
        }
    }

    // Advanced before the callback, which therefore sees the index of the following line.
    ++currentText;
    if (nextDialogueThing) nextDialogueThing();
}

void DialogueBoxKinet::update(double elapsed) {
    if (finished_) return;
    // Pixels to slide in this frame: 4000 a second is about 67 at 60 frames a second.
    double s = scrollSpeed * elapsed;
    // The first update runs neither phase, so an ACCEPT press in that frame does not count.
    if (ignoreThisFrame) {
        ignoreThisFrame = false;
    } else if (!dialogueEnded) {
        openPhase(elapsed, s);
    } else {
        closingPhase(elapsed, s);
        // The members are destroyed by now and finishThing has run, so the group's own update must
        // not follow.
        if (finished_) return;
    }
    FlxTypedSpriteGroup<FlxSprite>::update(elapsed);
}

void DialogueBoxKinet::openPhase(double elapsed, double s) {
    // Reaches its limit of 0.5 after one second.
    if (bgFade) bgFade->set_alpha(std::min(bgFade->alpha + 0.5 * elapsed, 0.5));

    if (acceptPressed()) {
        if (daText && !daText->finishedText) {
            daText->finishText();
            if (skipDialogueThing) skipDialogueThing();
        } else {
            // Needed before the end test: with only non-records left, startNextDialog would return
            // without showing anything and the press would seem lost.
            skipNonLines();
            if (currentText >= lineCount()) startClosing();
            else startNextDialog();
        }
        if (FlxG::sound) FlxG::sound->play(Dynamic(Paths::sound(closeSound)), closeVolume);
    } else if (lastCharacter >= 0 && lastCharacter < arrayCharacters->length()) {
        Ref<DialogueCharacter> p = arrayCharacters->at(lastCharacter);
        if (p->animation->curAnim && daText) {
            if (daText->finishedText) {
                // Once the text is complete, the talking animation runs to its end before the idle
                // one takes over.
                if (p->animationIsLoop() && p->animation->get_finished())
                    p->playAnim(Dynamic(p->animation->curAnim->name), true);
            } else if (p->animation->get_finished()) {
                // While letters still appear, an animation that has ended starts again, so the
                // mouth does not stop early.
                p->animation->curAnim->restart();
            }
        }
    }

    // Swaps a finished opening for its looping animation, such as "center-angryOpen" for
    // "center-angry", then lays the bubble out again for it.
    if (box && box->animation->curAnim && box->animation->get_finished()) {
        for (const std::string& kind : textBoxTypes->items) {
            std::string name = box->animation->curAnim->name;
            for (const char* prefix : kPrefixes)
                if (name == prefix + kind || name == prefix + kind + "Open") box->animation->play(prefix + kind, true);
        }
        updateBoxOffsets(box);
    }

    if (lastCharacter == -1) return;
    int H = FlxG::height;
    for (int i = 0; i < arrayCharacters->length(); ++i) {
        DialogueCharacter& c = *arrayCharacters->at(i);
        std::string pos = c.dialoguePos();
        if (i == lastCharacter) {
            // The min and max calls stop each portrait exactly at its target, however long the
            // frame was.
            if (pos == "left") c.x = std::min(c.x + s, c.startingPos);
            else if (pos == "center") c.y = std::max(c.y - s, c.startingPos);
            else if (pos == "right") c.x = std::max(c.x - s, c.startingPos);
            // Three per second, so a full fade takes about a third of a second.
            c.set_alpha(std::min(c.alpha + 3 * elapsed, 1.0));
        } else {
            if (pos == "left") c.x = std::max(c.x - s, c.startingPos + offsetPos);
            else if (pos == "center") c.y = std::min(c.y + s, c.startingPos + H);
            else if (pos == "right") c.x = std::min(c.x + s, c.startingPos - offsetPos);
            c.set_alpha(std::max(c.alpha - 3 * elapsed, 0.00001));
        }
    }
}

// Switches update to closingPhase for good. The looping bubble is first changed to its "Open"
// animation, because only that one, run in reverse, ends in a closed bubble.
void DialogueBoxKinet::startClosing() {
    dialogueEnded = true;
    if (box && box->animation->curAnim) {
        for (const std::string& kind : textBoxTypes->items) {
            std::string name = box->animation->curAnim->name;
            for (const char* prefix : kPrefixes)
                if (name == prefix + kind || name == prefix + kind + "Open")
                    box->animation->play(prefix + kind + "Open", true);
        }
        // Backwards from the last frame towards frame 0.
        box->animation->curAnim->play(true, true, 0);
    }
    if (daText) {
        daText->kill();
        remove(daText, true);
        daText->destroy();
        // Tells startNextDialog that there is no text left to set.
        daText = nullptr;
    }
    updateBoxOffsets(box);
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->fadeOut(1, 0);
}

// Takes the reference itself, so the caller's pointer becomes null; closingPhase tests box and
// bgFade that way. The sprite leaves the group before it is destroyed, so the group does not keep
// a dead member.
void DialogueBoxKinet::dropMember(Ref<FlxSprite>& s) {
    s->kill();
    remove(s, true);
    s->destroy();
    s = nullptr;
}

void DialogueBoxKinet::closingPhase(double elapsed, double s) {
    // In reverse play frame 0 comes last, so reaching it means the bubble has closed.
    if (box && (!box->animation->curAnim || box->animation->curAnim->curFrame <= 0)) dropMember(box);
    if (bgFade) {
        // From 0.5 this takes one second, which usually makes the backdrop the last to go.
        bgFade->set_alpha(bgFade->alpha - 0.5 * elapsed);
        if (bgFade->alpha <= 0) dropMember(bgFade);
    }
    for (const Ref<DialogueCharacter>& c : arrayCharacters->items) {
        std::string pos = c->dialoguePos();
        if (pos == "left") c->x -= s;
        else if (pos == "center") c->y += s;
        else if (pos == "right") c->x += s;
        c->set_alpha(c->alpha - 10 * elapsed);
    }
    // Portraits are not waited for; at 10 alpha per second they fade within a tenth of a second.
    if (box || bgFade) return;
    while (arrayCharacters->length() > 0) {
        Ref<FlxSprite> c = arrayCharacters->at(0);
        // Taken out of the array first, since dropMember clears only the local reference.
        arrayCharacters->splice(0, 1);
        dropMember(c);
    }
    finished_ = true;
    // Moved to a local so that the function stays alive while it runs, even if it calls destroy(),
    // which empties the member. Clearing the member also keeps it from running twice.
    std::function<void()> done = std::move(finishThing);
    finishThing = nullptr;
    if (done) done();
    kill();
}

void DialogueBoxKinet::destroy() {
    finishThing = nullptr;
    nextDialogueThing = nullptr;
    skipDialogueThing = nullptr;
    FlxTypedSpriteGroup<FlxSprite>::destroy();
}

// Members are reached by these strings, so renaming a C++ member should leave its string alone.
REFLECT_CLASS(DialogueBoxKinet, FlxSpriteGroup, "DialogueBoxKinet") {
    c.field("dialogue", &DialogueBoxKinet::dialogue);
    c.field("dialogueList", &DialogueBoxKinet::dialogueList);
    c.field("finishThing", &DialogueBoxKinet::finishThing);
    c.field("nextDialogueThing", &DialogueBoxKinet::nextDialogueThing);
    c.field("skipDialogueThing", &DialogueBoxKinet::skipDialogueThing);
    c.field("bgFade", &DialogueBoxKinet::bgFade);
    c.field("box", &DialogueBoxKinet::box);
    c.field("textToType", &DialogueBoxKinet::textToType);
    c.field("arrayCharacters", &DialogueBoxKinet::arrayCharacters);
    c.field("currentText", &DialogueBoxKinet::currentText);
    c.field("offsetPos", &DialogueBoxKinet::offsetPos);
    c.field("textBoxTypes", &DialogueBoxKinet::textBoxTypes);
    c.field("curCharacter", &DialogueBoxKinet::curCharacter);
    c.field("dialogueStarted", &DialogueBoxKinet::dialogueStarted);
    c.field("dialogueEnded", &DialogueBoxKinet::dialogueEnded);
    c.field("scrollSpeed", &DialogueBoxKinet::scrollSpeed);
    c.field("daText", &DialogueBoxKinet::daText);
    c.field("ignoreThisFrame", &DialogueBoxKinet::ignoreThisFrame);
    c.field("closeSound", &DialogueBoxKinet::closeSound);
    c.field("closeVolume", &DialogueBoxKinet::closeVolume);
    c.field("lastCharacter", &DialogueBoxKinet::lastCharacter);
    c.field("lastBoxType", &DialogueBoxKinet::lastBoxType);
    c.method("spawnCharacters", &DialogueBoxKinet::spawnCharacters);
    c.method("startNextDialog", &DialogueBoxKinet::startNextDialog);
    c.method("update", &DialogueBoxKinet::update);
    c.staticField("LEFT_CHAR_X", &DialogueBoxKinet::LEFT_CHAR_X);
    c.staticField("RIGHT_CHAR_X", &DialogueBoxKinet::RIGHT_CHAR_X);
    c.staticField("DEFAULT_CHAR_Y", &DialogueBoxKinet::DEFAULT_CHAR_Y);
    c.staticField("DEFAULT_TEXT_X", &DialogueBoxKinet::DEFAULT_TEXT_X);
    c.staticField("DEFAULT_TEXT_Y", &DialogueBoxKinet::DEFAULT_TEXT_Y);
    c.staticMethod("parseDialogue", [](const std::string& p) { return DialogueBoxKinet::parseDialogue(p); });
    c.staticMethod("updateBoxOffsets", [](const Ref<FlxSprite>& b) { DialogueBoxKinet::updateBoxOffsets(b); });
    // The default stands for song: a call with only the script starts no music.
    c.ctor<Dynamic, Dynamic>({nullptr});
}
