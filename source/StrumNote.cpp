/*
 * Builds and drives a receptor sprite: picks its skin, cuts the animations of its lane, tints it
 * and places it on the playfield. The constructor stores the lane before set_texture, because
 * reloadNote derives frames and prefixes from noteData. Later animation changes go through
 * playAnim, which re-centres the sprite and sets the shader colour together. update runs the
 * countdown that leads back to "static".
 */
#include "StrumNote.h"

#include "ClientPrefs.h"
#include "Note.h"
#include "NoteSkins.h"
#include "Paths.h"
#include "PlaySession.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

#include <cmath>
#include <cstdlib>

REFLECT_CLASS(StrumNote, FlxSprite, "StrumNote") {
    c.field("colorSwap", &StrumNote::colorSwap);
    c.field("resetAnim", &StrumNote::resetAnim);
    c.field("noteData", &StrumNote::noteData);
    c.field("direction", &StrumNote::direction);
    c.field("downScroll", &StrumNote::downScroll);
    c.field("sustainReduce", &StrumNote::sustainReduce);
    c.field("player", &StrumNote::player);
    // Registered as a property so that a write by name goes through set_texture and reloads the
    // art; assigning the C++ field directly does not.
    c.prop("texture", &StrumNote::texture, &StrumNote::set_texture);
    c.method("reloadNote", &StrumNote::reloadNote);
    c.method("set_texture", &StrumNote::set_texture);
    c.method("playAnim", &StrumNote::playAnim, {false});
    c.method("postAddedToGroup", &StrumNote::postAddedToGroup);
    c.ctor<double, double, int, int>({0, 0, 0, 0});
}

StrumNote::StrumNote(double nx, double ny, int leData, int side) : FlxSprite(nx, ny) {
    shader = colorSwap->shader;
    player = side;
    noteData = leData;
    std::string skin = "NOTE_assets";
    Dynamic chartSkin = PlaySession::SONG.get("arrowSkin");
    // A chart skin that is absent, not a string or shorter than two characters leaves the default
    // name in place.
    if (chartSkin.isString() && chartSkin.str().size() > 1) skin = chartSkin.str();
    set_texture(skin);
    scrollFactor->set(0, 0);
    // seenDirection_ starts as the bits of 0.0, so without this call a direction set to 0 before
    // the first read would look already seen and give cosine 0 instead of 1.
    seeDirection();
}

void StrumNote::seeDirection() const {
    double a = direction * M_PI / 180;
    directionCos_ = std::cos(a);
    directionSin_ = std::sin(a);
    seenDirection_ = std::bit_cast<std::uint64_t>(direction);
}

Dynamic StrumNote::set_texture(const Dynamic& value) {
    if (!(value == texture)) {
        texture = value;
        reloadNote();
    }
    return value;
}

void StrumNote::reloadNote() {
    // Taken before the graphic is replaced, so the animation that was playing can be started again
    // on the new frames.
    bool hadAnim = static_cast<bool>(animation->curAnim);
    std::string lastAnim = hadAnim ? animation->curAnim->name : "";
    std::string tex = texture.isNull() ? std::string() : texture.asString();
    // Folds noteData into 0 to 3 for choosing art: 6 gives lane 2.
    int lane = std::abs(noteData) % 4;

    if (PlaySession::isPixelStage) {
        // Loaded twice: first whole, to learn the sheet's size, then cut into 4 columns and 5
        // rows. A 64 by 80 sheet gives 16 by 16 cells.
        Ref<FlxGraphic> graphic = Paths::image("pixelUI/" + tex);
        loadGraphic(Dynamic(graphic));
        width = width / 4;
        height = height / 5;
        loadGraphic(Dynamic(graphic), true, static_cast<int>(std::floor(width)), static_cast<int>(std::floor(height)));
        set_antialiasing(false);
        setGraphicSize(toInt(width * PlaySession::daPixelZoom));
        animation->add("green", newArray<int>({6}));
        animation->add("red", newArray<int>({7}));
        animation->add("blue", newArray<int>({5}));
        animation->add("purple", newArray<int>({4}));
        // Cells count along the rows, so a column is lane plus a multiple of 4: lane 2 uses 2 for
        // "static", 6 and 10 for "pressed", 14 and 18 for "confirm".
        animation->add("static", newArray<int>({lane}));
        animation->add("pressed", newArray<int>({4 + lane, 8 + lane}), 12, false);
        animation->add("confirm", newArray<int>({12 + lane, 16 + lane}), lane == 2 ? 12 : 24, false);
    } else {
        set_frames(NoteSkins::sparrow(tex));
        animation->addByPrefix("green", "arrowUP");
        animation->addByPrefix("blue", "arrowDOWN");
        animation->addByPrefix("purple", "arrowLEFT");
        animation->addByPrefix("red", "arrowRIGHT");
        static const char* arrows[] = {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"};
        static const char* words[] = {"left", "down", "up", "right"};
        animation->addByPrefix("static", arrows[lane]);
        animation->addByPrefix("pressed", std::string(words[lane]) + " press", 24, false);
        animation->addByPrefix("confirm", std::string(words[lane]) + " confirm", 24, false);
        set_antialiasing(ClientPrefs::globalAntialiasing);
        setGraphicSize(toInt(width * 0.7));
    }
    updateHitbox();
    if (hadAnim) playAnim(lastAnim, true);
}

void StrumNote::playAnim(const std::string& anim, bool force) {
    animation->play(anim, force);
    centerOffsets();
    centerOrigin();
    if (!animation->curAnim || animation->curAnim->name == "static") {
        colorSwap->set_hue(0);
        colorSwap->set_saturation(0);
        // Rows of arrowHSV hold degrees and percentages: {180, -50, 20} becomes 0.5, -0.5 and 0.2.
        // A null row gives zeros, and a noteData outside the list keeps the colour already set.
        colorSwap->set_brightness(0);
    } else if (noteData >= 0 && ClientPrefs::arrowHSV && noteData < ClientPrefs::arrowHSV->length()) {
        Array<int> hsv = ClientPrefs::arrowHSV->at(noteData);
        auto part = [&](int i) { return hsv ? static_cast<double>(hsv->at(i)) : 0.0; };
        colorSwap->set_hue(part(0) / 360);
        colorSwap->set_saturation(part(1) / 100);
        colorSwap->set_brightness(part(2) / 100);
    }
}

// Adds to x instead of setting it, so it must run once per receptor. At a screen width of 1280,
// player 1 shifts by 640 on top of the 50 and the lane's offset.
void StrumNote::postAddedToGroup() {
    playAnim("static");
    x += Note::swagWidth * noteData;
    x += 50;
    x += (FlxG::width / 2.0) * player;
    ID = noteData;
}

void StrumNote::update(double elapsed) {
    if (resetAnim > 0) {
        resetAnim -= elapsed;
        // With 0.15 left and steps of 0.1, the second update reaches -0.05, returns to "static"
        // and stores 0, which stops the countdown.
        if (resetAnim <= 0) {
            playAnim("static");
            resetAnim = 0;
        }
    }
    if (animation->curAnim && animation->curAnim->name == "confirm" && !PlaySession::isPixelStage) centerOrigin();
    FlxSprite::update(elapsed);
}
