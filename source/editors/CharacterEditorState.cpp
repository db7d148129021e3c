// The character editor's screen: construction, the frame loop and keys, and
// the routines that redraw the preview (offset list, ghost, background,
// camera cross, presence). The by-name table is here too.
#include "editors/CharacterEditorState.h"

#include "BGSprite.h"
#include "ClientPrefs.h"
#include "Discord.h"
#include "Paths.h"
#include "PlayState.h"
#include "editors/EditorKit.h"
#include "editors/EditorRules.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUITypedButton.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/system/FlxAssets.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "StringTools.h"

#include <algorithm>

using editorkit::justPressed;
using editorkit::pressed;

// The edited character is listed as "char", which C++ reserves, hence the member's trailing
// underscore. fallbackText, loadTemplate and the private members are left out of this table. The
// one default given for loadChar belongs to its second parameter, so a caller by name still has to
// pass the first.
REFLECT_CLASS(CharacterEditorState, MusicBeatState, "editors.CharacterEditorState") {
    using C = CharacterEditorState;
    c.field("char", &C::char_);
    c.field("ghostChar", &C::ghostChar);
    c.field("textAnim", &C::textAnim);
    c.field("bgLayer", &C::bgLayer);
    c.field("charLayer", &C::charLayer);
    c.field("dumbTexts", &C::dumbTexts);
    c.field("curAnim", &C::curAnim);
    c.field("daAnim", &C::daAnim);
    c.field("goToPlayState", &C::goToPlayState);
    c.field("camFollow", &C::camFollow);
    c.field("UI_box", &C::UI_box);
    c.field("UI_characterbox", &C::UI_characterbox);
    c.field("camEditor", &C::camEditor);
    c.field("camHUD", &C::camHUD);
    c.field("camMenu", &C::camMenu);
    c.field("changeBGbutton", &C::changeBGbutton);
    c.field("leHealthIcon", &C::leHealthIcon);
    c.field("characterList", &C::characterList);
    c.field("cameraFollowPointer", &C::cameraFollowPointer);
    c.field("healthBarBG", &C::healthBarBG);
    c.field("onPixelBG", &C::onPixelBG);
    c.field("OFFSET_X", &C::OFFSET_X);
    c.field("TemplateCharacter", &C::TemplateCharacter);
    c.field("charDropDown", &C::charDropDown);
    c.field("imageInputText", &C::imageInputText);
    c.field("healthIconInputText", &C::healthIconInputText);
    c.field("singDurationStepper", &C::singDurationStepper);
    c.field("scaleStepper", &C::scaleStepper);
    c.field("positionXStepper", &C::positionXStepper);
    c.field("positionYStepper", &C::positionYStepper);
    c.field("positionCameraXStepper", &C::positionCameraXStepper);
    c.field("positionCameraYStepper", &C::positionCameraYStepper);
    c.field("flipXCheckBox", &C::flipXCheckBox);
    c.field("noAntialiasingCheckBox", &C::noAntialiasingCheckBox);
    c.field("healthColorStepperR", &C::healthColorStepperR);
    c.field("healthColorStepperG", &C::healthColorStepperG);
    c.field("healthColorStepperB", &C::healthColorStepperB);
    c.field("ghostDropDown", &C::ghostDropDown);
    c.field("animationDropDown", &C::animationDropDown);
    c.field("animationInputText", &C::animationInputText);
    c.field("animationNameInputText", &C::animationNameInputText);
    c.field("animationIndicesInputText", &C::animationIndicesInputText);
    c.field("animationNameFramerate", &C::animationNameFramerate);
    c.field("animationLoopCheckBox", &C::animationLoopCheckBox);
    c.field("_file", &C::_file);
    c.method("genBoyOffsets", &C::genBoyOffsets);
    c.method("reloadGhost", &C::reloadGhost);
    c.method("reloadBGs", &C::reloadBGs);
    c.method("updatePointerPos", &C::updatePointerPos);
    c.method("updatePresence", &C::updatePresence);
    c.method("addSettingsUI", &C::addSettingsUI);
    c.method("addCharacterUI", &C::addCharacterUI);
    c.method("addAnimationsUI", &C::addAnimationsUI);
    c.method("reloadCharacterOptions", &C::reloadCharacterOptions);
    c.method("resetHealthBarColor", &C::resetHealthBarColor);
    c.method("reloadCharacterDropDown", &C::reloadCharacterDropDown);
    c.method("reloadAnimationDropDown", &C::reloadAnimationDropDown);
    c.method("findAnimationByName", &C::findAnimationByName);
    c.method("loadChar", &C::loadChar, {true});
    c.method("reloadCharacterImage", &C::reloadCharacterImage);
    c.method("saveCharacter", &C::saveCharacter);
    c.method("onSaveComplete", &C::onSaveComplete);
    c.method("onSaveCancel", &C::onSaveCancel);
    c.method("onSaveError", &C::onSaveError);
    c.method("ClipboardAdd", &C::ClipboardAdd, {Dynamic("")});
    c.notForScripts("saveCharacter", Reach::Programs);  // the file chooser
    c.notForScripts("ClipboardAdd", Reach::Clipboard);
    c.ctor<Dynamic, bool>({Dynamic("spooky"), true});
}

namespace {

using editorkit::only;

// Kills, removes and destroys every member, last to first, then empties the group.
template <class G>
void emptyGroup(G& group) {
    // Counting down keeps the remaining indices valid, because remove with true takes the entry
    // out of the list and shortens it. The local Ref keeps the member alive between its removal
    // and destroy. Null slots are skipped here and dropped by the final clear.
    for (int i = group.get_length() - 1; i >= 0; --i) {
        Ref<FlxBasic> m = group.members->at(i);
        if (!m) continue;
        m->kill();
        group.remove(m, true);
        m->destroy();
    }
    group.clear();
}

// create splits this text at each line break and gives every piece its own row. The pieces holding
// only tabs are the blank rows between tips, and the closing line break yields one empty last
// piece that the loop there leaves out.
const char* const kHelp =
    "E/Q - Camera Zoom In/Out\n\t\t\nR - Reset Camera Zoom\n\t\t\nJKLI - Move Camera\n\t\t\nW/S - Previous/Next "
    "Animation\n\t\t\nSpace - Play Animation\n\t\t\nArrow Keys - Move Character Offset\n\t\t\nT - Reset Current "
    "Offset\n\t\t\nHold Shift to Move 10x faster\n";

}  // namespace

// Only stores the arguments, with a null name read as "spooky"; everything visible is built in
// create. goToPlayState is not used until Escape is pressed.
CharacterEditorState::CharacterEditorState(const Dynamic& name, bool toPlayState) : MusicBeatState() {
    TemplateCharacter = templateText();
    daAnim = name.isNull() ? std::string("spooky") : name.asString();
    goToPlayState = toPlayState;
}

CharacterEditorState::~CharacterEditorState() = default;

// The order of steps matters: cameras come first because later objects are assigned to them, the
// character comes before the icon and offset list that read it, and both tab boxes exist before
// the add...UI calls.
void CharacterEditorState::create() {
    camEditor = make<FlxCamera>();
    camHUD = make<FlxCamera>();
    // Clears the alpha byte and keeps the colour, so 0xFF000000 becomes 0x00000000. An opaque
    // background on this camera or on camMenu would paint over the preview beneath.
    camHUD->bgColor = FlxColor(camHUD->bgColor.value & 0x00FFFFFFu);
    camMenu = make<FlxCamera>();
    camMenu->bgColor = FlxColor(camMenu->bgColor.value & 0x00FFFFFFu);
    FlxG::cameras->reset(camEditor);
    // Passing false keeps the two overlay cameras from being default draw targets. Objects without
    // cameras of their own therefore appear on camEditor alone, and HUD or menu objects need their
    // own set_cameras call. Cameras draw in the order added: preview, HUD, then menu.
    FlxG::cameras->add(camHUD, false);
    FlxG::cameras->add(camMenu, false);
    FlxG::cameras->setDefaultDrawTarget(camEditor, true);

    bgLayer = make<FlxTypedGroup<FlxSprite>>();
    add(bgLayer);
    charLayer = make<FlxTypedGroup<Character>>();
    add(charLayer);

    cameraFollowPointer = make<FlxSprite>();
    cameraFollowPointer->loadGraphic(Dynamic(FlxAssets::cursorCross()));
    cameraFollowPointer->setGraphicSize(40, 40);
    cameraFollowPointer->updateHitbox();
    cameraFollowPointer->set_color(FlxColor::WHITE);
    add(cameraFollowPointer);

    // The caption starts empty because reloadBGs writes it. It names the background a click leads
    // to, so "Pixel BG" shows while the regular stage is up.
    changeBGbutton = make<FlxButton>(FlxG::width - 360, 25, "", [this] {
        onPixelBG = !onPixelBG;
        reloadBGs();
    });
    changeBGbutton->set_cameras(only(camMenu));

    // The first argument is false for names that begin with "bf": "bf-car" passes false, "spooky"
    // passes true. The icon and the offset list below read char_, so this has to run before them.
    loadChar(!StringTools::startsWith(daAnim, "bf"), false);

    healthBarBG = make<FlxSprite>(30, FlxG::height - 75);
    healthBarBG->loadGraphic(Dynamic(Paths::image("healthBar")));
    healthBarBG->scrollFactor->set(0, 0);
    add(healthBarBG);
    healthBarBG->set_cameras(only(camHUD));

    // There are two fallbacks: a character without an icon name uses "bf", and a name whose image
    // key does not pass checkedKey uses "face".
    const std::string icon = char_->healthIcon.isNull() ? std::string("bf") : char_->healthIcon.toString();
    leHealthIcon = make<HealthIcon>(editorkit::checkedKey("images/icons/" + icon) ? icon : "face", false);
    leHealthIcon->set_y(FlxG::height - 150);
    add(leHealthIcon);
    leHealthIcon->set_cameras(only(camHUD));

    dumbTexts = make<FlxTypedGroup<FlxText>>();
    add(dumbTexts);
    dumbTexts->set_cameras(only(camHUD));

    textAnim = make<FlxText>(300, 16);
    textAnim->setFormat(Paths::font("grumb.ttf"), 16, FlxColor::WHITE, "right", FlxTextBorderStyle::OUTLINE,
                        FlxColor::BLACK);
    textAnim->set_borderSize(1);
    textAnim->set_size(32);
    textAnim->scrollFactor->set(0, 0);
    textAnim->set_cameras(only(camHUD));
    add(textAnim);

    fallbackText = make<FlxText>(300, 60, 0, "", 16);
    fallbackText->setFormat(Paths::font("grumb.ttf"), 16, FlxColor(0xFFFF8040), "left", FlxTextBorderStyle::OUTLINE,
                            FlxColor::BLACK);
    fallbackText->scrollFactor->set(0, 0);
    fallbackText->set_cameras(only(camHUD));
    add(fallbackText);
    showFallback();

    genBoyOffsets();

    camFollow = make<FlxObject>(0, 0, 2, 2);
    camFollow->screenCenter();
    add(camFollow);

    Array<std::string> tipLines = StringTools::split(kHelp, "\n");
    const int n = tipLines->length();
    // The text splits into 16 pieces: 8 tips, 7 spacers and the empty end, which the n - 1 bound
    // skips. Rows are 16 pixels apart, counted up from the bottom: the first sits at height - 271
    // and the last, i = 14, at height - 47.
    for (int i = 0; i < n - 1; ++i) {
        auto tip = make<FlxText>(FlxG::width - 320, FlxG::height - 15 - 16 * (n - i), 300, tipLines->at(i), 12);
        tip->set_cameras(only(camHUD));
        tip->setFormat("", 12, FlxColor::WHITE, "right", FlxTextBorderStyle::OUTLINE_FAST, FlxColor::BLACK);
        tip->scrollFactor->set(0, 0);
        tip->set_borderSize(1);
        add(tip);
    }

    FlxG::camera->follow(camFollow);

    UI_box = make<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Settings", "Settings"}}, true);
    UI_box->set_cameras(only(camMenu));
    UI_box->resize(250, 120);
    UI_box->set_x(FlxG::width - 275);
    UI_box->set_y(25);
    UI_box->scrollFactor->set(0, 0);

    UI_characterbox = make<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::Tab>{{"Character", "Character"}, {"Animations", "Animations"}}, true);
    UI_characterbox->set_cameras(only(camMenu));
    UI_characterbox->resize(350, 250);
    // Lines up the right edges of the two boxes: UI_box covers width - 275 to width - 25, and this
    // box starts 100 further left and is 350 wide, so it also ends at width - 25. Its top follows
    // from UI_box's height, so UI_box must be resized and placed first.
    UI_characterbox->set_x(UI_box->x - 100);
    UI_characterbox->set_y(UI_box->y + UI_box->get_height());
    UI_characterbox->scrollFactor->set(0, 0);
    add(UI_characterbox);
    // Added after UI_characterbox so that whatever hangs below the Settings box draws over the
    // character box rather than behind it.
    add(UI_box);
    add(changeBGbutton);

    addSettingsUI();
    addCharacterUI();
    addAnimationsUI();
    UI_characterbox->set_selected_tab_id("Character");

    if (FlxG::mouse) FlxG::mouse->set_visible(true);
    reloadCharacterOptions();
    MusicBeatState::create();
}

void CharacterEditorState::destroy() {
    _file = nullptr;
    MusicBeatState::destroy();
}

// Rebuilds the whole list from char_'s offset table, so it has to be called again after each
// offset change. The first check covers calls made before create has built dumbTexts. Row k sits
// at y = 20 + 18 * k, so the fourth row is at 74; a missing pair counts as zeros.
void CharacterEditorState::genBoyOffsets() {
    if (!dumbTexts) return;
    emptyGroup(*dumbTexts);
    int k = 0;
    if (char_)
        for (const auto& [name, pair] : char_->animOffsets->entries()) {
            std::string pairText = "[" + Dynamic(pair ? pair->at(0) : 0.0).toString() + "," +
                                   Dynamic(pair ? pair->at(1) : 0.0).toString() + "]";
            auto text = make<FlxText>(10, 20 + 18 * k, 0, name + ": " + pairText, 15);
            text->setFormat("", 16, FlxColor::WHITE, "center", FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
            text->scrollFactor->set(0, 0);
            text->set_borderSize(1);
            dumbTexts->add(text);
            text->set_cameras(only(camHUD));
            ++k;
        }
    if (textAnim) textAnim->set_visible(true);
    // An empty list gets a single error row and hides the animation caption. The line above shows
    // the caption again on the next rebuild that finds offsets.
    if (dumbTexts->get_length() < 1) {
        auto text = make<FlxText>(10, 38, 0, "ERROR! No animations found.", 15);
        text->scrollFactor->set(0, 0);
        text->set_borderSize(1);
        dumbTexts->add(text);
        if (textAnim) textAnim->set_visible(false);
    }
}

// Makes the ghost a copy of the character's current atlas and animation list. The frames must be
// set before the loop, because addByPrefix and addByIndices look up frame names in the atlas the
// sprite holds at that moment.
void CharacterEditorState::reloadGhost() {
    if (!char_ || !ghostChar) return;
    ghostChar->set_frames(char_->frames);
    for (const Dynamic& anim : char_->animationsArray->items) {
        std::string animAnim = anim.get("anim").toString();
        std::string animName = anim.get("name").toString();
        int fps = anim.get("fps").asInt();
        bool loop = anim.get("loop").asBool();
        Dynamic indices = anim.get("indices");
        // A non-empty index list picks single frames under the prefix; without one, all frames
        // that match the prefix are used.
        if (indices.isArray() && indices.length() > 0)
            ghostChar->animation->addByIndices(animAnim, animName, Conv<Array<int>>::from(indices), "", fps, loop);
        else ghostChar->animation->addByPrefix(animAnim, animName, fps, loop);
        Dynamic offsets = anim.get("offsets");
        // An entry with fewer than two offsets adds none, so an offset the ghost already holds
        // under that name stays.
        if (offsets.isArray() && offsets.length() > 1)
            ghostChar->addOffset(animAnim, offsets.at(0).asFloat(), offsets.at(1).asFloat());
    }
    char_->set_alpha(0.85);
    ghostChar->set_visible(true);
    // The ghost shows, with the character at 0.85 alpha, only while the ghost list has a non-empty
    // selection. Otherwise the lines above are undone and the character is opaque again.
    if (!ghostDropDown || ghostDropDown->get_selectedLabel().asString().empty()) {
        ghostChar->set_visible(false);
        char_->set_alpha(1);
    }
    ghostChar->set_color(FlxColor(0xFF666688));
    ghostChar->set_antialiasing(char_->antialiasing);
}

// Rebuilds the scenery for the character's side. Members draw in the order added, so each branch
// adds from back to front. A player character shifts the scenery left by 670: with OFFSET_X at
// 300, the back wall stands at -970 instead of -300.
void CharacterEditorState::reloadBGs() {
    if (!bgLayer || !char_) return;
    emptyGroup(*bgLayer);
    double px = char_->isPlayer ? 670 : 0;
    if (!onPixelBG) {
        auto back = make<BGSprite>(Dynamic("stageback"), OFFSET_X - 600 - px, -300, 0.9, 0.9);
        bgLayer->add(back);
        auto front = make<BGSprite>(Dynamic("stagefront"), OFFSET_X - 650 - px, 500, 0.9, 0.9);
        front->setGraphicSize(toInt(front->width * 1.1));
        front->updateHitbox();
        bgLayer->add(front);
        if (changeBGbutton) changeBGbutton->set_text("Pixel BG");
        return;
    }
    double py = 0;
    if (char_->isPlayer) {
        px += 200;
        py = 220;
    }
    // For a player px is now 870, giving r = 300 - 200 - 870 = -770; for others it is 100. The sky
    // uses only half of px, so it shifts less than the nearer layers.
    double r = OFFSET_X - 200 - px;
    auto sky = make<BGSprite>(Dynamic("weeb/weebSky"), OFFSET_X - px / 2 - 300, -py, 0.1, 0.1);
    bgLayer->add(sky);
    sky->set_antialiasing(false);
    // Measured before the sky is scaled, then shared by the layers so that they stay in
    // proportion. A sky 300 pixels wide gives 1800, and the trees, at 1.4 times that, get 2520.
    double w = toInt(sky->width * 6);
    auto school = make<BGSprite>(Dynamic("weeb/weebSchool"), r, 6 - py, 0.6, 0.9);
    bgLayer->add(school);
    school->set_antialiasing(false);
    auto street = make<BGSprite>(Dynamic("weeb/weebStreet"), r, -py, 0.95, 0.95);
    bgLayer->add(street);
    street->set_antialiasing(false);
    auto trees = make<FlxSprite>(r - 380, -800 - py);
    trees->set_frames(Paths::getPackerAtlas("weeb/weebTrees"));
    Array<int> frames = newArray<int>();
    // Fills in frames 0 to 18, which at 12 frames per second make a loop of about 1.6 seconds.
    for (int i = 0; i <= 18; ++i) frames->push(i);
    trees->animation->add("treeLoop", frames, 12);
    trees->animation->play("treeLoop");
    trees->scrollFactor->set(0.85, 0.85);
    bgLayer->add(trees);
    trees->set_antialiasing(false);

    sky->setGraphicSize(w);
    school->setGraphicSize(w);
    street->setGraphicSize(w);
    trees->setGraphicSize(toInt(w * 1.4));
    // setGraphicSize changes only the scale. updateHitbox then recomputes size and offset, without
    // which the enlarged layers would not have their top left corner at the x and y given above.
    sky->updateHitbox();
    school->updateHitbox();
    street->updateHitbox();
    trees->updateHitbox();
    if (changeBGbutton) changeBGbutton->set_text("Regular BG");
}

// Places the cross around the character's middle, with the horizontal shift mirrored for players.
// With the middle at (300, 500) and a camera position of [20, 30], x is 300 + 170 = 470, or 300 -
// 120 = 180 for a player, and y is 500 - 70 = 430. Half the cross's size is then taken off to
// centre it on that point.
void CharacterEditorState::updatePointerPos() {
    if (!char_ || !cameraFollowPointer) return;
    double x = char_->x + char_->width / 2, y = char_->y + char_->height / 2;
    double camX = editorrules::numberAt(Dynamic(char_->cameraPosition), 0);
    double camY = editorrules::numberAt(Dynamic(char_->cameraPosition), 1);
    if (char_->isPlayer) x -= 100 + camX;
    else x += 150 + camX;
    y -= 100 - camY;
    x -= cameraFollowPointer->width / 2;
    y -= cameraFollowPointer->height / 2;
    cameraFollowPointer->set_x(x);
    cameraFollowPointer->set_y(y);
}

void CharacterEditorState::updatePresence() {
    DiscordClient::changePresence("Character Editor", "Character: " + daAnim,
                                  leHealthIcon ? leHealthIcon->getCharacter() : std::string());
}

void CharacterEditorState::update(double elapsed) {
    // Holds a reference for the whole call, so the state stays alive even if something run from
    // here lets go of it.
    Ref<CharacterEditorState> keep(this);
    MusicBeatState::camBeat = FlxG::camera;

    Dynamic entry = char_ ? char_->animationsArray->at(curAnim) : Dynamic();
    if (!entry.isNull()) {
        std::string name = entry.get("anim").toString();
        // The caption is marked when the name is not registered on the character or its animation
        // has no frames, for instance when the prefix matches nothing in the atlas.
        Ref<FlxAnimation> anim = char_->animation->getByName(name);
        textAnim->set_text(name + (!anim || anim->get_numFrames() < 1 ? " (ERROR!)" : ""));
    } else {
        textAnim->set_text("");
    }

    auto fields = newArray<Ref<FlxUIInputText>>(
        {animationInputText, imageInputText, healthIconInputText, animationNameInputText, animationIndicesInputText});
    // While the guard reports typing, only the base update runs. Letters such as W, S or T then go
    // into the field and do not also change the animation or its offsets.
    if (editorkit::typingGuard(fields)) {
        MusicBeatState::update(elapsed);
        return;
    }

    // An open character list blocks the editor's keys, and so does leaving_, which stops a second
    // Escape from switching state twice. handleKeys returns true only on Escape, and the rest of
    // this frame is then skipped.
    bool listOpen = charDropDown && charDropDown->dropPanel && charDropDown->dropPanel->visible;
    if (!listOpen && !leaving_ && handleKeys(elapsed)) return;

    // Runs after the keys and before the base update, so both copies start that update from the
    // same position.
    if (ghostChar && char_) {
        ghostChar->set_x(char_->x);
        ghostChar->set_y(char_->y);
    }
    MusicBeatState::update(elapsed);
}

// Returns true when the screen is being left, which tells update to stop at once; false means the
// frame goes on as usual.
bool CharacterEditorState::handleKeys(double elapsed) {
    if (justPressed(FlxKey::ESCAPE)) {
        leaving_ = true;
        if (goToPlayState) {
            MusicBeatState::switchState(make<PlayState>());
        } else {
            editorkit::backToHub();
        }
        if (FlxG::mouse) FlxG::mouse->set_visible(false);
        return true;
    }

    Ref<FlxCamera> cam = FlxG::camera;
    if (justPressed(FlxKey::R)) cam->set_zoom(1);
    // The step grows with the current zoom, so zooming feels equally fast at any level. The limits
    // are 0.1 and 3: from 2.98 with an elapsed time of 0.016 the sum would be about 3.03, and min
    // holds it at 3.
    if (pressed(FlxKey::E) && cam->zoom < 3) cam->set_zoom(std::min(3.0, cam->zoom + elapsed * cam->zoom));
    if (pressed(FlxKey::Q) && cam->zoom > 0.1) cam->set_zoom(std::max(0.1, cam->zoom - elapsed * cam->zoom));

    if (pressed(FlxKey::I) || pressed(FlxKey::J) || pressed(FlxKey::K) || pressed(FlxKey::L)) {
        double step = 500 * elapsed * (editorkit::shiftHeld() ? 4 : 1);
        if (pressed(FlxKey::I)) camFollow->set_y(camFollow->y - step);
        else if (pressed(FlxKey::K)) camFollow->set_y(camFollow->y + step);
        if (pressed(FlxKey::J)) camFollow->set_x(camFollow->x - step);
        else if (pressed(FlxKey::L)) camFollow->set_x(camFollow->x + step);
    }

    int count = char_ ? char_->animationsArray->length() : 0;
    // With no animations nothing below may run, since every step reads the entry at curAnim.
    if (count > 0) {
        if (justPressed(FlxKey::W)) curAnim -= 1;
        if (justPressed(FlxKey::S)) curAnim += 1;
        // Wraps at both ends: with 5 animations, W on 0 gives -1 and then 4, and S on 4 gives 5
        // and then 0. This runs on each call, so an index left too high by a shortened list also
        // returns to 0 before it is used.
        if (curAnim < 0) curAnim = count - 1;
        if (curAnim >= count) curAnim = 0;
        std::string name = char_->animationsArray->at(curAnim).get("anim").toString();

        if (justPressed(FlxKey::S) || justPressed(FlxKey::W) || justPressed(FlxKey::SPACE)) {
            char_->playAnim(name, true);
            genBoyOffsets();
        }
        if (justPressed(FlxKey::T)) {
            Dynamic entry = char_->animationsArray->at(curAnim);
            // The offset is kept in two places: the animation entry, which reloadGhost reads, and
            // the sprites' own tables, from which the offset list is drawn. Both must change
            // together.
            if (entry.isAnon()) entry.set("offsets", Dynamic(newDynArray({Dynamic(0), Dynamic(0)})));
            char_->addOffset(name, 0, 0);
            ghostChar->addOffset(name, 0, 0);
            genBoyOffsets();
        }

        // The order fixes the meaning of i: 0 and 1 change x, 2 and 3 change y. Left and Up add,
        // because a sprite's offset is subtracted when it is drawn, so a larger one moves the
        // picture left or up. Shift with Right therefore passes component 0 and -10.
        const bool taps[] = {justPressed(FlxKey::LEFT), justPressed(FlxKey::RIGHT), justPressed(FlxKey::UP),
                             justPressed(FlxKey::DOWN)};
        for (int i = 0; i < 4; ++i) {
            if (!taps[i]) continue;
            double amount = editorkit::shiftHeld() ? 10 : 1;
            int component = i < 2 ? 0 : 1;
            double sign = (i == 0 || i == 2) ? 1 : -1;
            moveOffset(component, sign * amount);
        }
    }
    return false;
}

// Shifts one half of the current animation's offset pair. It relies on handleKeys having found a
// non-empty list and wrapped curAnim into range. An entry that is not a plain record is left
// alone.
void CharacterEditorState::moveOffset(int component, double amount) {
    Dynamic entry = char_->animationsArray->at(curAnim);
    if (!entry.isAnon()) return;
    std::string name = entry.get("anim").toString();
    Dynamic offsets = entry.get("offsets");
    if (!offsets.isArray()) {
        offsets = Dynamic(newDynArray({Dynamic(0), Dynamic(0)}));
        // The new pair has to be attached to the entry; otherwise the change would stay in this
        // local array and reloadGhost would not find it.
        entry.set("offsets", offsets);
    }
    int value = toInt(editorrules::numberAt(offsets, component) + amount);
    editorrules::setNumberAt(offsets, component, Dynamic(value));
    // Reads both halves back after the write, because addOffset takes the full pair although only
    // one half changed.
    double ox = editorrules::numberAt(offsets, 0), oy = editorrules::numberAt(offsets, 1);
    char_->addOffset(name, ox, oy);
    ghostChar->addOffset(name, ox, oy);
    // Plays again so the new offset takes effect, with false so that the animation is not forced
    // to restart as it is for W, S and Space.
    char_->playAnim(name, false);
    std::string charAnim = char_->animation->curAnim ? char_->animation->curAnim->name : "";
    std::string ghostAnim = ghostChar->animation->curAnim ? ghostChar->animation->curAnim->name : "";
    // The ghost is replayed only if it is on the same animation, so one held on a different pose
    // keeps it. The empty check stops two sprites with nothing playing from counting as a match.
    if (!charAnim.empty() && charAnim == ghostAnim) ghostChar->playAnim(charAnim, false);
    genBoyOffsets();
}
