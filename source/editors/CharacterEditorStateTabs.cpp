// The character editor's tabs: "Settings" (which character, which side,
// reload, template), "Character" (image, icon, timing, scale, flips,
// positions, bar colour, save) and "Animations" (the list, ghost, add,
// update, remove), the widget events, and the routines that fill the
// widgets from the character.
#include "editors/CharacterEditorState.h"

#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "Paths.h"
#include "Std.h"
#include "StringTools.h"
#include "editors/EditorKit.h"
#include "editors/EditorRules.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUITypedButton.h"
#include "flixel/animation/FlxAnimationController.h"
#include "sys/FileSystem.h"

#include <algorithm>
#include <unordered_set>

using editorrules::numberAt;

namespace {

// Drop-down ids are list indices held as text, so "2" gives 2. Text that is not a number gives 0,
// the first entry.
int idIndex(const std::string& id) { return Std::parseInt(id).value_or(0); }

Ref<FlxText> label(double x, double y, const std::string& text) { return editorkit::label(x, y, text); }

// An animation can be missing, or be registered with no frames because its prefix matched nothing.
// Both count as not playable.
bool hasFrames(Character& c, const std::string& name) {
    Ref<FlxAnimation> anim = c.animation->getByName(name);
    return anim && anim->get_numFrames() > 0;
}

}  // namespace

// ---- Settings ---------------------------------------------------------------

void CharacterEditorState::addSettingsUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_box.get());
    // The tab menu matches a group to its tab by this name, so it has to equal the name the box
    // was made with.
    tab->name = "Settings";

    playerCheckBox_ = make<FlxUICheckBox>(10, 60, Dynamic(), Dynamic(), "Playable Character", 100);
    // The side is guessed from the name's start: "bf-car" ticks the box, "dad" does not.
    playerCheckBox_->set_checked(StringTools::startsWith(daAnim, "bf"));
    // The callback toggles isPlayer instead of reading the box, so the two must agree beforehand.
    // loadChar keeps them so by taking the side from the box.
    playerCheckBox_->callback = [this] {
        char_->isPlayer = !char_->isPlayer;
        // Changing sides mirrors the sprite: a character with flipX false gets true, and a second
        // click restores it. originalFlipX stays as it is, so the saved flip does not change.
        char_->set_flipX(!char_->flipX);
        updatePointerPos();
        reloadBGs();
        // The ghost copies the result instead of toggling its own flag, so it cannot drift from
        // the character.
        ghostChar->set_flipX(char_->flipX);
    };

    // The single blank entry is a placeholder until reloadCharacterDropDown below fills in the
    // real names.
    charDropDown = make<FlxUIDropDownMenuCustom>(
        10, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray(newArray<std::string>({""}), true),
        [this](const std::string& id) { pickCharacter(id); });
    charDropDown->set_selectedLabel(Dynamic(daAnim));
    // Has to follow the creation of charDropDown, since without the widget only characterList
    // would be filled.
    reloadCharacterDropDown();

    auto reloadCharacter = make<FlxButton>(140, 20, "Reload Char", [this] {
        // Builds the character anew from its file, so unsaved edits are dropped. A ticked box
        // passes isDad as false.
        loadChar(!playerCheckBox_->checked);
        reloadCharacterDropDown();
    });

    auto templateCharacter = make<FlxButton>(140, 50, "Load Template", [this] { loadTemplate(); });
    templateCharacter->set_color(FlxColor::RED);
    templateCharacter->label->set_color(FlxColor::WHITE);

    tab->add(label(charDropDown->x, charDropDown->y - 18, "Character:"));
    tab->add(playerCheckBox_);
    tab->add(reloadCharacter);
    // Added after the check box below it, so the open list is drawn over the box.
    tab->add(charDropDown);
    tab->add(templateCharacter);
    UI_box->addGroup(tab);
}

void CharacterEditorState::pickCharacter(const std::string& id) {
    int i = idIndex(id);
    // The id indexes characterList, which may be empty. An id out of range leaves the current
    // character loaded.
    if (i < 0 || i >= characterList->length()) return;
    daAnim = characterList->at(i);
    // Must come before loadChar, which is given the side read back from this box.
    playerCheckBox_->set_checked(StringTools::startsWith(daAnim, "bf"));
    loadChar(!playerCheckBox_->checked);
    updatePresence();
    reloadCharacterDropDown();
}

// ---- Character --------------------------------------------------------------

void CharacterEditorState::addCharacterUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_characterbox.get());
    tab->name = "Character";

    // The text is only a starting value; reloadCharacterOptions replaces it with the character's
    // own imageFile.
    imageInputText = make<FlxUIInputText>(15, 30, 200, "characters/BOYFRIEND", 8);
    auto reloadImage = make<FlxButton>(imageInputText->x + 210, imageInputText->y - 3, "Reload Image", [this] {
        char_->imageFile = imageInputText->text;
        reloadCharacterImage();
        // Plays the current animation from its start on the new frames. After a refused or failed
        // load there may be no current animation, hence the check.
        if (char_->animation->curAnim) char_->playAnim(char_->animation->curAnim->name, true);
    });
    auto decideIconColor = make<FlxButton>(reloadImage->x, reloadImage->y + 30, "Get Icon Color",
                                           [this] { iconColor(); });

    healthIconInputText = make<FlxUIInputText>(15, imageInputText->y + 35, 75,
                                               leHealthIcon ? leHealthIcon->getCharacter() : "", 8);
    // The numbers after the position are step, starting value, minimum, maximum and decimals:
    // steps of 0.1 from 4, between 0 and 999, with one decimal.
    singDurationStepper = make<FlxUINumericStepper>(15, healthIconInputText->y + 45, 0.1, 4, 0, 999, 1);
    // The minimum of 0.05 keeps the scale above zero, so the sprite cannot shrink to nothing.
    scaleStepper = make<FlxUINumericStepper>(15, singDurationStepper->y + 40, 0.1, 1, 0.05, 10, 1);

    flipXCheckBox = make<FlxUICheckBox>(singDurationStepper->x + 80, singDurationStepper->y, Dynamic(), Dynamic(),
                                        "Flip X", 50);
    // Undoes the inversion for player characters, so the box shows the flip as the file has it. A
    // player drawn with flipX true shows an unticked box.
    flipXCheckBox->set_checked(char_->isPlayer ? !char_->flipX : char_->flipX);
    flipXCheckBox->callback = [this] {
        char_->originalFlipX = !char_->originalFlipX;
        // The drawn flip is derived from the stored one. For a player, ticking the box turns
        // originalFlipX to true and flipX to false; for an opponent both become true.
        char_->set_flipX(char_->isPlayer ? !char_->originalFlipX : char_->originalFlipX);
        ghostChar->set_flipX(char_->flipX);
    };

    noAntialiasingCheckBox = make<FlxUICheckBox>(flipXCheckBox->x, flipXCheckBox->y + 40, Dynamic(), Dynamic(),
                                                 "No Antialiasing", 80);
    noAntialiasingCheckBox->set_checked(char_->noAntialiasing);
    noAntialiasingCheckBox->callback = [this] {
        // Smoothing needs both the box unticked and the player's preference on. Only the box's
        // state goes to noAntialiasing, so a personal preference never reaches the saved file.
        char_->set_antialiasing(!noAntialiasingCheckBox->checked && ClientPrefs::globalAntialiasing);
        char_->noAntialiasing = noAntialiasingCheckBox->checked;
        ghostChar->set_antialiasing(char_->antialiasing);
    };

    Dynamic pos(char_->positionArray), cam(char_->cameraPosition);
    // The steppers are placed relative to one another, so moving flipXCheckBox moves all four.
    // Positions change in steps of 10 and are whole numbers from -9000 to 9000.
    positionXStepper = make<FlxUINumericStepper>(flipXCheckBox->x + 110, flipXCheckBox->y, 10, numberAt(pos, 0), -9000,
                                                 9000, 0);
    positionYStepper = make<FlxUINumericStepper>(positionXStepper->x + 60, positionXStepper->y, 10, numberAt(pos, 1),
                                                 -9000, 9000, 0);
    positionCameraXStepper = make<FlxUINumericStepper>(positionXStepper->x, positionXStepper->y + 40, 10,
                                                       numberAt(cam, 0), -9000, 9000, 0);
    positionCameraYStepper = make<FlxUINumericStepper>(positionYStepper->x, positionYStepper->y + 40, 10,
                                                       numberAt(cam, 1), -9000, 9000, 0);

    auto saveCharacterButton = make<FlxButton>(reloadImage->x, noAntialiasingCheckBox->y + 40, "Save Character",
                                               [this] { saveCharacter(); });

    Dynamic colors(char_->healthColorArray);
    // Each channel is a whole number from 0 to 255. The row shares its height with the save
    // button, which follows the antialiasing box.
    healthColorStepperR = make<FlxUINumericStepper>(singDurationStepper->x, saveCharacterButton->y, 20,
                                                    numberAt(colors, 0), 0, 255, 0);
    healthColorStepperG = make<FlxUINumericStepper>(singDurationStepper->x + 65, saveCharacterButton->y, 20,
                                                    numberAt(colors, 1), 0, 255, 0);
    healthColorStepperB = make<FlxUINumericStepper>(singDurationStepper->x + 130, saveCharacterButton->y, 20,
                                                    numberAt(colors, 2), 0, 255, 0);

    tab->add(label(15, imageInputText->y - 18, "Image file name:"));
    tab->add(label(15, healthIconInputText->y - 18, "Health icon name:"));
    tab->add(label(15, singDurationStepper->y - 18, "Sing Animation length:"));
    tab->add(label(15, scaleStepper->y - 18, "Scale:"));
    tab->add(label(positionXStepper->x, positionXStepper->y - 18, "Character X/Y:"));
    tab->add(label(positionCameraXStepper->x, positionCameraXStepper->y - 18, "Camera X/Y:"));
    tab->add(label(healthColorStepperR->x, healthColorStepperR->y - 18, "Health bar R/G/B:"));
    tab->add(imageInputText);
    tab->add(reloadImage);
    tab->add(decideIconColor);
    tab->add(healthIconInputText);
    tab->add(singDurationStepper);
    tab->add(scaleStepper);
    tab->add(flipXCheckBox);
    tab->add(noAntialiasingCheckBox);
    tab->add(positionXStepper);
    tab->add(positionYStepper);
    tab->add(positionCameraXStepper);
    tab->add(positionCameraYStepper);
    tab->add(healthColorStepperR);
    tab->add(healthColorStepperG);
    tab->add(healthColorStepperB);
    tab->add(saveCharacterButton);
    UI_characterbox->addGroup(tab);
}

// Takes the icon's main colour, splits it into the three steppers and then applies it as if each
// had been changed by hand.
void CharacterEditorState::iconColor() {
    int c = CoolUtil::dominantColor(leHealthIcon);
    // An opaque colour has its top bit set and is negative as an int; the unsigned copy makes the
    // shifts plain bit moves. 0xFFA1B2C3 splits into 161, 178 and 195.
    uint32_t u = static_cast<uint32_t>(c);
    healthColorStepperR->set_value((u >> 16) & 0xFF);
    healthColorStepperG->set_value((u >> 8) & 0xFF);
    healthColorStepperB->set_value(u & 0xFF);
    // getEvent is called directly so that the values reach healthColorArray and the bar; setting
    // the steppers alone is not relied on for that. It identifies each stepper by the sender and
    // ignores the last two arguments.
    getEvent(FlxUINumericStepper::CHANGE_EVENT, Dynamic(healthColorStepperR), Dynamic(), Dynamic());
    getEvent(FlxUINumericStepper::CHANGE_EVENT, Dynamic(healthColorStepperG), Dynamic(), Dynamic());
    getEvent(FlxUINumericStepper::CHANGE_EVENT, Dynamic(healthColorStepperB), Dynamic(), Dynamic());
}

// ---- Animations -------------------------------------------------------------

void CharacterEditorState::addAnimationsUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_characterbox.get());
    tab->name = "Animations";

    animationInputText = make<FlxUIInputText>(15, 85, 80, "", 8);
    animationNameInputText = make<FlxUIInputText>(animationInputText->x, animationInputText->y + 35, 150, "", 8);
    animationIndicesInputText = make<FlxUIInputText>(animationNameInputText->x, animationNameInputText->y + 40, 250, "",
                                                     8);
    // Starts at 24 frames per second, the same value pickAnimation falls back to, and takes whole
    // numbers from 0 to 240.
    animationNameFramerate = make<FlxUINumericStepper>(animationInputText->x + 170, animationInputText->y, 1, 24, 0,
                                                       240, 0);
    animationLoopCheckBox = make<FlxUICheckBox>(animationNameInputText->x + 170, animationNameInputText->y - 1,
                                                Dynamic(), Dynamic(), "Should it Loop?", 100);

    // Makes a new placeholder list on each call, so the two drop-downs do not share one.
    // reloadAnimationDropDown later gives them their entries.
    auto empty = [] { return FlxUIDropDownMenuCustom::makeStrIdLabelArray(newArray<std::string>({""}), true); };
    animationDropDown = make<FlxUIDropDownMenuCustom>(15, animationInputText->y - 55, empty(),
                                                      [this](const std::string& id) { pickAnimation(id); });
    ghostDropDown = make<FlxUIDropDownMenuCustom>(animationDropDown->x + 150, animationDropDown->y, empty(),
                                                  [this](const std::string& id) { pickGhost(id); });

    auto addUpdateButton = make<FlxButton>(70, animationIndicesInputText->y + 30, "Add/Update",
                                           [this] { addOrUpdateAnimation(); });
    auto removeButton = make<FlxButton>(180, animationIndicesInputText->y + 30, "Remove",
                                        [this] { removeAnimation(); });

    tab->add(label(animationDropDown->x, animationDropDown->y - 18, "Animations:"));
    tab->add(label(ghostDropDown->x, ghostDropDown->y - 18, "Animation Ghost:"));
    tab->add(label(animationInputText->x, animationInputText->y - 18, "Animation name:"));
    tab->add(label(animationNameFramerate->x, animationNameFramerate->y - 18, "Framerate:"));
    tab->add(label(animationNameInputText->x, animationNameInputText->y - 18, "Animation on .XML/.TXT file:"));
    tab->add(label(animationIndicesInputText->x, animationIndicesInputText->y - 18, "ADVANCED - Animation Indices:"));
    tab->add(animationInputText);
    tab->add(animationNameInputText);
    tab->add(animationIndicesInputText);
    tab->add(animationNameFramerate);
    tab->add(animationLoopCheckBox);
    tab->add(addUpdateButton);
    tab->add(removeButton);
    // Both drop-downs are added last so that their open lists are drawn over the fields and
    // buttons beneath them.
    tab->add(ghostDropDown);
    tab->add(animationDropDown);
    UI_characterbox->addGroup(tab);
}

// Fills the fields from the chosen entry and changes nothing on the character. The id is used
// directly as an index, which works because reloadAnimationDropDown lists the entries in array
// order.
void CharacterEditorState::pickAnimation(const std::string& id) {
    Dynamic entry = char_->animationsArray->at(idIndex(id));
    if (!entry.isAnon()) {
        // "NO ANIMATIONS": nothing behind it; the fields start empty.
        animationInputText->set_text("");
        animationNameInputText->set_text("");
        animationIndicesInputText->set_text("");
        animationLoopCheckBox->set_checked(false);
        animationNameFramerate->set_value(24);
        TRACE(daAnim, " has no animation to edit; Add/Update makes the first one");
        return;
    }
    animationInputText->set_text(entry.get("anim").toString());
    animationNameInputText->set_text(entry.get("name").toString());
    animationLoopCheckBox->set_checked(entry.get("loop").asBool());
    animationNameFramerate->set_value(entry.get("fps").asFloat());
    // Shows the index list as editable text; addOrUpdateAnimation turns that text back into
    // numbers with parseIndices.
    animationIndicesInputText->set_text(editorrules::indicesText(entry.get("indices")));
}

void CharacterEditorState::pickGhost(const std::string& id) {
    int k = idIndex(id);
    // Resets to no ghost first, so the early returns below leave the ghost hidden and the
    // character opaque.
    ghostChar->set_visible(false);
    char_->set_alpha(1);
    // The ghost list starts with a blank entry, so its ids are one higher than the array's
    // indices: id 0 means no ghost and id 3 means entry 2.
    if (k < 1) return;
    Dynamic entry = char_->animationsArray->at(k - 1);
    if (entry.isNull()) return;
    ghostChar->set_visible(true);
    ghostChar->playAnim(entry.get("anim").toString(), true);
    // Slightly transparent, so the ghost behind it shows through for comparing poses.
    char_->set_alpha(0.85);
}

// Replaces every entry of the typed name with one new entry at the end of the list, or adds it if
// the name is new. An updated animation therefore changes its place in the list.
void CharacterEditorState::addOrUpdateAnimation() {
    Array<int> indices = editorrules::parseIndices(animationIndicesInputText->text);
    // Read before the loop below, because erasing entries shifts the indices and curAnim could
    // then point at another animation.
    Dynamic current = char_->animationsArray->at(curAnim);
    std::string lastAnim = current.isNull() ? std::string() : current.get("anim").toString();
    const std::string name = animationInputText->text;

    // Used for a name that is new, or whose old entry has no offset array.
    Dynamic keptOffsets(newDynArray({Dynamic(0), Dynamic(0)}));
    // The index moves on only when nothing was erased, since erasing pulls the next entry into the
    // same place. With idle, singLEFT, singLEFT and the name singLEFT, index 1 is erased twice and
    // the loop ends with idle alone.
    for (int i = 0; i < char_->animationsArray->length();) {
        Dynamic anim = char_->animationsArray->at(i);
        if (anim.get("anim").toString() != name) {
            ++i;
            continue;
        }
        Dynamic offsets = anim.get("offsets");
        // The tab has no offset fields, so the old values are carried over here. Among duplicates
        // the last one's offsets win.
        if (offsets.isArray()) keptOffsets = offsets;
        if (char_->animation->exists(name)) char_->animation->remove(name);
        char_->animationsArray->items.erase(char_->animationsArray->items.begin() + i);
    }

    auto entry = newAnon();
    // characterRecord writes these entries out as they are, so the keys must be the ones that
    // reloadCharacterImage and loadTemplate read.
    entry->set("anim", name);
    entry->set("name", animationNameInputText->text);
    entry->set("fps", roundToInt(animationNameFramerate->value));
    entry->set("loop", animationLoopCheckBox->checked);
    auto indexList = newDynArray();
    for (int i : indices->items) indexList->push(Dynamic(i));
    entry->set("indices", Dynamic(indexList));
    entry->set("offsets", keptOffsets);

    // Makes the same choice as reloadCharacterImage, so the animation looks the same now as after
    // an image reload.
    if (indices->length() > 0)
        char_->animation->addByIndices(name, animationNameInputText->text, indices, "",
                                       roundToInt(animationNameFramerate->value), animationLoopCheckBox->checked);
    else
        char_->animation->addByPrefix(name, animationNameInputText->text, roundToInt(animationNameFramerate->value),
                                      animationLoopCheckBox->checked);
    // The loop above leaves animOffsets alone, so an updated animation keeps its offset and only a
    // new name starts at 0, 0.
    if (!char_->animOffsets->exists(name)) char_->addOffset(name, 0, 0);
    char_->animationsArray->push(Dynamic(entry));

    // Playback changes only if the edited animation was the selected one; editing another leaves
    // the current pose running.
    if (lastAnim == name) {
        if (hasFrames(*char_, name)) {
            char_->playAnim(name, true);
        } else {
            // The new prefix or indices matched no frames, so the first entry that has some is
            // played and becomes the selected one. If none has frames, curAnim stays as it is.
            for (int i = 0; i < char_->animationsArray->length(); ++i) {
                std::string candidate = char_->animationsArray->at(i).get("anim").toString();
                if (!hasFrames(*char_, candidate)) continue;
                char_->playAnim(candidate, true);
                curAnim = i;
                break;
            }
        }
    }

    // Entries have moved, so the drop-down ids must be rebuilt before the next pick turns an id
    // into an index.
    reloadAnimationDropDown();
    genBoyOffsets();
    traceAt("source/editors/CharacterEditorState", 712, "Added/Updated animation: " + name);
}

// Removes the first entry with the typed name from the sprite, the offsets and the list, and then
// stops. An unknown name does nothing.
void CharacterEditorState::removeAnimation() {
    const std::string name = animationInputText->text;
    for (int i = 0; i < char_->animationsArray->length(); ++i) {
        Dynamic anim = char_->animationsArray->at(i);
        if (anim.get("anim").toString() != name) continue;
        // Noted while the animation is still registered, because once it is removed curAnim can no
        // longer tell whether it was playing.
        bool resetAnim = char_->animation->curAnim && char_->animation->curAnim->name == name;
        if (char_->animation->exists(name)) char_->animation->remove(name);
        if (char_->animOffsets->exists(name)) char_->animOffsets->remove(name);
        char_->animationsArray->items.erase(char_->animationsArray->items.begin() + i);
        // When the last animation goes, there is no first entry to switch to, so nothing is
        // played.
        if (resetAnim && char_->animationsArray->length() > 0)
            char_->playAnim(char_->animationsArray->at(0).get("anim").toString(), true);
        reloadAnimationDropDown();
        genBoyOffsets();
        traceAt("source/editors/CharacterEditorState", 734, "Removed animation: " + name);
        return;
    }
}

// ---- events and refreshes ---------------------------------------------------

void CharacterEditorState::getEvent(const std::string& id, const Dynamic& sender, const Dynamic&, const Dynamic&) {
    // Events are sorted first by id and then by the sending widget's address. A sender of another
    // type, or a widget not named here, changes nothing.
    if (id == FlxUIInputText::CHANGE_EVENT) {
        auto* field = sender.as<FlxUIInputText>();
        if (!field) return;
        if (field == healthIconInputText.get()) {
            std::string icon = field->text;
            // A refused name shows the "face" icon, while healthIcon below still takes the text as
            // typed. The displayed icon and the saved name can therefore differ during typing.
            leHealthIcon->changeIcon(editorkit::checkedKey("images/icons/" + icon) ? icon : std::string("face"));
            char_->healthIcon = icon;
            updatePresence();
        } else if (field == imageInputText.get()) {
            // Only stores the name; the image itself is loaded by the Reload Image button or by a
            // scale change.
            char_->imageFile = field->text;
        }
        return;
    }
    if (id != FlxUINumericStepper::CHANGE_EVENT) return;
    auto* s = sender.as<FlxUINumericStepper>();
    if (!s) return;
    double v = s->value;
    if (s == scaleStepper.get()) {
        // Setting the frames again returns width to the frame's own size, so the scale applies to
        // that and not to an already scaled width. From 400, scale 2 gives 800 and then 1.5 gives
        // 600; without the reload it would give 1200.
        reloadCharacterImage();
        char_->jsonScale = v;
        char_->setGraphicSize(toInt(char_->width * char_->jsonScale));
        // setGraphicSize changes only the drawn scale; the hitbox has to be brought in line before
        // the pointer is placed.
        char_->updateHitbox();
        ghostChar->setGraphicSize(toInt(ghostChar->width * char_->jsonScale));
        ghostChar->updateHitbox();
        reloadGhost();
        updatePointerPos();
        // The reload and the new hitbox disturb the pose, so the current animation is started
        // again to apply its offsets.
        if (char_->animation->curAnim) char_->playAnim(char_->animation->curAnim->name, true);
    } else if (s == positionXStepper.get()) {
        // The array is what gets saved, and the sprite then follows it with the same shift that
        // loadChar uses.
        char_->positionArray->setAt(0, v);
        char_->set_x(char_->positionArray->at(0) + OFFSET_X + 100);
        updatePointerPos();
    } else if (s == singDurationStepper.get()) {
        char_->singDuration = v;
    } else if (s == positionYStepper.get()) {
        char_->positionArray->setAt(1, v);
        char_->set_y(char_->positionArray->at(1));
        updatePointerPos();
    } else if (s == positionCameraXStepper.get()) {
        // The camera position moves only the pointer; the character stays where it is.
        char_->cameraPosition->setAt(0, v);
        updatePointerPos();
    } else if (s == positionCameraYStepper.get()) {
        char_->cameraPosition->setAt(1, v);
        updatePointerPos();
    } else if (s == healthColorStepperR.get()) {
        char_->healthColorArray->setAt(0, roundToInt(v));
        tint();
    } else if (s == healthColorStepperG.get()) {
        char_->healthColorArray->setAt(1, roundToInt(v));
        tint();
    } else if (s == healthColorStepperB.get()) {
        char_->healthColorArray->setAt(2, roundToInt(v));
        tint();
    }
}

void CharacterEditorState::tint() {
    // Refreshes can run before the bar or the character exists.
    if (!healthBarBG || !char_) return;
    auto channel = [this](int i) {
        // Without the clamp a large value would spill into the next channel: 300 in blue is 0x12C
        // and would set a bit of green. A missing array counts as black.
        return static_cast<uint32_t>(std::clamp(char_->healthColorArray ? char_->healthColorArray->at(i) : 0, 0, 255));
    };
    // Shifts bind tighter than the bitwise or, so no brackets are needed. With 161 in each channel
    // the colour is 0xFFA1A1A1, fully opaque.
    healthBarBG->set_color(FlxColor(0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2)));
}

void CharacterEditorState::reloadCharacterOptions() {
    // The widgets below belong to this box, so without it there is nothing to fill.
    if (!UI_characterbox) return;
    imageInputText->set_text(char_->imageFile);
    // healthIcon can be null, which is shown as an empty field.
    healthIconInputText->set_text(char_->healthIcon.isNull() ? std::string() : char_->healthIcon.toString());
    singDurationStepper->set_value(char_->singDuration);
    scaleStepper->set_value(char_->jsonScale);
    // Shows the file's flip and not the sprite's, as the drawn one is inverted for a player
    // character.
    flipXCheckBox->set_checked(char_->originalFlipX);
    noAntialiasingCheckBox->set_checked(char_->noAntialiasing);
    resetHealthBarColor();
    const std::string& icon = healthIconInputText->text;
    leHealthIcon->changeIcon(editorkit::checkedKey("images/icons/" + icon) ? icon : std::string("face"));
    Dynamic pos(char_->positionArray), cam(char_->cameraPosition);
    positionXStepper->set_value(numberAt(pos, 0));
    positionYStepper->set_value(numberAt(pos, 1));
    positionCameraXStepper->set_value(numberAt(cam, 0));
    positionCameraYStepper->set_value(numberAt(cam, 1));
    reloadAnimationDropDown();
    updatePresence();
}

void CharacterEditorState::resetHealthBarColor() {
    // The steppers and the bar are both set from healthColorArray, so it stays the one source of
    // the colour. tint reads the array too and does not depend on the steppers.
    Dynamic colors(char_->healthColorArray);
    healthColorStepperR->set_value(numberAt(colors, 0));
    healthColorStepperG->set_value(numberAt(colors, 1));
    healthColorStepperB->set_value(numberAt(colors, 2));
    tint();
}

void CharacterEditorState::reloadAnimationDropDown() {
    auto anims = newArray<std::string>();
    // The leading blank stands for no ghost and shifts the ids by one, which pickGhost takes off
    // again.
    auto ghostAnims = newArray<std::string>({""});
    for (const Dynamic& anim : char_->animationsArray->items) {
        anims->push(anim.get("anim").toString());
        ghostAnims->push(anim.get("anim").toString());
    }
    // The placeholder has id 0 but no entry in animationsArray, which is the case pickAnimation
    // answers with empty fields. The ghost list needs none, as it has its blank.
    if (anims->length() < 1) {
        anims->push("NO ANIMATIONS");
        TRACE(daAnim, " has no animations; the list shows NO ANIMATIONS");
    }
    if (animationDropDown) animationDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(anims, true));
    if (ghostDropDown) ghostDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(ghostAnims, true));
    reloadGhost();
}

// Collects character names from the mod folders and the game's own, then refreshes the drop-down.
// The order of folders sets the order of the list, and a name found twice stays where it was first
// seen.
void CharacterEditorState::reloadCharacterDropDown() {
    characterList = newArray<std::string>();
    std::unordered_set<std::string> taken;
    std::vector<std::string> folders{Paths::mods("characters/")};
    // An empty directory name means no mod is selected and is allowed through; any other name must
    // pass isSafeName before it becomes part of a path.
    if (Paths::currentModDirectory.empty() || Paths::isSafeName(Paths::currentModDirectory, false))
        folders.push_back(Paths::mods(Paths::currentModDirectory + "/characters/"));
    folders.push_back(Paths::getPreloadPath("characters/"));
    if (Array<std::string> mods = Paths::getGlobalMods())
        for (const std::string& m : mods->items)
            if (Paths::isSafeName(m, false)) folders.push_back(Paths::mods(m + "/characters/"));
    for (const std::string& folder : folders) {
        // Most mods need not have a characters folder, so a missing one is skipped before it is
        // read.
        if (!FileSystem::exists(folder) || !FileSystem::isDirectory(folder)) continue;
        Array<std::string> entries = FileSystem::readDirectory(folder);
        for (const std::string& entry : entries->items) {
            // Each folder ends in a slash, so joining it with the entry gives a full path. A
            // directory is skipped even if its name ends in ".json".
            if (FileSystem::isDirectory(folder + entry) || !StringTools::endsWith(entry, ".json")) continue;
            // Cuts the five characters of ".json", so "bf.json" becomes "bf", the form daAnim
            // uses.
            std::string name = entry.substr(0, entry.size() - 5);
            // insert reports true only for a name not yet in the set, which keeps duplicates out
            // of the list.
            if (taken.insert(name).second) characterList->push(name);
        }
    }
    if (!charDropDown) return;
    // The ids come from characterList in its present order, so pickCharacter can use them as
    // indices into the same list. The label is set again because the entries have just been
    // replaced.
    charDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(characterList, true));
    charDropDown->set_selectedLabel(Dynamic(daAnim));
}

// Returns the first entry with this name, or a null Dynamic if there is none, so callers must
// check before reading its keys.
Dynamic CharacterEditorState::findAnimationByName(const std::string& name) {
    for (const Dynamic& anim : char_->animationsArray->items)
        if (anim.get("anim").toString() == name) return anim;
    return Dynamic();
}
