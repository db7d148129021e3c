#pragma once
// The main menu: background, logo, speaker and play-game pictures, five entry
// pictures ("gameplay", "freeplay", "options", "twitter", "credits") stepped
// with up and down (the selected one drawn at alpha 0.55) and chosen with
// accept, three version lines, the menu music raised toward 0.8, and the
// weekday-evening achievement. There is no back action.
//
// Accept on "twitter" opens the makers' page (the build setting
// JIVVIN_SOCIAL_URL; empty: a trace line) and the menu stays live; on any other
// entry it plays "confirmMenu" and switches one second later, read no input
// from then on. An entry or the debug key whose screen this build lacks only
// writes a trace line.
#include "MusicBeatState.h"

#include "core/Array.h"

#include <ctime>
#include <functional>

class FlxCamera;
class FlxObject;
class FlxSprite;
template <class T>
class FlxTypedGroup;

class MainMenuState : public MusicBeatState {
    REFLECT_CLASS_DECL(MainMenuState)
public:
    MainMenuState();
    ~MainMenuState() override;

    Ref<FlxTypedGroup<FlxSprite>> menuItems;
    Ref<FlxCamera> camGame;
    Ref<FlxCamera> camAchievement;
    Array<std::string> optionShit;
    Ref<FlxObject> camFollow;
    Ref<FlxObject> camFollowPos;
    Array<int> debugKeys;
    Ref<FlxSprite> bg;
    Ref<FlxSprite> logo;
    Ref<FlxSprite> speaker;
    Ref<FlxSprite> playGame;
    bool selectedSomethin = false;

    static int curSelected;
    static std::string kinetEngineVersion;
    static std::string grumbfaceJivvinVersion;
    // The page the "twitter" entry opens (a build setting; empty: none).
    static std::string socialUrl;
    // The local time the weekday achievement reads (tests replace it).
    static std::function<std::tm()> localTime;

    void create() override;
    void update(double elapsed) override;
    void changeItem(int change = 0);
    void enterSelection();
    void giveAchievement();

private:
    // The screen an entry leads to, made when the confirm delay ends.
    static const char* screenOf(const std::string& entry);
};
