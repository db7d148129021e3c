#pragma once
// One falling arrow of the play field, or one piece of the trail behind a held
// arrow (a sustain piece).
//
// Links: `prevNote` keeps the note before it alive while the note is in use
// (a piece keeps the chain back to its head note), `parent` keeps the head
// alive; `nextNote` is a plain link that the next note clears when it goes
// away. A head's `tail` and its pieces' `parent` hold each other, so destroy()
// empties `tail`; destroy() also drops `prevNote` (it reads null afterwards),
// so a chart's notes are freed one by one as they leave play. A note built
// without a previous note is its own previous and next note. C++ code changes
// `prevNote` through set_prevNote (by-name writes do so too).
//
// Lanes: the colour words are indexed with the lane only when it lies inside
// `colArray` (and `pixelInt` on pixel stages); a note with any other lane gets
// no animations. A negative lane loads no skin and has no colour swap.
//
// Sharing: notes whose colours are equal share one colour swap (and its
// shader), and notes share the default `colArray` and `pixelInt` lists, until
// one of these members is read or written by name: the note then gets its own
// copy with the same values, so scripts still change one note alone; and
// `extraData` and `tail` are made the first time they are reached by name. C++ code
// changes a note's colours through setColours(), or calls ownShared() before
// it changes these members in place.
//
// Skins load through NoteSkins, so notes of one skin share one parsed atlas.
// `multSpeed` changes stretch hold pieces by the ratio of the new value to
// the old one; a ratio that is not finite (an old value of 0) stretches nothing.
#include "ColorSwap.h"
#include "core/Map.h"
#include "core/SharedString.h"
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"

class Note : public FlxSprite {
    REFLECT_CLASS_DECL(Note)
public:
    static double swagWidth;
    // "unknown", shared by the notes of this thread.
    static const SharedString& unknownRating();

    Note(double strumTime, int noteData, Note* prevNote = nullptr, bool sustainNote = false, bool inEditor = false);
    ~Note() override;

    // What every frame of play reads, kept together (the by-name order is the
    // registration's, not this one).
    double strumTime = 0;
    double earlyHitMult = 0.5;
    double lateHitMult = 1;
    double offsetX = 0;
    double offsetY = 0;
    double offsetAngle = 0;
    double multAlpha = 1;
    double multSpeed = 1;
    double distance = 2000;
    Note* prevNote = nullptr;
    int noteData = 0;
    bool mustPress = false;
    bool canBeHit = false;
    bool tooLate = false;
    bool wasGoodHit = false;
    bool ignoreNote = false;
    bool hitByOpponent = false;
    bool blockHit = false;
    bool isSustainNote = false;
    bool copyX = true;
    bool copyY = true;
    bool copyAngle = true;
    bool copyAlpha = true;
    // Made when first reached by name (null before).
    Map<std::string, Dynamic> extraData;
    Note* nextNote = nullptr;
    // Null until a hold piece joins it or it is reached by name.
    Array<Ref<Note>> tail;
    Ref<Note> parent;
    double sustainLength = 0;
    Dynamic noteType;  // String or null
    SharedString eventName;
    SharedString eventVal1;
    SharedString eventVal2;
    Ref<ColorSwap> colorSwap;
    SharedString animSuffix;
    Array<std::string> colArray;
    Array<int> pixelInt;
    Dynamic noteSplashTexture;  // String or null
    double noteSplashHue = 0;
    double noteSplashSat = 0;
    double noteSplashBrt = 0;
    double hitHealth = 0.023;
    double missHealth = 0.0475;
    SharedString rating = unknownRating();
    double ratingMod = 0;
    Dynamic texture;  // String or null
    double lastNoteOffsetXForPixelAutoAdjusting = 0;
    double lastNoteScaleToo = 1;
    double originalHeightForCalcs = 6;
    int eventLength = 0;
    bool noteWasHit = false;
    bool spawned = false;
    bool gfNote = false;
    bool lowPriority = false;
    bool noteSplashDisabled = false;
    bool ratingDisabled = false;
    bool noAnimation = false;
    bool noMissAnimation = false;
    bool hitCausesMiss = false;
    bool hitsoundDisabled = false;
    bool inEditor = false;

    void reloadNote(const Dynamic& prefix = "", const Dynamic& texture = "", const Dynamic& suffix = "");
    void loadNoteAnims();
    void loadPixelNoteAnims();
    void resizeByRatio(double ratio);
    double set_multSpeed(double value);
    Dynamic set_noteType(const Dynamic& value);
    Dynamic set_texture(const Dynamic& value);
    void set_prevNote(Note* note);
    void set_parent(Note* note);
    // Also empties `tail`.
    void destroy() override;

    // Sets the colour swap's hue, saturation and brightness.
    void setColours(double hue, double saturation, double brightness);
    // Gives the note its own colour swap and lists when it still shares them.
    void ownShared();
    Dynamic getField(std::string_view name) override;
    void setField(std::string_view name, const Dynamic& value, Access access = Access::Property) override;

    void update(double elapsed) override;

private:
    // The colour word of a lane; empty when the lane is outside colArray.
    std::string laneColour(int lane) const;
    void playAnim(const std::string& name, bool force = false);
    Ref<Note> prevHold_;
    bool shared_ = true;
};
