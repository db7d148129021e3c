/*
 * Builds chart notes, loads their skin, sizes and links hold pieces, and tracks when a note can be
 * hit. The constructor stores the lane and flags, then set_texture calls reloadNote, which picks
 * the pixel or the atlas loader and registers the animations that the constructor plays.
 * set_noteType later layers the lane's colours and the built-in types on top, and update compares
 * the strum time with the song position. Colour swaps come from a pool shared between notes, so
 * colour changes pass through setColours or follow ownShared.
 */
#include "Note.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "NoteSkins.h"
#include "Paths.h"
#include "StringTools.h"
#include "PlaySession.h"
#include "editors/ChartingState.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

#include <cmath>
#include <vector>

double Note::swagWidth = 112;

const SharedString& Note::unknownRating() {
    static thread_local const SharedString unknown("unknown");
    return unknown;
}

REFLECT_CLASS(Note, FlxSprite, "Note") {
    c.staticField("swagWidth", &Note::swagWidth);
    c.field("extraData", &Note::extraData);
    c.field("strumTime", &Note::strumTime);
    c.field("mustPress", &Note::mustPress);
    c.field("noteData", &Note::noteData);
    c.field("canBeHit", &Note::canBeHit);
    c.field("tooLate", &Note::tooLate);
    c.field("wasGoodHit", &Note::wasGoodHit);
    c.field("ignoreNote", &Note::ignoreNote);
    c.field("hitByOpponent", &Note::hitByOpponent);
    c.field("noteWasHit", &Note::noteWasHit);
    // Writes go through set_prevNote so that the owning reference follows the raw pointer. The
    // nextNote entry below writes a bare pointer and keeps nothing alive.
    c.computed(
        "prevNote", [](Note& n) { return Ref<Note>(n.prevNote); },
        [](Note& n, Ref<Note> v) { n.set_prevNote(v.get()); });
    c.computed(
        "nextNote", [](Note& n) { return Ref<Note>(n.nextNote); }, [](Note& n, Ref<Note> v) { n.nextNote = v.get(); });
    c.field("spawned", &Note::spawned);
    c.field("tail", &Note::tail);
    c.field("parent", &Note::parent);
    c.field("blockHit", &Note::blockHit);
    c.field("sustainLength", &Note::sustainLength);
    c.field("isSustainNote", &Note::isSustainNote);
    c.prop("noteType", &Note::noteType, &Note::set_noteType);
    c.field("eventName", &Note::eventName);
    c.field("eventLength", &Note::eventLength);
    c.field("eventVal1", &Note::eventVal1);
    c.field("eventVal2", &Note::eventVal2);
    c.field("colorSwap", &Note::colorSwap);
    c.field("inEditor", &Note::inEditor);
    c.field("animSuffix", &Note::animSuffix);
    c.field("gfNote", &Note::gfNote);
    c.field("earlyHitMult", &Note::earlyHitMult);
    c.field("lateHitMult", &Note::lateHitMult);
    c.field("lowPriority", &Note::lowPriority);
    c.field("colArray", &Note::colArray);
    c.field("pixelInt", &Note::pixelInt);
    c.field("noteSplashDisabled", &Note::noteSplashDisabled);
    c.field("noteSplashTexture", &Note::noteSplashTexture);
    c.field("noteSplashHue", &Note::noteSplashHue);
    c.field("noteSplashSat", &Note::noteSplashSat);
    c.field("noteSplashBrt", &Note::noteSplashBrt);
    c.field("offsetX", &Note::offsetX);
    c.field("offsetY", &Note::offsetY);
    c.field("offsetAngle", &Note::offsetAngle);
    c.field("multAlpha", &Note::multAlpha);
    c.prop("multSpeed", &Note::multSpeed, &Note::set_multSpeed);
    c.field("copyX", &Note::copyX);
    c.field("copyY", &Note::copyY);
    c.field("copyAngle", &Note::copyAngle);
    c.field("copyAlpha", &Note::copyAlpha);
    c.field("hitHealth", &Note::hitHealth);
    c.field("missHealth", &Note::missHealth);
    c.field("rating", &Note::rating);
    c.field("ratingMod", &Note::ratingMod);
    c.field("ratingDisabled", &Note::ratingDisabled);
    c.prop("texture", &Note::texture, &Note::set_texture);
    c.field("noAnimation", &Note::noAnimation);
    c.field("noMissAnimation", &Note::noMissAnimation);
    c.field("hitCausesMiss", &Note::hitCausesMiss);
    c.field("distance", &Note::distance);
    c.field("hitsoundDisabled", &Note::hitsoundDisabled);
    c.field("lastNoteOffsetXForPixelAutoAdjusting", &Note::lastNoteOffsetXForPixelAutoAdjusting);
    c.field("lastNoteScaleToo", &Note::lastNoteScaleToo);
    c.field("originalHeightForCalcs", &Note::originalHeightForCalcs);
    c.method("reloadNote", &Note::reloadNote, {"", "", ""});
    c.method("loadNoteAnims", &Note::loadNoteAnims);
    c.method("loadPixelNoteAnims", &Note::loadPixelNoteAnims);
    c.method("resizeByRatio", &Note::resizeByRatio);
    c.method("set_multSpeed", &Note::set_multSpeed);
    c.method("set_noteType", &Note::set_noteType);
    c.method("set_texture", &Note::set_texture);
    c.factory([](const Args& a) {
        return make<Note>(a[0].asFloat(), a[1].asInt(), a[2].as<Note>(), a[3].asBool(), a[4].asBool());
    });
}

namespace {
// The chart's arrow skin, or "" when there is none.
std::string chartArrowSkin() { return PlaySession::SONG.get("arrowSkin").asString(); }

// Compares exactly, with no tolerance, so nearly equal colours get separate swaps.
bool sameColours(const ColorSwap& c, double hue, double saturation, double brightness) {
    return c.hue == hue && c.saturation == saturation && c.brightness == brightness;
}

Ref<ColorSwap> newColorSwap(double hue, double saturation, double brightness) {
    auto swap = make<ColorSwap>();
    swap->set_hue(hue);
    swap->set_saturation(saturation);
    swap->set_brightness(brightness);
    return swap;
}

// The colour swap that notes with these colours share. Its values are read
// from the swap itself, so a shared swap changed in place is never handed out
// for its old colours.
Ref<ColorSwap> sharedColorSwap(double hue, double saturation, double brightness) {
    static auto* pool = new std::vector<Ref<ColorSwap>>();
    for (const auto& swap : *pool)
        if (sameColours(*swap, hue, saturation, brightness)) return swap;
    // At 16 or more swaps, those held by the pool alone (reference count 1) are dropped before the
    // new one is added. This is no hard cap: if notes still hold all 16, the pool grows to 17.
    if (pool->size() >= 16) std::erase_if(*pool, [](const Ref<ColorSwap>& s) { return s->refCount() == 1; });
    pool->push_back(newColorSwap(hue, saturation, brightness));
    return pool->back();
}

const Array<std::string>& defaultColArray() {
    static auto* list = new Array<std::string>(newArray<std::string>({"purple", "blue", "green", "red"}));
    return *list;
}

const Array<int>& defaultPixelInt() {
    static auto* list = new Array<int>(newArray<int>({0, 1, 2, 3}));
    return *list;
}

// The shader is listed because it belongs to the shared swap: handing it out by name would let a
// change reach other notes.
bool isSharedMember(std::string_view name) {
    return name == "colorSwap" || name == "shader" || name == "colArray" || name == "pixelInt";
}
}  // namespace

// A note that still shares its swap is moved to another pooled one, since changing the pooled swap
// in place would recolour every note using it. A note that owns its swap changes it directly.
// Without a swap, as on a negative lane, nothing happens.
void Note::setColours(double hue, double saturation, double brightness) {
    if (!colorSwap) return;
    if (!shared_) {
        colorSwap->set_hue(hue);
        colorSwap->set_saturation(saturation);
        colorSwap->set_brightness(brightness);
        return;
    }
    if (sameColours(*colorSwap, hue, saturation, brightness)) return;
    auto swap = sharedColorSwap(hue, saturation, brightness);
    // Follows the new swap only if the note still draws with the old swap's shader; a shader
    // assigned from elsewhere stays.
    if (shader == colorSwap->shader) shader = swap->shader;
    colorSwap = swap;
}

// Runs once per note, because shared_ never turns true again. Null lists stay null.
void Note::ownShared() {
    if (!shared_) return;
    shared_ = false;
    colArray = colArray ? colArray->copy() : colArray;
    pixelInt = pixelInt ? pixelInt->copy() : pixelInt;
    if (!colorSwap) return;
    auto own = newColorSwap(colorSwap->hue, colorSwap->saturation, colorSwap->brightness);
    if (shader == colorSwap->shader) shader = own->shader;
    colorSwap = own;
}

Dynamic Note::getField(std::string_view name) {
    // The split must come before the base lookup, or the caller would receive the object other
    // notes still use. The map and the tail list are likewise made first, so the caller gets
    // something it can fill.
    if (shared_ && isSharedMember(name)) ownShared();
    if (!extraData && name == "extraData") extraData = newMap<std::string, Dynamic>();
    if (!tail && name == "tail") tail = newArray<Ref<Note>>();
    return FlxSprite::getField(name);
}

void Note::setField(std::string_view name, const Dynamic& value, Access access) {
    // Also marks the note as no longer sharing, so a swap assigned by name is later changed in
    // place by setColours instead of being replaced from the pool.
    if (shared_ && isSharedMember(name)) ownShared();
    FlxSprite::setField(name, value, access);
}

Note::Note(double time, int lane, Note* prev, bool sustainNote, bool editor)
    : colArray(defaultColArray()), pixelInt(defaultPixelInt()) {
    // Without a previous note this note stands in for it, so prevNote can be followed from here on
    // without a null check.
    set_prevNote(prev ? prev : this);
    isSustainNote = sustainNote;
    inEditor = editor;
    x += (ClientPrefs::middleScroll ? PlaySession::STRUM_X_MIDDLESCROLL : PlaySession::STRUM_X) + 50;
    y -= 2000;
    strumTime = time;
    // Notes in play carry the user's offset in their time; the editor keeps the chart's own time.
    if (!inEditor) strumTime += ClientPrefs::noteOffset;
    noteData = lane;

    if (noteData >= 0) {
        // Loading reads noteData, isSustainNote and inEditor, so those are set above. The empty
        // name lets reloadNote fall back to the chart's skin. It must precede playAnim, which
        // needs the registered animations.
        set_texture("");
        colorSwap = sharedColorSwap(0, 0, 0);
        shader = colorSwap->shader;
        x += swagWidth * noteData;
        if (!isSustainNote && noteData < 4) playAnim(laneColour(noteData % 4) + "Scroll");
    }

    prevNote->nextNote = this;

    if (isSustainNote && prevNote) {
        set_alpha(0.6);
        multAlpha = 0.6;
        hitsoundDisabled = true;
        if (ClientPrefs::downScroll) flipY = true;
        // Adds half the width before the end-piece animation and takes off half the width after
        // it, which centres the piece under the arrow. With widths 100 and 36 the shift is 50 - 18
        // = 32.
        offsetX += width / 2;
        copyAngle = false;
        playAnim(laneColour(noteData % 4) + "holdend");
        updateHitbox();
        offsetX -= width / 2;
        if (PlaySession::isPixelStage) offsetX += 30;

        // Every piece starts as the end of its trail. When another piece follows, the earlier one
        // turns into a body piece and is stretched to cover one step at the song's speed: a
        // stepCrochet of 150 at speed 2 multiplies its height scale by 1.5 * 1.05 * 2 = 3.15.
        if (prevNote->isSustainNote) {
            prevNote->playAnim(laneColour(prevNote->noteData % 4) + "hold");
            prevNote->scale->y *= Conductor::stepCrochet / 100 * 1.05;
            prevNote->scale->y *= PlaySession::currentSongSpeed();
            if (PlaySession::isPixelStage) {
                prevNote->scale->y *= 1.19;
                // Uses this new piece's height, not the previous one's; the test avoids dividing
                // by zero. A height of 12 halves the stretch.
                if (height > 0) prevNote->scale->y *= 6 / height;
            }
            prevNote->updateHitbox();
        }
        if (PlaySession::isPixelStage) {
            scale->y *= PlaySession::daPixelZoom;
            updateHitbox();
        }
    } else {
        // Plain arrows get the full early window; hold pieces keep the default of 0.5.
        earlyHitMult = 1;
    }
    x += offsetX;
}

Note::~Note() {
    // Clears the link only if it still points here, since a later note built on the same
    // predecessor may have taken it over. prevHold_ is released after this body, so prevNote can
    // still be read.
    if (prevNote && prevNote != this && prevNote->nextNote == this) prevNote->nextNote = nullptr;
}

void Note::set_prevNote(Note* note) {
    prevNote = note;
    // A note never owns itself: such a reference would keep its count above zero for good.
    prevHold_ = note == this ? nullptr : Ref<Note>(note);
}

void Note::set_parent(Note* note) { parent = note; }

void Note::destroy() {
    FlxSprite::destroy();
    if (tail) tail->clear();
    // Out of play: the note lets go of the one before it, so notes are freed as
    // they leave instead of the whole chart at its end.
    if (prevNote && prevNote != this && prevNote->nextNote == this) prevNote->nextNote = nullptr;
    // The raw pointer is cleared before the owning reference, whose release may free the previous
    // note.
    prevNote = nullptr;
    prevHold_ = nullptr;
}

std::string Note::laneColour(int lane) const {
    if (!colArray || lane < 0 || lane >= colArray->length()) return "";
    return colArray->at(lane);
}

void Note::playAnim(const std::string& name, bool force) {
    if (name.empty() || !animation) return;
    animation->play(name, force);
}

// The skin is the given texture, else the chart's, else "NOTE_assets". The running animation's
// name is saved first because loading new frames replaces the animations; it is replayed at the
// end.
void Note::reloadNote(const Dynamic& prefixArg, const Dynamic& textureArg, const Dynamic& suffixArg) {
    std::string prefix = prefixArg.asString(), tex = textureArg.asString(), suffix = suffixArg.asString();
    std::string skin = tex;
    if (skin.empty()) skin = chartArrowSkin();
    if (skin.empty()) skin = "NOTE_assets";

    std::string animName = curAnimName();
    bool hadAnim = animation && animation->curAnim;

    // The prefix goes on the file name, not on the folder: "skins/foo" with prefix "HURT" becomes
    // "skins/HURTfoo".
    size_t slash = skin.rfind('/');
    std::string path = slash == std::string::npos
                           ? prefix + skin + suffix
                           : skin.substr(0, slash + 1) + prefix + skin.substr(slash + 1) + suffix;

    // The loaders rescale both axes, which would undo the stretch of a hold piece, so its vertical
    // scale is saved here and restored after loading.
    double lastScaleY = scale->y;
    if (PlaySession::isPixelStage) {
        Ref<FlxGraphic> graphic = Paths::image("pixelUI/" + path + (isSustainNote ? "ENDS" : ""));
        // Loaded whole first to learn its size, then again cut into cells: 4 columns, with 2 rows
        // for hold pieces and 5 for arrows. A 68 by 85 arrow sheet gives cells of 17 by 17.
        loadGraphic(Dynamic(graphic));
        width = width / 4;
        height = height / (isSustainNote ? 2 : 5);
        if (isSustainNote) originalHeightForCalcs = height;
        loadGraphic(Dynamic(graphic), true, static_cast<int>(std::floor(width)), static_cast<int>(std::floor(height)));
        setGraphicSize(toInt(width * PlaySession::daPixelZoom));
        loadPixelNoteAnims();
        set_antialiasing(false);
        if (isSustainNote) {
            // Takes back the previous load's shift before applying the new one, so repeated
            // reloads do not add up. If the last shift was 30 and the new one is 36, offsetX
            // changes by -6.
            offsetX += lastNoteOffsetXForPixelAutoAdjusting;
            lastNoteOffsetXForPixelAutoAdjusting = (width - 7) * (PlaySession::daPixelZoom / 2);
            offsetX -= lastNoteOffsetXForPixelAutoAdjusting;
        }
    } else {
        set_frames(NoteSkins::sparrow(path));
        loadNoteAnims();
        set_antialiasing(ClientPrefs::globalAntialiasing);
    }
    if (isSustainNote) scale->y = lastScaleY;
    updateHitbox();
    if (hadAnim) playAnim(animName, true);
    // Comes last so that the grid size overrides the scales set above.
    if (inEditor) {
        setGraphicSize(ChartingState::GRID_SIZE, ChartingState::GRID_SIZE);
        updateHitbox();
    }
}

void Note::loadNoteAnims() {
    std::string colour = laneColour(noteData);
    if (!colour.empty()) {
        // The trailing 0 starts the frame number: "blue0" matches "blue0000" but not "blue hold
        // end0000".
        animation->addByPrefix(colour + "Scroll", colour + "0");
        if (isSustainNote) {
            // Frames are matched by this exact spelling. On the purple lane the next line
            // registers the same animation name from "purple hold end".
            animation->addByPrefix("purpleholdend", "pruple end hold");
            animation->addByPrefix(colour + "holdend", colour + " hold end");
            animation->addByPrefix(colour + "hold", colour + " hold piece");
        }
    }
    setGraphicSize(toInt(width * 0.7));
    updateHitbox();
}

// Frames are counted along rows of 4, so adding 4 steps down one row. With the default lists, lane
// 2 scrolls with frame 6; its hold body is frame 2 and its hold end frame 6 of the separate "ENDS"
// sheet. A negative lane has no colour word and returns before the list is indexed.
void Note::loadPixelNoteAnims() {
    std::string colour = laneColour(noteData);
    if (colour.empty() || !pixelInt || noteData >= pixelInt->length()) return;
    int column = pixelInt->at(noteData);
    if (isSustainNote) {
        animation->add(colour + "holdend", newArray<int>({column + 4}));
        animation->add(colour + "hold", newArray<int>({column}));
    } else {
        animation->add(colour + "Scroll", newArray<int>({column + 4}));
    }
}

void Note::resizeByRatio(double ratio) {
    // Only body pieces stretch; the end cap keeps its proportions.
    if (!isSustainNote || !animation || !animation->curAnim || StringTools::endsWith(animation->curAnim->name, "end"))
        return;
    if (!std::isfinite(ratio)) return;
    scale->y *= ratio;
    updateHitbox();
}

double Note::set_multSpeed(double value) {
    // Needs the old multSpeed, so it runs before the store. Going from 1 to 2 doubles a body
    // piece, and going back to 1 halves it again.
    resizeByRatio(value / multSpeed);
    multSpeed = value;
    return value;
}

// Lane colours go on first so that a type can override them, and the splash colours are copied
// last so that they match the result. Names without a branch are still stored but change nothing
// else here.
Dynamic Note::set_noteType(const Dynamic& value) {
    noteSplashTexture = PlaySession::SONG.get("splashSkin");
    if (noteData >= 0 && ClientPrefs::arrowHSV && noteData < ClientPrefs::arrowHSV->length() && colorSwap) {
        Array<int> hsv = ClientPrefs::arrowHSV->at(noteData);
        auto part = [&](int i) { return hsv ? static_cast<double>(hsv->at(i)) : 0.0; };
        // Settings hold degrees and percentages, while the swap takes fractions: 180, 50, -20
        // becomes 0.5, 0.5, -0.2. A null entry gives zeros.
        setColours(part(0) / 360, part(1) / 100, part(2) / 100);
    }
    if (noteData >= 0 && !(value == noteType)) {
        std::string name = value.isString() ? value.str() : std::string();
        if (name == "Alt Animation") {
            animSuffix = "-alt";
        } else if (name == "GF Sing") {
            gfNote = true;
        } else if (name == "Hurt Note") {
            // Reads mustPress at this moment, so mustPress has to be set before the type.
            ignoreNote = mustPress;
            // Reloads the chart's or default skin under the "HURT" prefix; the texture member
            // keeps its value.
            reloadNote("HURT", "", "");
            noteSplashTexture = "HURTnoteSplashes";
            setColours(0, 0, 0);
            lowPriority = true;
            missHealth = isSustainNote ? 0.1 : 0.3;
            hitCausesMiss = true;
        } else if (name == "No Animation") {
            noAnimation = true;
            noMissAnimation = true;
        }
        noteType = value;
    }
    if (colorSwap) {
        noteSplashHue = colorSwap->hue;
        noteSplashSat = colorSwap->saturation;
        noteSplashBrt = colorSwap->brightness;
    }
    return value;
}

Dynamic Note::set_texture(const Dynamic& value) {
    // An unchanged value skips the reload, which would otherwise rebuild frames and animations.
    if (!(value == texture)) reloadNote("", value, "");
    texture = value;
    return value;
}

void Note::update(double elapsed) {
    FlxSprite::update(elapsed);
    double P = Conductor::songPosition, Z = Conductor::safeZoneOffset, T = strumTime;
    if (mustPress) {
        // With a safe zone of 160 and the song at 1000, an arrow with both multipliers at 1 can be
        // hit when its time lies strictly between 840 and 1160. A hold piece's early multiplier of
        // 0.5 lowers the upper end to 1080.
        canBeHit = T > P - Z * lateHitMult && T < P + Z * earlyHitMult;
        // Ignores lateHitMult: the miss limit is the full safe zone. Once set here, tooLate is not
        // cleared by later updates.
        if (T < P - Z && !wasGoodHit) tooLate = true;
    } else {
        canBeHit = false;
        // Notes not meant for the player count as hit when their time arrives. A hold piece may go
        // earlier, inside its early window, once the piece or arrow before it was hit; prevNote is
        // tested because destroy() nulls it.
        if (T < P + Z * earlyHitMult && ((isSustainNote && prevNote && prevNote->wasGoodHit) || T <= P))
            wasGoodHit = true;
    }
    if (tooLate && !inEditor && alpha > 0.3) set_alpha(0.3);
}
