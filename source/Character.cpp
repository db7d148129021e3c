/*
 * Builds a character from a JSON file and drives its poses. The constructor calls load(), which
 * picks the file, lets applyFile() set up frames, animations and offsets, then works out the dance
 * mode and starts dancing. After that, update() ends timed or special poses and returns held notes
 * to the dance, going through dance() and playAnim(). The flags specialAnim, danced and danceIdle
 * carry the pose state between these calls.
 */
#include "Character.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Paths.h"
#include "PlaySession.h"
#include "Song.h"
#include "TankmenBG.h"
#include "animateatlas/AtlasFrameMaker.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/tweens/FlxTween.h"
#include "haxe/Json.h"
#include "openfl/utils/Assets.h"

#include <cmath>

// Read on each load() to form the fallback path, so a change affects characters loaded afterwards.
std::string Character::DEFAULT_CHARACTER = "bf";

REFLECT_CLASS(Character, FlxSprite, "Character") {
    c.field("animOffsets", &Character::animOffsets);
    c.field("debugMode", &Character::debugMode);
    c.field("isPlayer", &Character::isPlayer);
    c.field("curCharacter", &Character::curCharacter);
    c.field("colorTween", &Character::colorTween);
    c.field("holdTimer", &Character::holdTimer);
    c.field("heyTimer", &Character::heyTimer);
    c.field("specialAnim", &Character::specialAnim);
    c.field("animationNotes", &Character::animationNotes);
    c.field("stunned", &Character::stunned);
    c.field("singDuration", &Character::singDuration);
    c.field("idleSuffix", &Character::idleSuffix);
    c.field("danceIdle", &Character::danceIdle);
    c.field("skipDance", &Character::skipDance);
    c.field("healthIcon", &Character::healthIcon);
    c.field("animationsArray", &Character::animationsArray);
    c.field("positionArray", &Character::positionArray);
    c.field("cameraPosition", &Character::cameraPosition);
    c.field("hasMissAnimations", &Character::hasMissAnimations);
    c.field("imageFile", &Character::imageFile);
    c.field("jsonScale", &Character::jsonScale);
    c.field("noAntialiasing", &Character::noAntialiasing);
    c.field("originalFlipX", &Character::originalFlipX);
    c.field("healthColorArray", &Character::healthColorArray);
    c.field("danced", &Character::danced);
    c.field("danceEveryNumBeats", &Character::danceEveryNumBeats);
    c.field("settingCharacterUp", &Character::settingCharacterUp);
    c.method("update", &Character::update);
    c.method("dance", &Character::dance);
    c.method("playAnim", &Character::playAnim, {false, false, 0});
    c.method("loadMappedAnims", &Character::loadMappedAnims);
    // sortAnims is static, so the lambda accepts the receiver and ignores it.
    c.method("sortAnims", [](Character&, const Dynamic& a, const Dynamic& b) { return Character::sortAnims(a, b); });
    c.method("recalculateDanceIdle", &Character::recalculateDanceIdle);
    c.method("addOffset", &Character::addOffset, {0, 0});
    c.method("quickAnimAdd", &Character::quickAnimAdd);
    c.staticField("DEFAULT_CHARACTER", &Character::DEFAULT_CHARACTER);
    c.ctor<double, double, std::string, bool>({0, 0, "bf", false});
}

namespace {

// [x, y] of a JSON list; missing elements read as 0.
Array<double> pairOf(const Dynamic& d) { return newArray<double>({d.at(0).asFloat(), d.at(1).asFloat()}); }

// Is there a description file for this key: the mod copy on disk, the base
// copy on disk, or the base copy as a packed asset.
bool descriptionExists(const std::string& key) {
    if (!Paths::isSafeKey(key)) return false;
    if (Paths::onDisk(Paths::modFolders(key))) return true;
    std::string base = Paths::getPath(key, openfl::AssetType::TEXT);
    return Paths::onDisk(base) || openfl::Assets::exists(base, openfl::AssetType::TEXT);
}

// The parsed character file, or null (traced) when it cannot be read.
Dynamic readCharacterFile(const std::string& path) {
    auto text = Paths::readContent(path);
    if (!text) {
        TRACE("Character file " + path + " could not be read");
        return Dynamic();
    }
    try {
        Dynamic json = Json::parse(*text, path);
        // Valid JSON that is a list or a bare value is refused too, because applyFile() reads
        // named fields.
        if (json.isAnon()) return json;
        TRACE("Character file " + path + " is not a JSON object");
    } catch (const std::exception& e) {
        TRACE("Character file " + path + " is not valid JSON: " + e.what());
    }
    return Dynamic();
}

}  // namespace

Character::Character(double x, double y, const std::string& character, bool player) : FlxSprite(x, y) {
    animOffsets = newMap<std::string, Array<double>>();
    curCharacter = character;
    isPlayer = player;
    antialiasing = ClientPrefs::globalAntialiasing;
    load();
}

// Picks the file, applies it, then derives state from the result; the order of the later steps
// matters.
void Character::load() {
    std::string key = "characters/" + curCharacter + ".json";
    std::string fallback = "assets/characters/" + DEFAULT_CHARACTER + ".json";
    std::string path;
    if (Paths::isSafeKey(key)) {
        path = Paths::modFolders(key);
        // For "bf" the mod folder's copy is tried first, then "assets/characters/bf.json".
        if (!Paths::isContentFile(path)) path = "assets/" + key;
    }
    // An empty path means the key was refused above; it leads to the fallback as a missing file
    // does.
    if (path.empty() || !Paths::isContentFile(path)) path = fallback;
    Dynamic json = readCharacterFile(path);
    // The path comparison avoids reading the same unusable fallback twice.
    if (json.isNull() && path != fallback) {
        TRACE("Building character " + curCharacter + " from " + fallback);
        path = fallback;
        json = readCharacterFile(fallback);
    }
    if (json.isNull()) TRACE("Character " + curCharacter + " has no usable file; it is built without frames");
    loadedFile = json.isNull() ? std::string() : path;
    applyFile(json);

    // Saved before the player mirroring below: with flip_x true, a player ends with flipX false
    // and originalFlipX true.
    originalFlipX = flipX;
    hasMissAnimations = false;
    // Offsets serve as the test here, so a miss animation counts only if it was given an offset
    // pair.
    for (const char* miss : {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"})
        if (animOffsets->exists(miss)) hasMissAnimations = true;
    // Must precede dance(), which reads danceIdle to choose between the side-to-side dance and the
    // plain idle.
    recalculateDanceIdle();
    dance();
    if (isPlayer) flipX = !flipX;
    if (curCharacter == "pico-speaker") {
        // Stops dance() from replacing the shooting poses; playAnim() does not check this flag, so
        // "shoot1" still starts.
        skipDance = true;
        loadMappedAnims();
        playAnim("shoot1");
    }
}

// Accepts a null json: the file's fields are then skipped, and only antialiasing and the default
// idle are set up.
void Character::applyFile(const Dynamic& json) {
    Dynamic animations;
    if (!json.isNull()) {
        std::string image = json.get("image").toString();
        if (json.get("image").isNull()) image.clear();
        imageFile = image;
        Ref<FlxFramesCollection> loaded;
        // The description file decides the format: Animation.json is checked before the .txt
        // packer list, and Sparrow is the default when neither exists.
        if (!Paths::isSafeKey("images/" + image)) {
            TRACE("Character " + curCharacter + ": refusing image \"" + image + "\"");
        } else if (descriptionExists("images/" + image + "/Animation.json")) {
            loaded = AtlasFrameMaker::construct(image);
        } else if (descriptionExists("images/" + image + ".txt")) {
            loaded = Paths::getPackerAtlas(image);
        } else {
            loaded = Paths::getSparrowAtlas(image);
        }
        if (loaded) set_frames(loaded);

        Dynamic scaleValue = json.get("scale");
        // Runs after the frames are set, since width comes from them. A width of 400 with scale
        // 1.5 asks for a graphic 600 wide, and updateHitbox then matches the hitbox to it. A
        // numeric 1 skips the resize.
        if (!(scaleValue.isNumber() && scaleValue.asFloat() == 1)) {
            jsonScale = scaleValue.asFloat();
            setGraphicSize(toInt(width * jsonScale));
            updateHitbox();
        }
        if (json.get("position").isArray()) positionArray = pairOf(json.get("position"));
        if (json.get("camera_position").isArray()) cameraPosition = pairOf(json.get("camera_position"));
        Dynamic icon = json.get("healthicon");
        healthIcon = icon.isNull() ? Dynamic() : Dynamic(icon.toString());
        singDuration = json.get("sing_duration").asFloat();
        flipX = json.get("flip_x").asBool();
        if (json.get("no_antialiasing").asBool()) {
            antialiasing = false;
            noAntialiasing = true;
        }
        Dynamic colors = json.get("healthbar_colors");
        // A list with fewer than three entries leaves the present colours in place.
        if (colors.isArray() && colors.length() >= 3) healthColorArray = Conv<Array<int>>::from(colors);
        animations = json.get("animations");
    }
    // The file can turn smoothing off, but it cannot turn it on against the global setting applied
    // next.
    antialiasing = !noAntialiasing;
    if (!ClientPrefs::globalAntialiasing) antialiasing = false;

    if (auto list = animations.asRef<ArrayOf<Dynamic>>()) animationsArray = list;
    if (animations.isArray() && animations.length() > 0) {
        for (int i = 0; i < animations.length(); ++i) {
            Dynamic anim = animations.at(i);
            std::string gameName = anim.get("anim").toString();
            std::string prefix = anim.get("name").toString();
            int fps = anim.get("fps").asInt();
            bool loop = anim.get("loop").asBool();
            Dynamic indices = anim.get("indices");
            // A non-empty index list picks particular frames of the prefix; otherwise the whole
            // prefix is used.
            if (indices.isArray() && indices.length() > 0)
                animation->addByIndices(gameName, prefix, Conv<Array<int>>::from(indices), "", fps, loop);
            else animation->addByPrefix(gameName, prefix, fps, loop);
            Dynamic offsets = anim.get("offsets");
            // Without a full pair no entry is stored, and playAnim() then uses (0, 0).
            if (offsets.isArray() && offsets.length() >= 2)
                addOffset(gameName, offsets.at(0).asFloat(), offsets.at(1).asFloat());
        }
    } else {
        // Reached when the list is absent or empty; it registers "idle", the name dance() looks
        // for when there is no left and right pair.
        quickAnimAdd("idle", "BF idle dance");
    }
}

// Gives false when there is no controller or no current animation, so callers need no check of
// their own.
bool Character::curAnimFinished() const { return animation && animation->curAnim && animation->curAnim->finished; }

// In debugMode the pose choices are skipped, but the base update still runs and the current
// animation keeps advancing.
void Character::update(double elapsed) {
    if (!debugMode && animation && animation->curAnim) {
        // While the timer runs, the branch below cannot end a special pose, even one whose
        // animation has finished.
        if (heyTimer > 0) {
            heyTimer -= elapsed;
            if (heyTimer <= 0) {
                std::string name = curAnimName();
                // "hey" is ended only if it is still marked special, while "cheer" is ended either
                // way.
                if ((specialAnim && name == "hey") || name == "cheer") {
                    specialAnim = false;
                    dance();
                }
                heyTimer = 0;
            }
        } else if (specialAnim && curAnimFinished()) {
            // Cleared first because dance() returns at once while specialAnim is set.
            specialAnim = false;
            dance();
        }

        if (curCharacter == "pico-speaker") {
            // Only the first entry is examined, so the list must be in time order; at most one
            // note is used per update.
            if (animationNotes->length() > 0 && Conductor::songPosition > animationNotes->at(0).at(0).asFloat()) {
                // A value of 3 gives "shoot3" or "shoot4", and a value of 2 gives "shoot1" or
                // "shoot2", the random 0 or 1 choosing within the pair.
                int shot = animationNotes->at(0).at(1).asFloat() > 2 ? 3 : 1;
                shot += FlxG::random->int_(0, 1);
                playAnim("shoot" + std::to_string(shot), true);
                animationNotes->shift();
            }
            if (curAnimFinished()) {
                // Repeats the last three frames until the next shot: an animation of 24 frames
                // resumes at frame 21. No force is needed because the animation has finished.
                playAnim(curAnimName(), false, false, animation->curAnim->get_numFrames() - 3);
            }
        }

        if (!isPlayer) {
            if (curAnimName().rfind("sing", 0) == 0) holdTimer += elapsed;
            // With stepCrochet 100 and singDuration 4 the limit is 100 * 0.0011 * 4 = 0.44 seconds
            // of singing.
            if (holdTimer >= Conductor::stepCrochet * 0.0011 * singDuration) {
                dance();
                // Reset even if dance() returned early, so the next attempt waits for the full
                // limit again.
                holdTimer = 0;
            }
        }

        // The name is read again here, since the steps above may have changed the animation. A
        // finished "singLEFT" moves on to "singLEFT-loop" if that exists.
        if (curAnimFinished() && animation->exists(curAnimName() + "-loop")) playAnim(curAnimName() + "-loop");
    }
    FlxSprite::update(elapsed);
}

void Character::dance() {
    if (debugMode || skipDance || specialAnim) return;
    if (danceIdle) {
        // Flipped before use, so danced names the side now showing: from false, the call plays
        // "danceRight" plus the suffix.
        danced = !danced;
        playAnim((danced ? "danceRight" : "danceLeft") + idleSuffix);
    } else if (animation->exists("idle" + idleSuffix)) {
        playAnim("idle" + idleSuffix);
    }
}

void Character::playAnim(const std::string& animName, bool force, bool reversed, int frame) {
    // Cleared on every call, so code that wants a pose protected from dance() must set specialAnim
    // after playAnim().
    specialAnim = false;
    animation->play(animName, force, reversed, frame);
    // The offset is replaced each time, so the previous animation's shift does not carry over.
    if (Array<double> o = animOffsets->get(animName)) offset->set(o->at(0), o->at(1));
    else offset->set(0, 0);
    // Chooses the side of the next dance. After "singLEFT", danced is true, so dance() flips it
    // and plays "danceLeft". Up and down flip it once and dance() flips it back, repeating the
    // side shown before the note.
    if (curCharacter.rfind("gf", 0) == 0) {
        if (animName == "singLEFT") danced = true;
        else if (animName == "singRIGHT") danced = false;
        if (animName == "singUP" || animName == "singDOWN") danced = !danced;
    }
}

// Flattens the sections of the song's "picospeaker" chart into animationNotes, the queue that
// update() consumes from the front.
void Character::loadMappedAnims() {
    std::string song = PlaySession::SONG.isNull() ? std::string() : PlaySession::SONG.get("song").asString();
    Dynamic chart;
    try {
        // Errors are caught because this runs inside the constructor, which an escaping exception
        // would abandon.
        chart = Song::loadFromJson("picospeaker", Paths::formatToSongPath(song));
    } catch (const std::exception& e) {
        TRACE(std::string("No speaker chart for this song: ") + e.what());
    }
    Dynamic notes = chart.get("notes");
    for (int s = 0; s < notes.length(); ++s) {
        Dynamic rows = notes.at(s).get("sectionNotes");
        for (int i = 0; i < rows.length(); ++i) animationNotes->push(rows.at(i));
    }
    TankmenBG::animationNotes = animationNotes;
    // Sections are appended in file order, while update() relies on the earliest time being first.
    animationNotes->sort(sortAnims);
}

// Compares instead of returning a difference: times 100.2 and 100.7 differ by less than one, which
// an int result would lose.
int Character::sortAnims(const Dynamic& a, const Dynamic& b) {
    double x = a.at(0).asFloat(), y = b.at(0).asFloat();
    if (x < y) return -1;
    if (y < x) return 1;
    return 0;
}

// Call again after idleSuffix changes, as the suffix is part of the names checked; both sides must
// exist for danceIdle.
void Character::recalculateDanceIdle() {
    bool last = danceIdle;
    danceIdle = animation->exists("danceLeft" + idleSuffix) && animation->exists("danceRight" + idleSuffix);
    // The first setup assigns the beat interval outright; later calls rescale it only when the
    // dance mode changes, which preserves a custom value.
    if (settingCharacterUp) {
        danceEveryNumBeats = danceIdle ? 1 : 2;
    } else if (last != danceIdle) {
        double calc = danceEveryNumBeats;
        calc *= danceIdle ? 0.5 : 2;
        // Keeps the interval at one beat or more: 1 halves to 0.5 and is raised to 1, while 3
        // halves to 1.5 and rounds to 2.
        calc = std::max(calc, 1.0);
        danceEveryNumBeats = static_cast<int>(std::floor(calc + 0.5));
    }
    settingCharacterUp = false;
}

// Adding an offset for a name already present replaces the earlier pair.
void Character::addOffset(const std::string& name, double x, double y) {
    animOffsets->set(name, newArray<double>({x, y}));
}

void Character::quickAnimAdd(const std::string& name, const std::string& anim) {
    animation->addByPrefix(name, anim, 24, false);
}

// The floor of 1 prevents a modulo by zero. An interval of 2 accepts beats 0, 2 and 4; zero or a
// negative interval accepts every beat.
bool Character::dancesOnBeat(int beat) const { return beat % std::max(1, danceEveryNumBeats) == 0; }
