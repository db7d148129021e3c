// The character editor's files: the preview built by the game's own
// Character from its file, the image reload, the built-in template and the
// character file written through the save dialog.
#include "editors/CharacterEditorState.h"

#include "Paths.h"
#include "Prompt.h"
#include "StringTools.h"
#include "animateatlas/AtlasFrameMaker.h"
#include "editors/EditorFileDialog.h"
#include "editors/EditorKit.h"
#include "editors/EditorRules.h"

#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUITypedButton.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "haxe/Json.h"

using editorrules::numberAt;

namespace {

// The template's text: one tab per level below three tabs of indentation,
// the animation entries' keys in file order.
std::string buildTemplate() {
    // Here anim is the name the editor plays and name is the prefix looked up in the image's
    // atlas, so "singLEFT" plays the frames found under "Dad Sing Note LEFT".
    struct Anim {
        const char *anim, *name;
    };
    const Anim anims[] = {{"idle", "Dad idle dance"},
                          {"singLEFT", "Dad Sing Note LEFT"},
                          {"singDOWN", "Dad Sing Note DOWN"},
                          {"singUP", "Dad Sing Note UP"},
                          {"singRIGHT", "Dad Sing Note RIGHT"}};
    auto tabs = [](int n) { return std::string(static_cast<size_t>(n), '\t'); };
    // Writes each number on its own line, one tab deeper than the closing bracket. With list({0,
    // 0}, 5) the two zeros get six tabs each and the bracket gets five.
    auto list = [&](std::initializer_list<int> values, int level) {
        std::string s = "[\n";
        bool first = true;
        for (int v : values) {
            s += (first ? "" : ",\n") + tabs(level + 1) + std::to_string(v);
            first = false;
        }
        return s + "\n" + tabs(level) + "]";
    };
    std::string entries;
    for (const Anim& a : anims) {
        // The comma goes before each entry except the first, so none trails after the last one,
        // which strict JSON forbids.
        if (!entries.empty()) entries += ",\n";
        entries += tabs(4) + "{\n" + tabs(5) + "\"anim\": \"" + a.anim + "\",\n" + tabs(5) + "\"name\": \"" + a.name +
                   "\",\n" + tabs(5) + "\"fps\": 24,\n" + tabs(5) + "\"loop\": false,\n" + tabs(5) +
                   "\"indices\": [],\n" + tabs(5) + "\"offsets\": " + list({0, 0}, 5) + "\n" + tabs(4) + "}";
    }
    // An array of pairs keeps the keys in the order written here, where a map would sort them. The
    // values are finished JSON text, so a string carries its own quotes ("\"face\"") while numbers
    // and booleans stand bare.
    const std::pair<const char*, std::string> keys[] = {
        {"animations", "[\n" + entries + "\n" + tabs(3) + "]"},
        {"no_antialiasing", "false"},
        {"image", "\"characters/DADDY_DEAREST\""},
        {"position", list({0, 0}, 3)},
        {"healthicon", "\"face\""},
        {"flip_x", "false"},
        {"healthbar_colors", list({161, 161, 161}, 3)},
        {"camera_position", list({0, 0}, 3)},
        {"sing_duration", "6.1"},
        {"scale", "1"},
    };
    std::string out = "{\n";
    bool first = true;
    for (const auto& [k, v] : keys) {
        out += (first ? "" : ",\n") + tabs(3) + "\"" + k + "\": " + v;
        first = false;
    }
    return out + "\n" + tabs(2) + "}";
}

}  // namespace

const std::string& CharacterEditorState::templateText() {
    // Built on the first call and kept, so later calls return a reference to the same string.
    static const std::string text = buildTemplate();
    return text;
}

bool CharacterEditorState::showsFallback() const { return fallback_; }

void CharacterEditorState::showFallback() {
    // The preview can be loaded while the text object does not exist; there is then nothing to
    // update. When the text does exist, an empty string wipes an earlier notice.
    if (!fallbackText) return;
    fallbackText->set_text(fallback_ ? "No character file for \"" + daAnim + "\": showing " +
                                           Character::DEFAULT_CHARACTER + "'s data"
                                     : std::string());
}

// Rebuilds the preview and its ghost from daAnim, then refreshes what depends on them. isDad is
// the opposite of the player flag given to Character. blahBlahBlah decides whether the offset
// texts are rebuilt too.
void CharacterEditorState::loadChar(bool isDad, bool blahBlahBlah) {
    if (charLayer)
        for (int i = charLayer->get_length() - 1; i >= 0; --i) {
            // The Ref keeps the object alive after the layer lets go of it, so destroy still has a
            // valid object to work on.
            Ref<FlxBasic> m = charLayer->members->at(i);
            if (!m) continue;
            m->kill();
            charLayer->remove(m, true);
            m->destroy();
        }
    if (charLayer) charLayer->clear();

    ghostChar = make<Character>(0, 0, daAnim, !isDad);
    ghostChar->debugMode = true;
    ghostChar->set_alpha(0.6);

    char_ = make<Character>(0, 0, daAnim, !isDad);
    // A character without animations has no first entry to play, hence the null check before the
    // name is read.
    Dynamic first = char_->animationsArray->at(0);
    if (!first.isNull()) char_->playAnim(first.get("anim").toString(), true);
    char_->debugMode = true;

    // A group draws its members in order, so adding the ghost first puts it behind the edited
    // character.
    charLayer->add(ghostChar);
    charLayer->add(char_);

    // The X stepper in getEvent adds the same OFFSET_X + 100, and the two must agree or the
    // character would jump on the first edit. A stored x of 50 places it at OFFSET_X + 150.
    char_->set_x(numberAt(Dynamic(char_->positionArray), 0) + OFFSET_X + 100);
    char_->set_y(numberAt(Dynamic(char_->positionArray), 1));

    const std::string own = "characters/" + daAnim + ".json";
    // The folder is part of the suffix so that a longer name cannot match: for "bf", a path ending
    // in "characters/bf.json" counts as its own file, but "characters/my-bf.json" does not.
    fallback_ = char_->loadedFile.empty() || !StringTools::endsWith(char_->loadedFile, own);
    if (fallback_)
        TRACE("\"", daAnim, "\" has no character file; the preview shows the data of ",
              char_->loadedFile.empty() ? std::string("no file") : char_->loadedFile);
    showFallback();

    if (blahBlahBlah) genBoyOffsets();
    // Does nothing until the character box exists, so loadChar can also run before the tabs are
    // built.
    reloadCharacterOptions();
    reloadBGs();
    updatePointerPos();
}

void CharacterEditorState::reloadCharacterImage() {
    // The name is copied first because set_frames destroys the registered animations, and curAnim
    // with them.
    std::string lastAnim = char_->animation->curAnim ? char_->animation->curAnim->name : std::string();
    const std::string& image = char_->imageFile;
    Ref<FlxFramesCollection> frames;
    // The kind of atlas follows from the files present. For "characters/X" a folder with
    // Animation.json wins, then "characters/X.txt" as a packer atlas, and otherwise Sparrow is
    // assumed.
    if (!editorkit::checkedKey("images/" + image)) {
        // A refused name loads nothing: the character shows no frames.
    } else if (Paths::fileExists("images/" + image + "/Animation.json", Paths::AssetType::TEXT)) {
        frames = AtlasFrameMaker::construct(image);
    } else if (Paths::fileExists("images/" + image + ".txt", Paths::AssetType::TEXT)) {
        frames = Paths::getPackerAtlas(image);
    } else {
        frames = Paths::getSparrowAtlas(image);
    }
    char_->set_frames(frames);

    if (char_->animationsArray->length() > 0) {
        for (const Dynamic& anim : char_->animationsArray->items) {
            std::string animAnim = anim.get("anim").toString();
            std::string animName = anim.get("name").toString();
            int fps = anim.get("fps").asInt();
            bool loop = anim.get("loop").asBool();
            Dynamic indices = anim.get("indices");
            // A list of indices picks single frames under the prefix; an empty or absent list
            // takes all frames that match it.
            if (indices.isArray() && indices.length() > 0)
                char_->animation->addByIndices(animAnim, animName, Conv<Array<int>>::from(indices), "", fps, loop);
            else char_->animation->addByPrefix(animAnim, animName, fps, loop);
        }
    } else {
        // Only the sprite gets this idle animation; animationsArray stays empty, so it is neither
        // listed nor saved.
        char_->quickAnimAdd("idle", "BF idle dance");
    }

    if (!lastAnim.empty()) char_->playAnim(lastAnim, true);
    else char_->dance();
    if (ghostDropDown) ghostDropDown->set_selectedLabel(Dynamic(""));
    reloadGhost();
}

void CharacterEditorState::loadTemplate() {
    Dynamic t;
    try {
        // Parsing comes before any change, so a failure leaves both characters as they were.
        t = Json::parse(TemplateCharacter, "TemplateCharacter");
    } catch (const std::exception& e) {
        TRACE("The character template is not valid JSON: ", e.what());
        return;
    }
    Dynamic animations = t.get("animations");
    for (const Ref<Character>& c : {char_, ghostChar}) {
        if (!c) continue;
        // A new map drops the offsets of animations that the template does not have. It must come
        // before the addOffset calls below.
        c->animOffsets = newMap<std::string, Array<double>>();
        c->animationsArray = animations.asRef<ArrayOf<Dynamic>>() ? animations.asRef<ArrayOf<Dynamic>>()
                                                                  : newDynArray();
        for (const Dynamic& anim : c->animationsArray->items) {
            Dynamic offsets = anim.get("offsets");
            c->addOffset(anim.get("anim").toString(), numberAt(offsets, 0), numberAt(offsets, 1));
        }
        Dynamic first = c->animationsArray->at(0);
        if (!first.isNull()) c->playAnim(first.get("anim").toString(), true);
        c->singDuration = t.get("sing_duration").asFloat();
        c->positionArray = Conv<Array<double>>::from(t.get("position"));
        c->cameraPosition = Conv<Array<double>>::from(t.get("camera_position"));
        c->imageFile = t.get("image").asString();
        c->jsonScale = t.get("scale").asFloat();
        c->noAntialiasing = t.get("no_antialiasing").asBool();
        c->originalFlipX = t.get("flip_x").asBool();
        c->healthIcon = t.get("healthicon");
        c->healthColorArray = Conv<Array<int>>::from(t.get("healthbar_colors"));
        c->set_x(numberAt(Dynamic(c->positionArray), 0) + OFFSET_X + 100);
        c->set_y(numberAt(Dynamic(c->positionArray), 1));
    }
    // The preview now holds the template, not another character's data.
    fallback_ = false;
    showFallback();

    // Runs after the loop because it reads the imageFile and animationsArray set there.
    reloadCharacterImage();
    reloadCharacterDropDown();
    reloadCharacterOptions();
    resetHealthBarColor();
    updatePointerPos();
    genBoyOffsets();
}

// Gathers the same ten keys that the template has. The edits live on char_ itself, so the record
// needs no reading from the widgets.
Dynamic CharacterEditorState::characterRecord() const {
    auto record = newAnon();
    record->set("animations", Dynamic(char_->animationsArray));
    record->set("image", char_->imageFile);
    record->set("scale", char_->jsonScale);
    record->set("sing_duration", char_->singDuration);
    record->set("healthicon", char_->healthIcon);
    record->set("position", Dynamic(char_->positionArray));
    record->set("camera_position", Dynamic(char_->cameraPosition));
    // originalFlipX is the file's value. The sprite's flipX is inverted for a player character, so
    // saving that would make the file depend on the side chosen in the editor.
    record->set("flip_x", char_->originalFlipX);
    record->set("no_antialiasing", char_->noAntialiasing);
    record->set("healthbar_colors", Dynamic(char_->healthColorArray));
    return Dynamic(record);
}

void CharacterEditorState::saveCharacter() {
    // Data that came from the character's own file, or from the template, is written without
    // asking.
    if (!fallback_) {
        writeCharacter();
        return;
    }
    std::string text = "\"" + daAnim + "\" has no character file:\nthe preview shows " + Character::DEFAULT_CHARACTER +
                       "'s data.\n\nSave that data as " + daAnim + ".json?";
    // Only the confirming callback writes; the other one is empty, so declining leaves the disk
    // and the preview unchanged.
    openSubState(make<Prompt>(
        text, 0, [this] { writeCharacter(); }, std::function<void()>{}, false));
}

void CharacterEditorState::writeCharacter() {
    // The record is turned into text before the dialog is handed over, indented with tabs. The
    // same _file is passed to saveFinished by the three handlers below.
    EditorFileDialog::save(*this, _file, Json::stringify(characterRecord(), "\t"), daAnim + ".json", "character.json");
}

void CharacterEditorState::onSaveComplete(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }
void CharacterEditorState::onSaveCancel(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }
void CharacterEditorState::onSaveError(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }

std::string CharacterEditorState::ClipboardAdd(const Dynamic& prefix) { return editorrules::clipboardAdd(prefix); }
