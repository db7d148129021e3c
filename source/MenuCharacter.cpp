/*
 * Loads a menu character's description from JSON and turns it into frames, animations, scale and
 * offset on one sprite. changeCharacter drives everything: it clears what the previous character
 * left behind, asks readFile for the data and applies it, or hides the sprite when there is none.
 * The sprite can be reused for any number of characters.
 */
#include "MenuCharacter.h"

#include "ClientPrefs.h"
#include "Paths.h"

#include "core/Trace.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "haxe/Json.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

std::string MenuCharacter::DEFAULT_CHARACTER = "bf";

MenuCharacter::MenuCharacter(double nx, const Dynamic& name) : FlxSprite(nx, 0) {
    hasConfirmAnimation = false;
    changeCharacter(name);
}

namespace {
// Returns null for an unreadable file, bad JSON, or JSON that is not an object, such as a bare
// list. The throw on missing content shares the catch block's trace.
Dynamic parseFile(const std::string& path) {
    try {
        auto text = Paths::readContent(path);
        if (!text) throw RuntimeError("Could not read file " + path);
        Dynamic file = Json::parse(*text, path);
        if (file.isAnon()) return file;
        TRACE("Skipping menu character file ", path, ": not an object");
    } catch (const std::exception& e) {
        TRACE("Skipping menu character file ", path, ": ", e.what());
    }
    return Dynamic();
}
bool isFile(const std::string& path) { return Paths::isContentFile(path); }
}  // namespace

// Picks one path for the name, the mod file if it exists and the base file otherwise. A mod file
// that exists but fails to parse goes straight to the default character; the base file of the same
// name is not tried.
Dynamic MenuCharacter::readFile(const std::string& name) {
    std::string key = "images/menucharacters/" + name + ".json";
    if (Paths::isSafeKey(key)) {
        std::string path = Paths::modFolders(key);
        if (!isFile(path)) path = "assets/" + key;
        if (isFile(path)) {
            Dynamic file = parseFile(path);
            if (!file.isNull()) return file;
        }
    }
    std::string fallback = "assets/images/menucharacters/" + DEFAULT_CHARACTER + ".json";
    return isFile(fallback) ? parseFile(fallback) : Dynamic();
}

void MenuCharacter::changeCharacter(const Dynamic& value) {
    std::string name = value.isNull() ? std::string("bf") : value.asString();
    // named_ lets the first call through even when the name equals the initial empty character;
    // otherwise a sprite constructed with "" would never be hidden.
    if (named_ && name == character) return;
    named_ = true;
    character = name;
    antialiasing = ClientPrefs::globalAntialiasing;
    // Undoes the hiding, scale and confirm flag of the previous character, since the steps below
    // set them only in some cases.
    set_visible(true);
    scale->set(1, 1);
    updateHitbox();
    hasConfirmAnimation = false;
    if (name.empty()) {
        set_visible(false);
        return;
    }

    Dynamic file = readFile(name);
    if (file.isNull()) {
        TRACE("No menu character file for \"", name, "\"");
        set_visible(false);
        return;
    }
    std::string image = file.get("image").isNull() ? std::string("null") : file.get("image").asString();
    // The atlas must be in place before addByPrefix, which finds its frames by name in it.
    set_frames(Paths::getSparrowAtlas("menucharacters/" + image));

    Dynamic idle = file.get("idle_anim");
    if (idle.isString()) animation->addByPrefix("idle", idle.asString(), 24, true);
    Dynamic confirm = file.get("confirm_anim");
    // A confirm prefix equal to the idle one counts as having no confirm animation.
    if (confirm.isString() && !(idle.isString() && confirm.asString() == idle.asString())) {
        animation->addByPrefix("confirm", confirm.asString(), 24, false);
        // Asks the controller, because a prefix that matches no frame adds no animation.
        hasConfirmAnimation = animation->exists("confirm");
    }
    set_flipX(file.get("flipX").isBool() && file.get("flipX").asBool());

    double s = file.get("scale").isNumber() ? file.get("scale").asFloat() : 0;
    if (s != 1) {
        scale->set(s, s);
        updateHitbox();
    }
    Dynamic position = file.get("position");
    double ox = position.isArray() && position.length() > 0 ? position.at(0).asFloat() : 0;
    double oy = position.isArray() && position.length() > 1 ? position.at(1).asFloat() : 0;
    // Set after updateHitbox, which writes offset itself and would overwrite these values. A
    // position of [10] gives (10, 0).
    offset->set(ox, oy);
    animation->play("idle");
}

REFLECT_CLASS(MenuCharacter, FlxSprite, "MenuCharacter") {
    c.field("character", &MenuCharacter::character);
    c.field("hasConfirmAnimation", &MenuCharacter::hasConfirmAnimation);
    c.staticField("DEFAULT_CHARACTER", &MenuCharacter::DEFAULT_CHARACTER);
    c.method("changeCharacter", &MenuCharacter::changeCharacter, {Dynamic("bf")});
    c.ctor<double, Dynamic>({0, Dynamic("bf")});
}
