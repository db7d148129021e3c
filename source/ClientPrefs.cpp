#include "ClientPrefs.h"

#include "core/Reflect.h"
#include "core/Trace.h"

namespace {

Array<Array<int>> defaultArrowHSV() {
    return newArray<Array<int>>({newArray<int>({0, 0, 0}), newArray<int>({0, 0, 0}), newArray<int>({0, 0, 0}),
                                 newArray<int>({0, 0, 0})});
}

}  // namespace

// Filled by resetToDefaults when this file is initialised (before the
// registration below and before the start-up object runs).
bool ClientPrefs::downScroll{};
bool ClientPrefs::middleScroll{};
bool ClientPrefs::opponentStrums{};
bool ClientPrefs::showFPS{};
bool ClientPrefs::flashing{};
bool ClientPrefs::globalAntialiasing{};
bool ClientPrefs::noteSplashes{};
bool ClientPrefs::lowQuality{};
bool ClientPrefs::shaders{};
int ClientPrefs::framerate{};
bool ClientPrefs::cursing{};
bool ClientPrefs::violence{};
bool ClientPrefs::camZooms{};
bool ClientPrefs::hideHud{};
int ClientPrefs::noteOffset{};
Array<Array<int>> ClientPrefs::arrowHSV{};
bool ClientPrefs::ghostTapping{};
std::string ClientPrefs::timeBarType{};
bool ClientPrefs::scoreZoom{};
bool ClientPrefs::noReset{};
double ClientPrefs::healthBarAlpha{};
bool ClientPrefs::controllerMode{};
double ClientPrefs::hitsoundVolume{};
std::string ClientPrefs::pauseMusic{};
bool ClientPrefs::checkForUpdates{};
bool ClientPrefs::cameraMovement{};
StringMap ClientPrefs::gameplaySettings{};
Array<int> ClientPrefs::comboOffset{};
int ClientPrefs::ratingOffset{};
int ClientPrefs::sickWindow{};
int ClientPrefs::goodWindow{};
int ClientPrefs::badWindow{};
double ClientPrefs::safeFrames{};
ClientPrefs::KeyMap ClientPrefs::keyBinds{};
ClientPrefs::KeyMap ClientPrefs::defaultKeys{};
static const bool prefsInitialised = (ClientPrefs::resetToDefaults(), true);

StringMap ClientPrefs::makeDefaultGameplaySettings() {
    auto m = newMap<std::string, Dynamic>();
    m->set("scrollspeed", 1.0);
    m->set("scrolltype", "multiplicative");
    m->set("songspeed", 1.0);
    m->set("healthgain", 1.0);
    m->set("healthloss", 1.0);
    m->set("instakill", false);
    m->set("practice", false);
    m->set("botplay", false);
    m->set("opponentplay", false);
    return m;
}

ClientPrefs::KeyMap ClientPrefs::makeDefaultKeyBinds() {
    auto m = newMap<std::string, KeyList>();
    auto put = [&](const char* action, int primary, int alternate) {
        m->set(action, newArray<int>({primary, alternate}));
    };
    put("note_left", 65, 37);
    put("note_down", 83, 40);
    put("note_up", 87, 38);
    put("note_right", 68, 39);
    put("ui_left", 65, 37);
    put("ui_down", 83, 40);
    put("ui_up", 87, 38);
    put("ui_right", 68, 39);
    put("accept", 32, 13);
    put("back", 8, 27);
    put("pause", 13, 27);
    put("reset", 82, -1);
    put("volume_mute", 48, -1);
    put("volume_up", 107, 187);
    put("volume_down", 109, 189);
    put("debug_1", 55, -1);
    put("debug_2", 56, -1);
    return m;
}

void ClientPrefs::resetToDefaults() {
    downScroll = false;
    middleScroll = false;
    opponentStrums = true;
    showFPS = true;
    flashing = true;
    globalAntialiasing = true;
    noteSplashes = true;
    lowQuality = false;
    shaders = true;
    framerate = 60;
    cursing = true;
    violence = true;
    camZooms = true;
    hideHud = false;
    noteOffset = 0;
    arrowHSV = defaultArrowHSV();
    ghostTapping = true;
    timeBarType = "Time Left";
    scoreZoom = true;
    noReset = false;
    healthBarAlpha = 1.0;
    controllerMode = false;
    hitsoundVolume = 0.0;
    pauseMusic = "Tea Time";
    checkForUpdates = true;
    cameraMovement = true;
    gameplaySettings = makeDefaultGameplaySettings();
    comboOffset = newArray<int>({0, 0, 0, 0});
    ratingOffset = 0;
    sickWindow = 45;
    goodWindow = 90;
    badWindow = 135;
    safeFrames = 10.0;
    keyBinds = makeDefaultKeyBinds();
    defaultKeys = nullptr;
}

void ClientPrefs::loadDefaultKeys() {
    auto m = newMap<std::string, KeyList>();
    if (keyBinds)
        for (const auto& [action, keys] : *keyBinds) m->set(action, keys ? keys->copy() : newArray<int>());
    defaultKeys = m;
}

Dynamic ClientPrefs::getGameplaySetting(const std::string& name, const Dynamic& defaultValue) {
    if (gameplaySettings)
        if (const Dynamic* v = gameplaySettings->find(name)) return *v;
    return defaultValue;
}

ClientPrefs::KeyList ClientPrefs::copyKey(const KeyList& keys) {
    auto out = newArray<int>();
    if (!keys) return out;
    for (int k : keys->items)
        if (k != -1) out->push(k);
    return out;
}

void ClientPrefs::saveSettings() {}

void ClientPrefs::loadPrefs() {}

void ClientPrefs::reloadControls() {}

REFLECT_CLASS(ClientPrefs, Object, "ClientPrefs") {
    c.staticField("downScroll", &ClientPrefs::downScroll);
    c.staticField("middleScroll", &ClientPrefs::middleScroll);
    c.staticField("opponentStrums", &ClientPrefs::opponentStrums);
    c.staticField("showFPS", &ClientPrefs::showFPS);
    c.staticField("flashing", &ClientPrefs::flashing);
    c.staticField("globalAntialiasing", &ClientPrefs::globalAntialiasing);
    c.staticField("noteSplashes", &ClientPrefs::noteSplashes);
    c.staticField("lowQuality", &ClientPrefs::lowQuality);
    c.staticField("shaders", &ClientPrefs::shaders);
    c.staticField("framerate", &ClientPrefs::framerate);
    c.staticField("cursing", &ClientPrefs::cursing);
    c.staticField("violence", &ClientPrefs::violence);
    c.staticField("camZooms", &ClientPrefs::camZooms);
    c.staticField("hideHud", &ClientPrefs::hideHud);
    c.staticField("noteOffset", &ClientPrefs::noteOffset);
    c.staticField("arrowHSV", &ClientPrefs::arrowHSV);
    c.staticField("ghostTapping", &ClientPrefs::ghostTapping);
    c.staticField("timeBarType", &ClientPrefs::timeBarType);
    c.staticField("scoreZoom", &ClientPrefs::scoreZoom);
    c.staticField("noReset", &ClientPrefs::noReset);
    c.staticField("healthBarAlpha", &ClientPrefs::healthBarAlpha);
    c.staticField("controllerMode", &ClientPrefs::controllerMode);
    c.staticField("hitsoundVolume", &ClientPrefs::hitsoundVolume);
    c.staticField("pauseMusic", &ClientPrefs::pauseMusic);
    c.staticField("checkForUpdates", &ClientPrefs::checkForUpdates);
    c.staticField("cameraMovement", &ClientPrefs::cameraMovement);
    c.staticField("gameplaySettings", &ClientPrefs::gameplaySettings);
    c.staticField("comboOffset", &ClientPrefs::comboOffset);
    c.staticField("ratingOffset", &ClientPrefs::ratingOffset);
    c.staticField("sickWindow", &ClientPrefs::sickWindow);
    c.staticField("goodWindow", &ClientPrefs::goodWindow);
    c.staticField("badWindow", &ClientPrefs::badWindow);
    c.staticField("safeFrames", &ClientPrefs::safeFrames);
    c.staticField("keyBinds", &ClientPrefs::keyBinds);
    c.staticField("defaultKeys", &ClientPrefs::defaultKeys);
    c.staticMethod("loadDefaultKeys", &ClientPrefs::loadDefaultKeys);
    c.staticMethod("saveSettings", &ClientPrefs::saveSettings);
    c.staticMethod("loadPrefs", &ClientPrefs::loadPrefs);
    c.staticMethod("getGameplaySetting", &ClientPrefs::getGameplaySetting);
    c.staticMethod("reloadControls", &ClientPrefs::reloadControls);
    c.staticMethod("copyKey", &ClientPrefs::copyKey);
}
