/*
 * Loads one dialogue portrait from its JSON record and plays its talking and idle animations. The
 * record comes first, since it names the atlas; the animations are then cut from that atlas, each
 * entry giving a talking one and an idle one told apart by IDLE_SUFFIX. playAnim later goes back
 * to the same entries, kept in dialogueAnimations, for the drawing offsets.
 */
#include "DialogueCharacter.h"

#include "ClientPrefs.h"
#include "Paths.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxRandom.h"
#include "haxe/Json.h"

// Both added to and looked for at the end of animation names, so "talk" has the idle partner
// "talk-IDLE".
std::string DialogueCharacter::IDLE_SUFFIX = "-IDLE";
std::string DialogueCharacter::DEFAULT_CHARACTER = "bf";
double DialogueCharacter::DEFAULT_SCALE = 0.7;

namespace {

// A text member of a record; "" when it is missing or not text.
std::string text(const Dynamic& v) { return v.isString() ? v.str() : std::string(); }

bool isFile(const std::string& path) { return !path.empty() && Paths::isContentFile(path); }

}  // namespace

DialogueCharacter::DialogueCharacter(double x, double y, const Dynamic& character) : FlxSprite(x, y) {
    std::string name = character.isString() ? character.str() : DEFAULT_CHARACTER;
    // Keeps the requested name even when the default file is loaded, because the dialogue box
    // finds a line's speaker by comparing against it.
    curCharacter = name;
    reloadCharacterJson(name);
    set_frames(Paths::getSparrowAtlas("dialogue/" + text(jsonFile.get("image"))));
    reloadAnimations();
    antialiasing = ClientPrefs::globalAntialiasing;
    // The record can only switch smoothing off; it cannot override a setting that is already off.
    if (jsonFile.get("no_antialiasing").asBool()) antialiasing = false;
}

// Looks in the mod folders, then in assets, then for the default portrait, and gives "" when none
// exists. A name that makes an unsafe key goes straight to the default.
std::string DialogueCharacter::portraitFile(const std::string& character) {
    std::string key = "images/dialogue/" + character + ".json";
    if (Paths::isSafeKey(key)) {
        std::string mod = Paths::modFolders(key);
        if (isFile(mod)) return mod;
        if (isFile("assets/" + key)) return "assets/" + key;
    }
    std::string fallback = "assets/images/dialogue/" + DEFAULT_CHARACTER + ".json";
    return isFile(fallback) ? fallback : std::string();
}

void DialogueCharacter::reloadCharacterJson(const std::string& character) {
    std::string path = portraitFile(character);
    if (path.empty())
        throw RuntimeError("assets/images/dialogue/" + DEFAULT_CHARACTER + ".json: the default portrait is missing");
    std::optional<std::string> text = Paths::readContent(path);
    if (!text) throw RuntimeError(path + ": the portrait file cannot be read");
    Dynamic parsed = Json::parse(*text, path);
    if (!parsed.isAnon()) throw RuntimeError(path + ": not a portrait record");
    // Assigned only after every check has passed, so a failed load leaves the earlier record in
    // place. Image and animations are not touched here.
    jsonFile = parsed;
}

void DialogueCharacter::reloadAnimations() {
    dialogueAnimations->clear();
    Dynamic list = jsonFile.get("animations");
    // Without a list the map stays empty, and playAnim then falls back to zero offsets.
    if (!list.isArray() || list.length() == 0) return;
    for (int i = 0; i < list.length(); ++i) {
        Dynamic anim = list.at(i);
        if (!anim.isAnon()) continue;
        std::string name = text(anim.get("anim"));
        // The talking animation repeats only when isGhost is set; otherwise it ends, and the
        // dialogue box restarts it or changes to the idle one.
        animation->addByPrefix(name, text(anim.get("loop_name")), 24, isGhost);
        animation->addByPrefix(name + IDLE_SUFFIX, text(anim.get("idle_name")), 24, true);
        dialogueAnimations->set(name, anim);
    }
}

// Picks a random entry when no name is given or the name is unknown. With no entries at all the
// name stays as it is, "null" if none was given, and the offset becomes (0, 0) with a trace
// message.
void DialogueCharacter::playAnim(const Dynamic& animName, bool playIdle) {
    bool named = animName.isString();
    std::string chosen = named ? animName.str() : std::string("null");
    if (!named || !dialogueAnimations->exists(chosen)) {
        std::vector<std::string> names = dialogueAnimations->keys();
        // Both bounds are included, hence the size less one.
        if (!names.empty()) chosen = names[FlxG::random->int_(0, static_cast<int>(names.size()) - 1)];
    }
    PortraitAnimJson rec = dialogueAnimations->exists(chosen) ? dialogueAnimations->get(chosen) : Dynamic();
    if (!rec.isNull()) {
        std::string loop = text(rec.get("loop_name"));
        // Without a talking animation of its own the entry is shown idle, and playIdle is changed
        // here so that name and offsets below agree.
        if (loop.empty() || loop == text(rec.get("idle_name"))) playIdle = true;
    }
    animation->play(playIdle ? chosen + IDLE_SUFFIX : chosen, false);
    if (!rec.isNull()) {
        Dynamic pair = rec.get(playIdle ? "idle_offsets" : "loop_offsets");
        offset->set(pair.at(0).asFloat(), pair.at(1).asFloat());
    } else {
        offset->set(0, 0);
        TRACE("Offsets not found! Dialogue character is badly formatted, anim: " + chosen + ", " +
              (playIdle ? "idle anim" : "loop anim"));
    }
}

bool DialogueCharacter::animationIsLoop() {
    if (!animation->curAnim) return false;
    const std::string& name = animation->curAnim->name;
    // The length test comes first because the subtraction is unsigned: for "hi", 2 - 5 would wrap
    // to a huge position and compare would throw.
    return !(name.size() >= IDLE_SUFFIX.size() &&
             name.compare(name.size() - IDLE_SUFFIX.size(), IDLE_SUFFIX.size(), IDLE_SUFFIX) == 0);
}

// The dialogue box slides only "left", "center" and "right"; with any other value the portrait
// fades but stays where it was placed.
std::string DialogueCharacter::dialoguePos() const { return text(jsonFile.get("dialogue_pos")); }

REFLECT_CLASS(DialogueCharacter, FlxSprite, "DialogueCharacter") {
    c.field("jsonFile", &DialogueCharacter::jsonFile);
    c.field("dialogueAnimations", &DialogueCharacter::dialogueAnimations);
    c.field("startingPos", &DialogueCharacter::startingPos);
    c.field("isGhost", &DialogueCharacter::isGhost);
    c.field("curCharacter", &DialogueCharacter::curCharacter);
    c.field("skiptimer", &DialogueCharacter::skiptimer);
    c.field("skipping", &DialogueCharacter::skipping);
    c.method("reloadCharacterJson", &DialogueCharacter::reloadCharacterJson);
    c.method("reloadAnimations", &DialogueCharacter::reloadAnimations);
    // Called without arguments, this plays a random entry's talking animation.
    c.method("playAnim", &DialogueCharacter::playAnim, {nullptr, false});
    c.method("animationIsLoop", &DialogueCharacter::animationIsLoop);
    c.staticField("IDLE_SUFFIX", &DialogueCharacter::IDLE_SUFFIX);
    c.staticField("DEFAULT_CHARACTER", &DialogueCharacter::DEFAULT_CHARACTER);
    c.staticField("DEFAULT_SCALE", &DialogueCharacter::DEFAULT_SCALE);
    c.ctor<double, double, Dynamic>({0, 0, nullptr});
}
