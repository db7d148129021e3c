#pragma once
// The title screen. An intro of bitmap-font lines on black, in time with the
// menu music's beat (one line of data/introText.txt, "first--second", at
// beats 10 and 12), ends at beat 17 or on ENTER with a white flash; then the
// logo bumps, the figure dances and the ENTER prompt pulses. Confirming
// flashes, plays "confirmMenu" and opens the main menu (or the update notice
// when `mustUpdate`) 1 s later. Later openings in a run skip the intro.
//
// The layout comes from "images/gfDanceTitle.json" (mods first); an absent
// field counts as 0; a bpm that is absent, not a number or not above 0 means
// no beat: the screen then never bumps, dances or steps its intro (ENTER still
// cuts it). A missing or unreadable layout file is traced and the built-in
// layout used. The prompt atlas "images/titleEnter" is read from disk (the
// current mod, the mods root, then the assets), uncached.
//
// The three sound-key lists are statics the settings store rewrites when it
// applies key bindings; create hands them to the engine.
#include "MusicBeatState.h"

#include "core/Reflect.h"

class Alphabet;
class ColorSwap;
class FlxSprite;
class FlxBasic;
template <class T>
class FlxTypedGroup;

// The record of "images/gfDanceTitle.json".
class TitleJson : public Object {
    REFLECT_CLASS_DECL(TitleJson)
public:
    double titlex = 0;
    double titley = 0;
    double startx = 0;
    double starty = 0;
    double gfx = 0;
    double gfy = 0;
    std::string backgroundSprite;
    double bpm = 0;

    // Fields of a parsed record (absent or non-numeric: 0, or "").
    static Ref<TitleJson> fromRecord(const Dynamic& record);
    // The layout used when the file cannot be read.
    static Ref<TitleJson> builtIn();
};

class TitleState : public MusicBeatState {
    REFLECT_CLASS_DECL(TitleState)
public:
    explicit TitleState(const Dynamic& transIn = Dynamic(), const Dynamic& transOut = Dynamic());

    static Array<int> muteKeys;
    static Array<int> volumeDownKeys;
    static Array<int> volumeUpKeys;
    static bool initialized;
    static std::string updateVersion;
    static bool playJingle;
    static bool closedState;

    Ref<FlxSprite> blackScreen;
    Ref<FlxTypedGroup<FlxBasic>> credGroup;
    Ref<Alphabet> credTextShit;
    Ref<FlxTypedGroup<FlxBasic>> textGroup;
    Ref<FlxSprite> ngSpr;
    Array<int> titleTextColors;
    Array<double> titleTextAlphas;
    Array<std::string> curWacky;
    Ref<FlxSprite> wackyImage;
    bool mustUpdate = false;
    Ref<TitleJson> titleJSON;
    Ref<FlxSprite> logoBl;
    Ref<FlxSprite> gfDance;
    bool danceLeft = false;
    Ref<FlxSprite> titleText;
    Ref<ColorSwap> swagShader;
    bool transitioning = false;
    bool newTitle = false;
    double titleTimer = 0;
    int sickBeats = 0;
    bool skippedIntro = false;
    bool increaseVolume = false;

    void create() override;
    void update(double elapsed) override;
    void beatHit() override;

    void startIntro();
    Array<Array<std::string>> getIntroTextShit();
    void createCoolText(const Array<std::string>& textArray, double offset = 0);
    void addMoreText(const std::string& text, double offset = 0);
    void deleteCoolText();
    void skipIntro();

    // The jingle table: keyword (upper case) and sound under "sounds/"; the
    // third row is the timed one.
    static const std::vector<std::pair<std::string, std::string>>& jingles();
    // The image key of the portal logo of the intro.
    static const char* const portalLogo;

private:
    Ref<Alphabet> introLine(const std::string& text, int position, double offset);
    void restartMenuMusic();
    bool hasBeat() const;
};
