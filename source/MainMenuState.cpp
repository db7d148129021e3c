/*
 * Builds the title menu, moves a highlight through its entries and hands over to another screen.
 * create sets up the cameras, the pictures and one sprite per optionShit entry; the sprite's ID is
 * its index there, which ties the highlight drawn by changeItem to the entry enterSelection reads.
 * update raises the music volume and polls input until selectedSomethin is set. enterSelection
 * then leaves the switch to a one-second timer, whose callback looks the entry up again before it
 * builds the next screen.
 */
#include "MainMenuState.h"

#include "AchievementObject.h"
#include "Achievements.h"
#include "ClientPrefs.h"
#include "Controls.h"
#include "CoolUtil.h"
#include "Discord.h"
#include "FreeplayState.h"
#include "LoadingState.h"
#include "MenuNotice.h"
#include "MenuTargets.h"
#include "options/OptionsState.h"
#include "Paths.h"
#include "PlayGameState.h"
#include "WeekData.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxTimer.h"
#include "lime/app/Application.h"

#ifndef JIVVIN_SOCIAL_URL
#define JIVVIN_SOCIAL_URL ""
#endif

// Static, so the highlight outlives the menu object: coming back to the menu selects the entry
// that was left, and the captureless lambdas below can read it.
int MainMenuState::curSelected = 0;
std::string MainMenuState::kinetEngineVersion = "0.6.2";
std::string MainMenuState::grumbfaceJivvinVersion = "1.0";
std::string MainMenuState::socialUrl = JIVVIN_SOCIAL_URL;
// Can be left unset; create then works with a zeroed std::tm, whose tm_wday of 0 is a Sunday, so
// the achievement test fails.
std::function<std::tm()> MainMenuState::localTime = [] {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
};

namespace {
const char* const kAchievement = "solvik_night_play";

// Does nothing when there is no sound front end, so callers need no check of their own.
void playSound(const char* name, double volume = 1) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound(name), volume);
}
}  // namespace

MainMenuState::MainMenuState() {
    selectedSomethin = false;
    // Filled here so that the list exists before create reads it. The order gives the on-screen
    // index, and each name is also part of the picture key: "credits" loads
    // "mainmenu/menu_credits".
    optionShit = newArray<std::string>({"gameplay", "freeplay", "options", "twitter", "credits"});
}

MainMenuState::~MainMenuState() = default;

// Names a screen only for entries that are made through the class registry; nullptr tells
// enterSelection that no registry check is needed.
const char* MainMenuState::screenOf(const std::string& entry) {
    if (entry == "credits") return "CreditsState";
    return nullptr;
}

void MainMenuState::create() {
    Paths::pushGlobalMods();
    WeekData::loadTheFirstEnabledMod();

    // Started at volume 0 because update fades it in. Music that is already loaded is left
    // running, so returning from a submenu does not restart the song.
    if (FlxG::sound && !SoundFrontEnd::currentMusic()) FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")), 0);

    DiscordClient::changePresence("In the Menus");

    debugKeys = ClientPrefs::copyKey(ClientPrefs::keyBinds ? ClientPrefs::keyBinds->get("debug_1") : Array<int>());

    camGame = make<FlxCamera>();
    camAchievement = make<FlxCamera>();
    // Clears the alpha byte and keeps the colour, e.g. 0xFF000000 becomes 0x00000000. An opaque
    // background on this later camera would cover everything camGame draws.
    camAchievement->bgColor = FlxColor(camAchievement->bgColor.value & 0x00FFFFFFu);
    // reset drops the existing camera list, so it has to come before the second camera is added.
    // The false below keeps camAchievement from being a default draw target; only objects assigned
    // to it appear there.
    FlxG::cameras->reset(camGame);
    FlxG::cameras->add(camAchievement, false);
    FlxG::cameras->setDefaultDrawTarget(camGame, true);

    transIn = FlxTransitionableState::defaultTransIn;
    transOut = FlxTransitionableState::defaultTransOut;
    // MusicBeatState::create may open a fade substate over the menu; these flags keep the menu
    // updating and drawing underneath it.
    persistentUpdate = persistentDraw = true;

    auto picture = [](const std::string& key) {
        auto s = make<FlxSprite>(0, 0);
        s->loadGraphic(Dynamic(Paths::image(key)));
        s->updateHitbox();
        s->antialiasing = ClientPrefs::globalAntialiasing;
        return s;
    };
    bg = picture("mainmenu/BG");
    // Centres by the sprite's width and height, so it must follow the graphic load and
    // updateHitbox in the helper.
    bg->screenCenter();
    add(bg);
    logo = picture("mainmenu/logoMenu");
    add(logo);
    speaker = picture("mainmenu/speaker");
    add(speaker);
    playGame = picture("mainmenu/play_game");
    add(playGame);

    camFollow = make<FlxObject>(0, 0, 1, 1);
    camFollowPos = make<FlxObject>(0, 0, 1, 1);
    add(camFollow);
    add(camFollowPos);

    menuItems = make<FlxTypedGroup<FlxSprite>>();
    add(menuItems);
    for (int i = 0; i < optionShit->length(); ++i) {
        auto item = make<FlxSprite>(0, 0);
        item->loadGraphic(Dynamic(Paths::image("mainmenu/menu_" + optionShit->at(i))));
        // changeItem compares this with curSelected, so it must stay equal to the entry's index in
        // optionShit.
        item->ID = i;
        item->antialiasing = ClientPrefs::globalAntialiasing;
        item->updateHitbox();
        menuItems->add(item);
    }

    auto versionLine = [this](double y, const std::string& text) {
        auto line = make<FlxText>(12, y, 0, text, 12);
        // A zero scroll factor pins the line to the screen however the camera scrolls.
        line->scrollFactor->set(0, 0);
        line->setFormat(Paths::font("grumb.ttf"), 16, FlxColor::WHITE, "left", FlxTextBorderStyle::OUTLINE,
                        FlxColor::BLACK);
        add(line);
    };
    versionLine(FlxG::height - 64, "Grumb Face Jivvin' v" + grumbfaceJivvinVersion);
    versionLine(FlxG::height - 44, "Kinet Engine v" + kinetEngineVersion);
    const std::string* appVersion = lime::Application::current()->meta->find("version");
    versionLine(FlxG::height - 24, "Solvik Night Jivvin' v" + (appVersion ? *appVersion : std::string("null")));

    // A change of 0 moves nothing, but it brings a kept curSelected back into range and draws the
    // first highlight.
    changeItem();

    Achievements::loadAchievements();
    std::tm now = localTime ? localTime() : std::tm{};
    // tm_wday 5 is Friday, so this holds from 18:00 to 23:59: Friday 17:59 fails, and so does
    // Saturday 00:10.
    if (now.tm_wday == 5 && now.tm_hour >= 18) {
        int index = Achievements::getAchievementIndex(kAchievement);
        // Column 2 of the achievement's row is the id used for the unlock map; without a row the
        // constant itself serves as the id.
        std::string id = index >= 0 ? Achievements::achievementsStuff->at(index)->at(2).asString() : kAchievement;
        if (!Achievements::isAchievementUnlocked(id)) {
            if (!Achievements::achievementsMap) Achievements::achievementsMap = newMap<std::string, bool>();
            // The unlock is recorded before saveSettings is called, so the map already holds it at
            // that point.
            Achievements::achievementsMap->set(id, true);
            giveAchievement();
            ClientPrefs::saveSettings();
        }
    }

    MenuNotice::showPosted(*this);
    // Comes after the camera setup because the base create stores FlxG::camera in camBeat.
    MusicBeatState::create();
}

void MainMenuState::changeItem(int change) {
    int count = menuItems ? menuItems->get_length() : 0;
    curSelected += change;
    // Wraps to the opposite end: with five entries, 4 + 1 gives 0 and 0 - 1 gives 4. A larger step
    // that overshoots also lands on the end entry, so the excess is not carried over.
    if (curSelected >= count) curSelected = 0;
    if (curSelected < 0) curSelected = count - 1;
    if (!menuItems) return;
    // Every entry is restored first, which clears the previous highlight without having to
    // remember which one it was.
    menuItems->forEachT([](const Ref<FlxSprite>& item) {
        item->set_alpha(1);
        item->updateHitbox();
    });
    menuItems->forEachT([](const Ref<FlxSprite>& item) {
        if (item->ID == curSelected) item->set_alpha(0.55);
    });
}

void MainMenuState::update(double elapsed) {
    // Adds 0.5 per second, so a start from silence takes about 1.6 seconds. The test precedes the
    // step, so the final volume can pass 0.8 by less than one step.
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic(); m && m->volume < 0.8) {
        m->set_volume(m->volume + 0.5 * FlxG::elapsed);
        if (FreeplayState::vocals) FreeplayState::vocals->set_volume(FreeplayState::vocals->volume + 0.5 * elapsed);
    }

    Ref<Controls> controls = get_controls();
    if (!selectedSomethin && controls) {
        // Up and down are tested separately; pressed in the same frame, they cancel out and the
        // selection stays put.
        if (controls->get_UI_UP_P()) {
            playSound("scrollMenu");
            changeItem(-1);
        }
        if (controls->get_UI_DOWN_P()) {
            playSound("scrollMenu");
            changeItem(1);
        }
        if (controls->get_ACCEPT()) {
            enterSelection();
        } else if (FlxG::keys && debugKeys && FlxG::keys->anyJustPressed(debugKeys)) {
            if (Ref<FlxState> hub = MenuTargets::screen("editors.MasterEditorMenu")) {
                // Input is locked only once the screen really exists; a null result leaves the
                // menu usable.
                selectedSomethin = true;
                MusicBeatState::switchState(hub);
            }
        }
    }
    MusicBeatState::update(elapsed);
}

void MainMenuState::enterSelection() {
    // curSelected and optionShit are both open to reflection, so the index is checked again before
    // use.
    if (curSelected < 0 || curSelected >= optionShit->length()) return;
    const std::string& entry = optionShit->at(curSelected);
    if (entry == "twitter") {
        if (socialUrl.empty()) TRACE("No page is set for this entry");
        else CoolUtil::browserLoad(socialUrl);
        return;
    }
    // Checked before the lock below; otherwise an entry without a screen would leave the menu deaf
    // to input.
    if (const char* path = screenOf(entry); path && !MenuTargets::hasScreen(path)) {
        TRACE(path, " is not a screen of this game");
        return;
    }
    selectedSomethin = true;
    playSound("confirmMenu");
    make<FlxTimer>()->start(1.0, [](Ref<FlxTimer>) {
        // The running state is fetched when the timer fires rather than captured. If another
        // screen has taken over by then, the cast gives null, chosen stays empty and nothing is
        // switched.
        Ref<MainMenuState> menu(dynamic_cast<MainMenuState*>(FlxG::state.get()));
        std::string chosen = menu && curSelected >= 0 && curSelected < menu->optionShit->length()
                                 ? menu->optionShit->at(curSelected)
                                 : std::string();
        if (chosen == "credits") {
            if (Ref<FlxState> s = MenuTargets::screen("CreditsState")) MusicBeatState::switchState(s);
        } else if (chosen == "freeplay") {
            MusicBeatState::switchState(make<FreeplayState>());
        } else if (chosen == "gameplay") {
            MusicBeatState::switchState(make<PlayGameState>());
        } else if (chosen == "options") {
            LoadingState::loadAndSwitchState(make<OptionsState>());
        }
    });
}

// Needs camAchievement, so create must have built the cameras first.
void MainMenuState::giveAchievement() {
    add(make<AchievementObject>(kAchievement, camAchievement));
    playSound("confirmMenu", 0.7);
    traceAt("source/MainMenuState", 157, "Giving achievement \"solvik_night_play\"");
}

REFLECT_CLASS(MainMenuState, MusicBeatState, "MainMenuState") {
    c.field("menuItems", &MainMenuState::menuItems);
    c.field("camGame", &MainMenuState::camGame);
    c.field("camAchievement", &MainMenuState::camAchievement);
    c.field("optionShit", &MainMenuState::optionShit);
    c.field("camFollow", &MainMenuState::camFollow);
    c.field("camFollowPos", &MainMenuState::camFollowPos);
    c.field("debugKeys", &MainMenuState::debugKeys);
    c.field("bg", &MainMenuState::bg);
    c.field("logo", &MainMenuState::logo);
    c.field("speaker", &MainMenuState::speaker);
    c.field("playGame", &MainMenuState::playGame);
    c.field("selectedSomethin", &MainMenuState::selectedSomethin);
    c.staticField("curSelected", &MainMenuState::curSelected);
    c.staticField("kinetEngineVersion", &MainMenuState::kinetEngineVersion);
    c.staticField("grumbfaceJivvinVersion", &MainMenuState::grumbfaceJivvinVersion);
    // The default of 0 is repeated because a member pointer does not carry C++ default arguments.
    c.method("changeItem", &MainMenuState::changeItem, {0});
    c.method("enterSelection", &MainMenuState::enterSelection);
    c.method("giveAchievement", &MainMenuState::giveAchievement);
}
