/*
 * Previews a dialogue portrait in its speech bubble and lets the user shift the offsets of its
 * expressions. The portrait's jsonFile is the shared state: reloadCharacter() applies it to the
 * portrait and to two tinted ghosts, and the helper methods read names and offsets from it.
 * create() builds cameras, portraits and texts before the first reload, because the reload writes
 * into those texts. Each frame update() handles the keys unless a text field or list has them,
 * calls switchMode() when the tab has changed, and finally lines the ghosts and the bubble up with
 * the portrait.
 */
#include "editors/DialogueCharacterEditorState.h"

#include "ClientPrefs.h"
#include "FlxUIDropDownHeader.h"
#include "DialogueBoxKinet.h"
#include "Discord.h"
#include "Paths.h"
#include "editors/EditorKit.h"
#include "editors/EditorNotice.h"
#include "editors/EditorRules.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"

#include <algorithm>

using editorkit::justPressed;
using editorkit::pressed;
using editorrules::textOr;

std::string DialogueCharacterEditorState::DEFAULT_TEXT = "Lorem ipsum dolor sit amet";
// Help text for all tabs but Animations. The keys named here are handled in update(), so the two
// have to be changed together.
std::string DialogueCharacterEditorState::TIP_TEXT_MAIN =
    "JKLI - Move camera (Hold Shift to move 4x faster)\n\t\nQ/E - Zoom out/in\n\t\nR - Reset Camera\n\t\nH - Toggle "
    "Speech Bubble\n\t\nSpace - Reset text";
// Help text for the Animations tab, put in by switchMode(). The offset keys it names are read in
// moveOffsets().
std::string DialogueCharacterEditorState::TIP_TEXT_OFFSET =
    "JKLI - Move camera (Hold Shift to move 4x faster)\n\t\nQ/E - Zoom out/in\n\t\nR - Reset Camera\n\t\nH - Toggle "
    "Ghosts\n\t\nWASD - Move Looping animation offset (Red)\n\t\nArrow Keys - Move Idle/Finished animation offset "
    "(Blue)\n\t\nHold Shift to move offsets 10x faster";

// Registers the members under the names that reflection uses; the strings must stay as they are
// even if a C++ member is renamed. Helpers such as switchMode() and moveOffsets() are not
// registered.
REFLECT_CLASS(DialogueCharacterEditorState, MusicBeatState, "editors.DialogueCharacterEditorState") {
    using C = DialogueCharacterEditorState;
    c.field("box", &C::box);
    c.field("daText", &C::daText);
    c.field("tipText", &C::tipText);
    c.field("offsetLoopText", &C::offsetLoopText);
    c.field("offsetIdleText", &C::offsetIdleText);
    c.field("animText", &C::animText);
    c.field("camGame", &C::camGame);
    c.field("camHUD", &C::camHUD);
    c.field("mainGroup", &C::mainGroup);
    c.field("hudGroup", &C::hudGroup);
    c.field("character", &C::character);
    c.field("ghostLoop", &C::ghostLoop);
    c.field("ghostIdle", &C::ghostIdle);
    c.field("curAnim", &C::curAnim);
    c.field("UI_typebox", &C::UI_typebox);
    c.field("UI_mainbox", &C::UI_mainbox);
    c.field("leftCheckbox", &C::leftCheckbox);
    c.field("centerCheckbox", &C::centerCheckbox);
    c.field("rightCheckbox", &C::rightCheckbox);
    c.field("curSelectedAnim", &C::curSelectedAnim);
    c.field("animationArray", &C::animationArray);
    c.field("animationDropDown", &C::animationDropDown);
    c.field("animationInputText", &C::animationInputText);
    c.field("loopInputText", &C::loopInputText);
    c.field("idleInputText", &C::idleInputText);
    c.field("imageInputText", &C::imageInputText);
    c.field("scaleStepper", &C::scaleStepper);
    c.field("xStepper", &C::xStepper);
    c.field("yStepper", &C::yStepper);
    c.field("blockPressWhileTypingOn", &C::blockPressWhileTypingOn);
    c.field("currentGhosts", &C::currentGhosts);
    c.field("lastTab", &C::lastTab);
    c.field("transitioning", &C::transitioning);
    c.field("_file", &C::_file);
    c.staticField("DEFAULT_TEXT", &C::DEFAULT_TEXT);
    c.staticField("TIP_TEXT_MAIN", &C::TIP_TEXT_MAIN);
    c.staticField("TIP_TEXT_OFFSET", &C::TIP_TEXT_OFFSET);
    c.method("reloadCharacter", &C::reloadCharacter);
    c.method("reloadText", &C::reloadText);
    c.method("updateTextBox", &C::updateTextBox);
    c.method("updateCharTypeBox", &C::updateCharTypeBox);
    c.method("addEditorBox", &C::addEditorBox);
    c.method("addTypeUI", &C::addTypeUI);
    c.method("addAnimationsUI", &C::addAnimationsUI);
    c.method("addCharacterUI", &C::addCharacterUI);
    c.method("reloadAnimationsDropDown", &C::reloadAnimationsDropDown);
    c.method("saveCharacter", &C::saveCharacter);
    c.method("loadCharacter", &C::loadCharacter);
    c.method("onLoadComplete", &C::onLoadComplete);
    c.method("onLoadCancel", &C::onLoadCancel);
    c.method("onLoadError", &C::onLoadError);
    c.method("onSaveComplete", &C::onSaveComplete);
    c.method("onSaveCancel", &C::onSaveCancel);
    c.method("onSaveError", &C::onSaveError);
    c.method("ClipboardAdd", &C::ClipboardAdd, {Dynamic("")});
    c.notForScripts("saveCharacter", Reach::Programs);  // the file chooser
    c.notForScripts("loadCharacter", Reach::Programs);
    // Kept from scripts because it reaches the system clipboard.
    c.notForScripts("ClipboardAdd", Reach::Clipboard);
    c.ctor<>();
}

namespace {

// Builds an outlined text on the given camera. The scroll factor of 0 pins it to the screen, so
// moving the view doesn't carry it along.
Ref<FlxText> hudText(const Ref<FlxCamera>& cam, double x, double y, double width, int size, const std::string& align,
                     const std::string& content) {
    auto t = make<FlxText>(x, y, width, content, size);
    t->set_cameras(editorkit::only(cam));
    t->scrollFactor->set(0, 0);
    t->setFormat(Paths::font("grumb.ttf"), size, FlxColor::WHITE, align, FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    return t;
}

}  // namespace

DialogueCharacterEditorState::DialogueCharacterEditorState() = default;
DialogueCharacterEditorState::~DialogueCharacterEditorState() = default;

// Null without a portrait, which expressionCount() turns into 0.
Dynamic DialogueCharacterEditorState::expressions() const {
    return character ? character->jsonFile.get("animations") : Dynamic();
}

// Anything but an array counts as empty, so a damaged record can't send the callers into the list.
int DialogueCharacterEditorState::expressionCount() const {
    Dynamic list = expressions();
    return list.isArray() ? list.length() : 0;
}

// Does no range check; the callers make sure that expressionCount() is above 0 and the index
// within it.
std::string DialogueCharacterEditorState::expressionName(int i) const {
    return textOr(expressions().at(i).get("anim"));
}

std::string DialogueCharacterEditorState::expressionLine() const {
    if (expressionCount() < 1) return "ERROR! NO ANIMATIONS FOUND";
    // curAnim counts from 0 and the text from 1: index 0 of 5 reads "(1 / 5)".
    return "Animation: " + expressionName(curAnim) + " (" + std::to_string(curAnim + 1) + " / " +
           std::to_string(expressionCount()) + ") - Press W or S to scroll";
}

void DialogueCharacterEditorState::showExpressionLine() {
    if (animText) animText->set_text(expressionLine());
}

// Looks in the portrait's map of loaded expressions, not in the record's list. A name can be in
// the list and still give null here, so callers test the result before playing or editing it.
Dynamic DialogueCharacterEditorState::knownExpression(const std::string& name) const {
    return character && character->dialogueAnimations->exists(name) ? character->dialogueAnimations->get(name)
                                                                    : Dynamic();
}

void DialogueCharacterEditorState::showOffsetTexts(const Dynamic& entry) {
    offsetLoopText->set_text("Loop: " + editorrules::listText(entry.get("loop_offsets")));
    offsetIdleText->set_text("Idle: " + editorrules::listText(entry.get("idle_offsets")));
}

// The second argument picks the finished pose, so the red ghost shows the talking loop and the
// blue one the idle animation.
void DialogueCharacterEditorState::showGhosts(const std::string& name) {
    ghostLoop->playAnim(Dynamic(name));
    ghostIdle->playAnim(Dynamic(name), true);
}

// Order matters: cameras first, then the portraits, the bubble and the texts, then the reloads
// that use them, and last the editor panel with its check boxes.
void DialogueCharacterEditorState::create() {
    persistentUpdate = persistentDraw = true;

    camGame = make<FlxCamera>();
    camGame->bgColor = FlxColor(0xFF808080);
    camHUD = make<FlxCamera>();
    // Fully transparent, since this camera is drawn over camGame and would hide it otherwise.
    camHUD->bgColor = FlxColor(0x00000000);
    FlxG::cameras->reset(camGame);
    // Added as no default camera, so objects without a camera of their own go to camGame only.
    FlxG::cameras->add(camHUD, false);
    FlxG::cameras->setDefaultDrawTarget(camGame, true);

    mainGroup = make<FlxSpriteGroup>();
    mainGroup->set_cameras(editorkit::only(camGame));
    hudGroup = make<FlxSpriteGroup>();
    // Despite its name the group is drawn by camGame: the bubble must zoom together with the
    // portrait. Only the texts use camHUD.
    hudGroup->set_cameras(editorkit::only(camGame));
    add(mainGroup);
    add(hudGroup);

    try {
        character = make<DialogueCharacter>(0, 0);
        ghostLoop = make<DialogueCharacter>(0, 0);
        ghostIdle = make<DialogueCharacter>(0, 0);
    } catch (const std::exception& e) {
        // No default portrait in this install: nothing to preview with.
        TRACE(e.what());
        EditorNotice::show(e.what(), true);
        // A null character is what the other methods test for, and transitioning keeps update() to
        // its base call until the hub takes over. The base create() still runs before the early
        // return.
        character = nullptr;
        transitioning = true;
        editorkit::backToHub();
        MusicBeatState::create();
        return;
    }
    character->scrollFactor->set(0, 0);
    mainGroup->add(character);

    // Red is the loop ghost, blue the idle ghost. Both take the portrait's record, start invisible
    // until the Animations tab is opened, and stay outside mainGroup, so hiding that group doesn't
    // hide them.
    for (const auto& [ghost, colour] : {std::pair{ghostLoop, 0xFFFF0000u}, std::pair{ghostIdle, 0xFF0000FFu}}) {
        ghost->set_alpha(0);
        ghost->set_color(FlxColor(colour));
        ghost->isGhost = true;
        ghost->jsonFile = character->jsonFile;
        ghost->set_cameras(editorkit::only(camGame));
        add(ghost);
    }

    box = editorkit::speechBubble(false);
    hudGroup->add(box);

    tipText = hudText(camHUD, 10, 10, FlxG::width - 20, 16, "right", TIP_TEXT_MAIN);
    add(tipText);
    offsetLoopText = hudText(camHUD, 10, 10, 0, 32, "left", "");
    offsetLoopText->set_visible(false);
    add(offsetLoopText);
    offsetIdleText = hudText(camHUD, 10, 46, 0, 32, "left", "");
    offsetIdleText->set_visible(false);
    add(offsetIdleText);
    animText = hudText(camHUD, 10, 22, FlxG::width - 20, 24, "left", "");
    add(animText);

    // Needs the offset and animation texts made above, as it fills them in.
    reloadCharacter();
    updateTextBox();
    reloadText();

    addEditorBox();
    if (FlxG::mouse) FlxG::mouse->set_visible(true);
    // Runs after addEditorBox() so that the check boxes can show the portrait's side. It also
    // reloads the portrait and the bubble.
    updateCharTypeBox();
    MusicBeatState::create();
}

// Applies the record to the portrait and both ghosts, places the portrait on its side and goes
// back to the first expression. Call it after the image, scale, position or side has changed.
void DialogueCharacterEditorState::reloadCharacter() {
    if (!character) return;
    const Dynamic record = character->jsonFile;
    std::string atlas = "dialogue/" + textOr(record.get("image"));
    Dynamic scale = record.get("scale");
    for (const auto& portrait : {character, ghostLoop, ghostIdle}) {
        // A name that is no plain key, or no atlas at all, leaves the portrait without frames.
        Ref<FlxFramesCollection> frames;
        if (editorkit::checkedKey("images/" + atlas)) frames = Paths::getSparrowAtlas(atlas);
        portrait->set_frames(frames);
        // The record and the frames must both be in place before reloadAnimations(), which builds
        // the expressions from them.
        portrait->jsonFile = record;
        portrait->reloadAnimations();
        // No scale (or 0) shows the picture at its own size, as the dialogue box does.
        if (scale.isNumber() && scale.asFloat() > 0)
            portrait->setGraphicSize(toInt(portrait->width * DialogueCharacter::DEFAULT_SCALE * scale.asFloat()));
        else portrait->scale->set(1, 1);
        // Comes after scaling, because the placement below reads the width for the centre and
        // right sides.
        portrait->updateHitbox();
    }

    // The left side is the default, also for an unknown side name. Centred, a portrait 400 wide on
    // a screen of 1280 starts at 440.
    double x = DialogueBoxKinet::LEFT_CHAR_X, y = DialogueBoxKinet::DEFAULT_CHAR_Y;
    std::string side = character->dialoguePos();
    if (side == "center") x = FlxG::width * 0.5 - character->width * 0.5;
    else if (side == "right") x = FlxG::width - character->width + DialogueBoxKinet::RIGHT_CHAR_X;
    Dynamic position = record.get("position");
    // Members of a sprite group hold absolute positions, so the group's own shift is added;
    // without it a reload would undo the user's camera movement for the portrait.
    character->set_x(x + editorrules::numberAt(position, 0) + mainGroup->x);
    character->set_y(y + editorrules::numberAt(position, 1) + mainGroup->y);

    curAnim = 0;
    if (expressionCount() > 0) {
        character->playAnim(Dynamic(expressionName(0)));
        // moveOffsets() edits the expression named here, so a reload also moves the editing back
        // to the first one.
        curSelectedAnim = Dynamic(expressionName(0));
        Dynamic entry = knownExpression(expressionName(0));
        // When the first expression isn't among the loaded ones, the ghosts and offset texts keep
        // what they showed.
        if (!entry.isNull()) {
            showGhosts(expressionName(0));
            showOffsetTexts(entry);
        }
    }
    showExpressionLine();
    DiscordClient::changePresence("Dialogue Character Editor", "Editting: " + textOr(record.get("image")));
}

// Replaces the text object with a new one, so the typing starts from the beginning.
void DialogueCharacterEditorState::reloadText() {
    if (!character) return;
    if (daText) {
        daText->kill();
        // Taken out of the group before it is destroyed, so the group never updates or draws a
        // destroyed text.
        hudGroup->remove(daText, true);
        daText->destroy();
    }
    // Scaled before the line is laid out, so it stays in the bubble as the game's box has it.
    daText = make<TypedAlphabet>(DialogueBoxKinet::DEFAULT_TEXT_X, DialogueBoxKinet::DEFAULT_TEXT_Y, "", 0.05, false);
    daText->set_scaleX(0.7);
    daText->set_scaleY(0.7);
    daText->set_text(DEFAULT_TEXT);
    hudGroup->add(daText);
}

// Left and right share the "normal" animation, and left is its mirror image; the centre has its
// own.
void DialogueCharacterEditorState::updateTextBox() {
    if (!box || !character) return;
    // Cleared first, because the bubble may still be flipped from the left side.
    box->set_flipX(false);
    std::string anim = "normal";
    std::string side = character->dialoguePos();
    if (side == "center") anim = "center";
    else if (side == "left") box->set_flipX(true);
    box->animation->play(anim, true);
    // Has to follow the animation and the flip, as the offsets depend on them.
    DialogueBoxKinet::updateBoxOffsets(box);
}

// Ticks the one box that matches the portrait's side and clears the others; a side with no box
// leaves all three clear. The reloads follow because the side decides where the portrait stands
// and how the bubble looks.
void DialogueCharacterEditorState::updateCharTypeBox() {
    if (!character) return;
    std::string side = character->dialoguePos();
    for (const auto& [boxRef, name] :
         {std::pair{leftCheckbox, "left"}, std::pair{centerCheckbox, "center"}, std::pair{rightCheckbox, "right"}})
        if (boxRef) boxRef->set_checked(side == name);
    reloadCharacter();
    updateTextBox();
}

// ---- frame loop ----------------------------------------------------------------

void DialogueCharacterEditorState::switchMode(const std::string& tab) {
    if (tab == "Animations") {
        // Hidden by alpha and not by visible, which the H key uses for its own toggle.
        hudGroup->set_alpha(0);
        mainGroup->set_alpha(0);
        ghostLoop->set_alpha(0.6);
        ghostIdle->set_alpha(0.6);
        tipText->set_text(TIP_TEXT_OFFSET);
        offsetLoopText->set_visible(true);
        offsetIdleText->set_visible(true);
        animText->set_visible(false);
    } else {
        hudGroup->set_alpha(1);
        mainGroup->set_alpha(1);
        ghostLoop->set_alpha(0);
        ghostIdle->set_alpha(0);
        tipText->set_text(TIP_TEXT_MAIN);
        offsetLoopText->set_visible(false);
        offsetIdleText->set_visible(false);
        animText->set_visible(true);
        updateTextBox();
        // Starts the sample line again on the way back, and the portrait plays along with it.
        reloadText();
        int count = expressionCount();
        // The list may have become shorter since the index was set. An index past the end goes
        // back to 0, and with an empty list it ends at 0 as well.
        if (curAnim < 0) curAnim = count - 1;
        if (curAnim >= count) curAnim = 0;
        if (count > 0) character->playAnim(Dynamic(expressionName(curAnim)));
        showExpressionLine();
    }
    // Remembering the tab makes update() call this once per change and not each frame.
    lastTab = tab;
    currentGhosts = 0;
}

// State 0 shows both ghosts at 0.6, state 1 only the idle ghost and state 2 only the loop ghost,
// each fully opaque when alone.
void DialogueCharacterEditorState::showGhostState() {
    ghostLoop->set_visible(currentGhosts != 1);
    ghostIdle->set_visible(currentGhosts != 2);
    ghostLoop->set_alpha(currentGhosts == 0 ? 0.6 : 1);
    ghostIdle->set_alpha(currentGhosts == 0 ? 0.6 : 1);
}

// Moves the offsets of the selected expression by one pixel per key press, or ten with SHIFT. It
// returns early when nothing is selected or the expression isn't loaded.
void DialogueCharacterEditorState::moveOffsets(bool shift) {
    if (!curSelectedAnim.isString()) return;
    Dynamic entry = knownExpression(curSelectedAnim.str());
    if (entry.isNull()) return;
    const int step = shift ? 10 : 1;
    static const int kLoopKeys[] = {FlxKey::A, FlxKey::W, FlxKey::D, FlxKey::S};
    static const int kIdleKeys[] = {FlxKey::LEFT, FlxKey::UP, FlxKey::RIGHT, FlxKey::DOWN};
    // An offset is subtracted when a sprite is drawn, so a larger value moves the picture left or
    // up. That is why left and up have +1 here.
    static const int kFactors[] = {1, 1, -1, -1};
    bool moved = false;
    for (const auto& [keys, field] : {std::pair{kLoopKeys, "loop_offsets"}, std::pair{kIdleKeys, "idle_offsets"}}) {
        for (int i = 0; i < 4; ++i) {
            if (!justPressed(keys[i])) continue;
            Dynamic list = entry.get(field);
            if (!list.isArray()) {
                // A missing list starts at 0, 0 and is put into the entry at once, so the new
                // value ends up in the record.
                list = Dynamic(newDynArray({Dynamic(0), Dynamic(0)}));
                entry.set(field, list);
            }
            // The key tables run left, up, right, down, so even places change x and odd places y.
            // SHIFT+D is place 2: an x of 5 becomes 5 + 10 * -1 = -5.
            int component = i % 2;
            int value = toInt(editorrules::numberAt(list, component)) + step * kFactors[i];
            editorrules::setNumberAt(list, component, Dynamic(value));
            moved = true;
        }
    }
    if (!moved) return;
    showOffsetTexts(entry);
    Dynamic loop = entry.get("loop_offsets"), idle = entry.get("idle_offsets");
    // Set directly on the ghosts, so the step is visible without reloading the portrait.
    ghostLoop->offset->set(editorrules::numberAt(loop, 0), editorrules::numberAt(loop, 1));
    ghostIdle->offset->set(editorrules::numberAt(idle, 0), editorrules::numberAt(idle, 1));
}

// W goes to the previous expression and S to the next, wrapping at both ends: with 3 expressions W
// on index 0 gives 2, and S on 2 gives 0.
void DialogueCharacterEditorState::stepExpression() {
    static const int kKeys[] = {FlxKey::W, FlxKey::S};
    static const int kFactors[] = {1, -1};
    bool any = false;
    for (int i = 0; i < 2; ++i) {
        if (!justPressed(kKeys[i])) continue;
        any = true;
        int count = expressionCount();
        if (count < 1) continue;
        curAnim -= kFactors[i];
        if (curAnim < 0) curAnim = count - 1;
        if (curAnim >= count) curAnim = 0;
        std::string name = expressionName(curAnim);
        // An expression that isn't loaded still gets its line of text, but the portrait keeps its
        // last pose. Once the sample line is fully typed, the finished pose is played instead of
        // the loop.
        if (!knownExpression(name).isNull()) character->playAnim(Dynamic(name), daText && daText->finishedText);
    }
    if (any) showExpressionLine();
}

void DialogueCharacterEditorState::update(double elapsed) {
    // Keeps the object alive until the frame ends, even if leaving for the hub drops the other
    // references.
    Ref<DialogueCharacterEditorState> keep(this);
    MusicBeatState::camBeat = FlxG::camera;
    // On the way out, or without a portrait, only the base class runs; the code below uses the
    // portrait without testing it.
    if (transitioning || !character) {
        MusicBeatState::update(elapsed);
        return;
    }

    // While the line is being typed, a finished animation starts over, so the portrait keeps
    // talking. Once the line is complete the loop changes to its finished pose, and
    // animationIsLoop() keeps that from happening again each frame.
    if (auto* anim = character->animation->curAnim.get()) {
        if (daText && daText->finishedText) {
            if (character->animationIsLoop()) character->playAnim(Dynamic(anim->name), true);
        } else if (anim->finished) {
            anim->restart();
        }
    }

    bool typing = false;
    for (const auto& field : blockPressWhileTypingOn->items)
        if (field && field->hasFocus) typing = true;
    bool listOpen = animationDropDown && animationDropDown->dropPanel && animationDropDown->dropPanel->visible;
    // Typing hands the keys to the field through typingGuard(). An open list just skips the
    // shortcuts, and the sound keys are restored only when neither is the case.
    if (typing) {
        editorkit::typingGuard(blockPressWhileTypingOn);
    } else if (!listOpen) {
        editorkit::restoreSoundKeys();
        const std::string tab = UI_mainbox->get_selected_tab_id();
        const bool shift = editorkit::shiftHeld();

        if (justPressed(FlxKey::SPACE) && tab == "Character") {
            if (expressionCount() > 0) character->playAnim(Dynamic(expressionName(curAnim)));
            updateTextBox();
            reloadText();
        }

        // Pixels for this frame: 300 per second, 1200 with SHIFT, so a frame of 0.01 s moves 3 or
        // 12.
        const double speed = (shift ? 1200.0 : 300.0) * elapsed;
        static const int kCameraKeys[] = {FlxKey::J, FlxKey::I, FlxKey::L, FlxKey::K};
        // Moves the group and not the camera, so the signs are reversed: J shifts the portrait to
        // the right, which looks like the camera going left.
        static const int kFactors[] = {1, 1, -1, -1};
        for (int i = 0; i < 4; ++i) {
            if (!pressed(kCameraKeys[i])) continue;
            if (i % 2 == 0) mainGroup->set_x(mainGroup->x + speed * kFactors[i]);
            else mainGroup->set_y(mainGroup->y + speed * kFactors[i]);
        }

        if (tab == "Animations") moveOffsets(shift);

        // Zooms by a share of the present value, so it feels even at any size, and clamps to the
        // range 0.1 to 1.
        if (pressed(FlxKey::Q) && camGame->zoom > 0.1) camGame->set_zoom(std::max(0.1, camGame->zoom * (1 - elapsed)));
        if (pressed(FlxKey::E) && camGame->zoom < 1) camGame->set_zoom(std::min(1.0, camGame->zoom * (1 + elapsed)));

        if (justPressed(FlxKey::H)) {
            if (tab == "Animations") {
                // Runs through 0, 1, 2 and back to 0; showGhostState() gives each state its look.
                currentGhosts = (currentGhosts + 1) % 3;
                showGhostState();
            } else {
                hudGroup->set_visible(!hudGroup->visible);
            }
        }
        if (justPressed(FlxKey::R)) {
            camGame->set_zoom(1);
            mainGroup->set_x(0);
            mainGroup->set_y(0);
            hudGroup->set_visible(true);
        }

        // Comes before stepExpression(), so that on the way back to the Character tab curAnim is
        // within the list before W or S changes it.
        if (tab != lastTab) switchMode(tab);
        if (tab == "Character") stepExpression();

        if (justPressed(FlxKey::ESCAPE)) {
            editorkit::backToHub();
            // Stops the key handling from the next frame on, so ESCAPE can't start the switch
            // twice.
            transitioning = true;
        }

        // Done after all movement of this frame, so the ghosts and the bubble don't lag behind.
        // The ghosts are no members of mainGroup and have to be moved by hand.
        ghostLoop->set_x(character->x);
        ghostLoop->set_y(character->y);
        ghostIdle->set_x(character->x);
        ghostIdle->set_y(character->y);
        hudGroup->set_x(mainGroup->x);
        hudGroup->set_y(mainGroup->y);
    }
    MusicBeatState::update(elapsed);
}

void DialogueCharacterEditorState::destroy() {
    _file = nullptr;
    MusicBeatState::destroy();
}
