/*
 * Keeps the user settings as statics and moves them between memory and two saves: the main one for
 * settings, a second one for key bindings. resetToDefaults fills the members first, loadPrefs then
 * lays the stored values that pass their checks over them, and saveSettings writes them back. Both
 * directions go by name through the class registration at the end, so a setting's name must be
 * spelled alike in the registration, in loadPrefs and in saveSettings. Settings that also live in
 * the engine, such as the frame rate and the sound keys, are passed on by helpers after loading.
 */
#include "ClientPrefs.h"

#include "Achievements.h"
#include "Main.h"
#include "PlayerSettings.h"
#include "TitleState.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "openfl/display/FPS.h"
#include "flixel/util/FlxSave.h"

#include <algorithm>

namespace {

// Each lane gets a list of its own, and each call builds new ones, so editing one lane in place
// changes neither the other lanes nor a later reset.
Array<Array<int>> defaultArrowHSV() {
    return newArray<Array<int>>(
        {newArray<int>({0, 0, 0}), newArray<int>({0, 0, 0}), newArray<int>({0, 0, 0}), newArray<int>({0, 0, 0})});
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
// Must stay below the definitions above: statics of one file are initialised from top to bottom,
// so a list, map or string defined further down could be emptied again after the defaults were
// set. The comma expression only gives the bool a value; the call is what counts.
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
    // Each action receives a new list, so "note_left" and "ui_left" start with the same codes but
    // can be rebound apart. The -1 keeps the alternate slot present when there is no second key.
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

// Lists and maps are replaced by new ones, not cleared, so code still holding an old one keeps its
// old contents. Only the members change here: the frame rate, the FPS counter and the sound keys
// of the engine are not touched.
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

// Copies the bindings as they stand at the time of the call, so it gives the built-in ones only
// when it runs before loadPrefs or a rebinding has changed keyBinds. Each list is copied too,
// because a rebinding done in place would otherwise show up in defaultKeys. A null list becomes an
// empty one.
void ClientPrefs::loadDefaultKeys() {
    auto m = newMap<std::string, KeyList>();
    if (keyBinds)
        for (const auto& [action, keys] : *keyBinds) m->set(action, keys ? keys->copy() : newArray<int>());
    defaultKeys = m;
}

// defaultValue is used only when the map is null or lacks the name. An entry that exists but holds
// null is returned as null, so a caller can still get null despite giving a default.
Dynamic ClientPrefs::getGameplaySetting(const std::string& name, const Dynamic& defaultValue) {
    if (gameplaySettings)
        if (const Dynamic* v = gameplaySettings->find(name)) return *v;
    return defaultValue;
}

// Drops the empty slots of a binding: "reset", stored as [82, -1], comes out as [82]. A null
// binding gives an empty list, so callers need no null check.
ClientPrefs::KeyList ClientPrefs::copyKey(const KeyList& keys) {
    auto out = newArray<int>();
    if (!keys) return out;
    for (int k : keys->items)
        if (k != -1) out->push(k);
    return out;
}

// ---- Saves ---------------------------------------------------------------
//
// Checks on load (a damaged or hand-edited save never breaks start-up):
//  - A stored value of the wrong kind is ignored with a trace line and the
//    member keeps its value. Bool members take a Bool (or a number, non-zero
//    being true); integer members a number (truncated); float members a
//    number; text members a String; "arrowHSV" a list of 4 lists of 3
//    numbers; "comboOffset" a list of 4 numbers; "gameplaySettings" and
//    "customControls" a map or record.
//  - "framerate" is taken as stored (truncated); one below 1 is ignored.
//  - A gameplay modifier that the defaults hold keeps its default's kind (a
//    whole number stored for a Float modifier reads back as a Float); a stored
//    value of another kind is ignored with a trace line. Unknown modifiers are
//    added as stored.
//  - Every stored key binding becomes exactly two codes: padded with -1 or
//    cut. A binding that is not a list of numbers is ignored with a trace line.

namespace {

// Says which stored values are accepted, not how they are converted: Int and Float pass the same
// test, and loadKey hands the value on unconverted to setStatic.
enum class Kind { Bool, Int, Float, Text, HSV, Combo };

// The name serves both as the field in the save and as the registered name of the static, so one
// string finds both ends.
struct SavedKey {
    const char* name;
    Kind kind;
};

// The length must match exactly: a longer list is refused as well, not cut to size.
bool isListOfNumbers(const Dynamic& v, int length) {
    ArrayBase* a = v.asArray();
    if (!a || a->length() != length) return false;
    for (int i = 0; i < length; ++i)
        if (!a->getDyn(i).isNumber()) return false;
    return true;
}

bool hasKind(const Dynamic& v, Kind kind) {
    switch (kind) {
    case Kind::Bool: return v.isBool() || v.isNumber();
    case Kind::Int:
    case Kind::Float: return v.isNumber();
    case Kind::Text: return v.isString();
    case Kind::Combo: return isListOfNumbers(v, 4);
    // One bad lane refuses the whole value: if the third list has only two numbers, all four lanes
    // keep what they had.
    case Kind::HSV: {
        ArrayBase* a = v.asArray();
        if (!a || a->length() != 4) return false;
        for (int i = 0; i < 4; ++i)
            if (!isListOfNumbers(a->getDyn(i), 3)) return false;
        return true;
    }
    }
    return false;
}

// Calls fn(key, value) for each entry of a map or record; false when the value
// is neither.
template <class F>
bool forEachEntry(const Dynamic& v, F fn) {
    if (auto* m = v.as<MapBase>()) {
        auto keys = m->keysDyn();
        // Map keys are turned into text, so callers get the same name and value pairs whether the
        // save held a map or a record.
        for (const Dynamic& k : keys->items) fn(k.asString(), m->getDyn(k));
        return true;
    }
    if (auto* r = v.asAnon()) {
        auto fields = r->fields();
        for (const auto& [k, value] : fields) fn(k, value);
        return true;
    }
    return false;
}

void ignoreStored(const std::string& key, const Dynamic& value) {
    TRACE("Ignored saved setting \"", key, "\": unexpected value ", value);
}

// Step "K" of loading: a present, non-null field of the right kind replaces
// the member of the same name. True when it did.
bool loadKey(const Dynamic& data, const SavedKey& key) {
    Dynamic v = data.get(key.name);
    // An absent or null field is skipped without a trace line, so a save that lacks a setting
    // simply leaves the member as it is.
    if (v.isNull()) return false;
    if (!hasKind(v, key.kind)) {
        ignoreStored(key.name, v);
        return false;
    }
    // The result tells the caller whether the member was replaced, which loadPrefs uses to pass a
    // frame rate on to the engine only when one was loaded.
    ClientPrefs::staticClass().setStatic(key.name, v);
    return true;
}

void loadKeys(const Dynamic& data, std::initializer_list<SavedKey> keys) {
    for (const auto& k : keys) loadKey(data, k);
}

void mergeGameplaySettings(const Dynamic& stored) {
    // A script may have set the map to null, so the built-in table is put back first; the merge
    // needs its entries to know the expected kinds.
    if (!ClientPrefs::gameplaySettings) ClientPrefs::gameplaySettings = ClientPrefs::makeDefaultGameplaySettings();
    auto& live = ClientPrefs::gameplaySettings;
    bool isMap = forEachEntry(stored, [&](const std::string& key, const Dynamic& value) {
        // The kind is judged by the entry now in the map. With "healthgain" at 1.0, a stored whole
        // 2 becomes 2.0 and a stored text is ignored. Unlike the Bool members, a Bool modifier
        // does not take a number: a stored 1 for "practice" is ignored.
        const Dynamic* current = live->find(key);
        if (!current || current->isNull()) {
            live->set(key, value);
        } else if (current->isFloat() && value.isNumber()) {
            live->set(key, value.asFloat());
        } else if ((current->isBool() && value.isBool()) || (current->isString() && value.isString()) ||
                   (current->isInt() && value.isNumber())) {
            // The built-in table has no Int entry, so the conversion matters only for modifiers
            // added from elsewhere: with an Int in place, a stored 1.7 becomes 1.
            live->set(key, current->isInt() ? Dynamic(value.asInt()) : value);
        } else {
            ignoreStored("gameplaySettings." + key, value);
        }
    });
    if (!isMap) ignoreStored("gameplaySettings", stored);
}

// Exactly two codes from a stored list of numbers; null when it is not one.
ClientPrefs::KeyList storedBinding(const Dynamic& v) {
    ArrayBase* a = v.asArray();
    if (!a) return nullptr;
    // Starting from two empty slots does the padding: [65] gives [65, -1], and [65, 37, 90] gives
    // [65, 37]. Entries past the second are still checked, so [65, 37, "x"] is refused as a whole.
    auto keys = newArray<int>({-1, -1});
    for (int i = 0; i < a->length(); ++i) {
        Dynamic code = a->getDyn(i);
        if (!code.isNumber()) return nullptr;
        if (i < 2) keys->setAt(i, code.asInt());
    }
    return keys;
}

// Merges a stored "customControls"; true when it was a map (even an empty one).
bool mergeKeyBinds(const Dynamic& stored) {
    if (!ClientPrefs::keyBinds) ClientPrefs::keyBinds = ClientPrefs::makeDefaultKeyBinds();
    // Bindings are replaced one action at a time: actions the save does not name keep their keys,
    // and one bad binding does not stop the others from loading.
    bool isMap = forEachEntry(stored, [](const std::string& action, const Dynamic& value) {
        if (auto keys = storedBinding(value)) ClientPrefs::keyBinds->set(action, keys);
        else ignoreStored("customControls." + action, value);
    });
    if (!isMap) ignoreStored("customControls", stored);
    return isMap;
}

// Engine and neighbour hooks.
constexpr const char* kSaveFolder = "marblefox77";
// saveSettings and loadPrefs both reach the bindings through this name and folder; changing either
// string would leave bindings already stored unread.
constexpr const char* kControlsSave = "controls_v2";

// Scripts keep off this folder (core/ScriptReach.h).
const bool kPlayerSaveFolderSet = [] {
    // Wrapped in an initialiser so that the call runs along with the other statics of this file
    // and needs no caller; the bool itself carries no information.
    ScriptReach::setPlayerSaveFolder(kSaveFolder);
    return true;
}();

// Gives null when the engine has no save, which loadPrefs and saveSettings each test for before
// touching any field.
Dynamic mainSaveData() { return FlxG::save ? FlxG::save->data : Dynamic(); }

// A failed write is only traced: the members keep their values and the game goes on with them
// until the next attempt.
void flushChecked(const Ref<FlxSave>& save, const char* what) {
    if (!save || !save->flush()) TRACE("Could not write the ", what, "; the settings stay in memory");
}

// Returns the save object even when binding failed, so callers read its data without testing the
// pointer, and saveSettings checks that the data is an object before writing to it.
Ref<FlxSave> openControlsSave() {
    auto save = make<FlxSave>();
    if (!save->bind(kControlsSave, kSaveFolder)) TRACE("Could not open the key-binding save");
    return save;
}

// Rates change in the order that keeps the draw rate at or below the update
// rate.
void applyFramerate(int fps) {
    // Going from 60 to 120, the update rate rises first and drawing follows; going from 120 to 60,
    // drawing drops first. The other order would leave drawing at 120 with updates at 60 between
    // the two calls.
    if (fps > FlxG::drawFramerate) {
        FlxG::set_updateFramerate(fps);
        FlxG::set_drawFramerate(fps);
    } else {
        FlxG::set_drawFramerate(fps);
        FlxG::set_updateFramerate(fps);
    }
}

void setFpsVisible(bool v) {
    // Without a counter this does nothing; showFPS still holds the loaded choice.
    if (Main::fpsVar) Main::fpsVar->visible = v;
}
void setEngineSoundKeys(const ClientPrefs::KeyList& mute, const ClientPrefs::KeyList& down,
                        const ClientPrefs::KeyList& up) {
    // The sound helpers here do nothing while the engine has no sound front end.
    if (!FlxG::sound) return;
    FlxG::sound->muteKeys = mute;
    FlxG::sound->volumeDownKeys = down;
    FlxG::sound->volumeUpKeys = up;
}
void setVolume(double v) {
    if (FlxG::sound) FlxG::sound->set_volume(v);
}
void setMuted(bool m) {
    if (FlxG::sound) FlxG::sound->set_muted(m);
}
Dynamic achievementsMap() { return Dynamic(Achievements::achievementsMap); }
Dynamic henchmenDeath() { return Dynamic(Achievements::henchmenDeath); }

}  // namespace

void ClientPrefs::saveSettings() {
    Dynamic data = mainSaveData();
    const ClassInfo& cls = staticClass();
    auto put = [&](std::initializer_list<const char*> keys) {
        // Reads each member through its registered name and stores it under that same name, which
        // is what lets loadKey find it again.
        for (const char* k : keys) data.set(k, cls.getStatic(k));
    };
    // Without a usable main save this part is skipped, but the key bindings further down are still
    // written, since they have a save of their own.
    if (data.isObject()) {
        put({"downScroll",   "middleScroll",   "opponentStrums", "showFPS",      "flashing",       "globalAntialiasing",
             "noteSplashes", "lowQuality",     "shaders",        "framerate",    "cameraMovement", "camZooms",
             "noteOffset",   "hideHud",        "arrowHSV",       "ghostTapping", "timeBarType",    "scoreZoom",
             "noReset",      "healthBarAlpha", "comboOffset"});
        // Achievement progress shares the main save, so storing the settings also writes the
        // progress made so far, in the same flush.
        data.set("achievementsMap", achievementsMap());
        data.set("henchmenDeath", henchmenDeath());
        put({"ratingOffset", "sickWindow", "goodWindow", "badWindow", "safeFrames", "gameplaySettings",
             "controllerMode", "hitsoundVolume", "pauseMusic", "checkForUpdates"});
    }
    flushChecked(FlxG::save, "settings save");

    Ref<FlxSave> controls = openControlsSave();
    // The whole map is stored, empty -1 slots included, so a binding without an alternate reads
    // back with its two slots intact.
    if (controls->data.isObject()) controls->data.set("customControls", Dynamic(keyBinds));
    flushChecked(controls, "key-binding save");
}

void ClientPrefs::loadPrefs() {
    Dynamic data = mainSaveData();
    if (!data.isNull()) {
        loadKeys(data, {{"downScroll", Kind::Bool}, {"middleScroll", Kind::Bool}, {"opponentStrums", Kind::Bool}});
        loadKey(data, {"showFPS", Kind::Bool});
        // Runs whether or not the save held "showFPS", so the counter follows the default when
        // nothing was stored.
        setFpsVisible(showFPS);
        loadKeys(data, {{"flashing", Kind::Bool},
                        {"cameraMovement", Kind::Bool},
                        {"globalAntialiasing", Kind::Bool},
                        {"noteSplashes", Kind::Bool},
                        {"lowQuality", Kind::Bool},
                        {"shaders", Kind::Bool}});
        // A rate below 1 would stop the game loop: it is ignored like a value
        // of the wrong kind.
        if (Dynamic rate = data.get("framerate"); rate.isNumber() && rate.asInt() < 1) ignoreStored("framerate", rate);
        else if (loadKey(data, {"framerate", Kind::Int})) applyFramerate(framerate);
        loadKeys(data, {{"camZooms", Kind::Bool},
                        {"hideHud", Kind::Bool},
                        {"noteOffset", Kind::Int},
                        {"arrowHSV", Kind::HSV},
                        {"ghostTapping", Kind::Bool},
                        {"timeBarType", Kind::Text},
                        {"scoreZoom", Kind::Bool},
                        {"noReset", Kind::Bool},
                        {"healthBarAlpha", Kind::Float},
                        {"comboOffset", Kind::Combo},
                        {"ratingOffset", Kind::Int},
                        {"sickWindow", Kind::Int},
                        {"goodWindow", Kind::Int},
                        {"badWindow", Kind::Int},
                        {"safeFrames", Kind::Float},
                        {"controllerMode", Kind::Bool},
                        {"hitsoundVolume", Kind::Float},
                        {"pauseMusic", Kind::Text}});
        Dynamic modifiers = data.get("gameplaySettings");
        // Merged entry by entry instead of replaced, so modifiers missing from the save keep their
        // defaults.
        if (!modifiers.isNull()) mergeGameplaySettings(modifiers);
        // Volume and mute are not members of this class: they go straight to the engine's sound
        // front end, so their kinds are checked here by hand. Like a Bool member, "mute" also
        // takes a number.
        Dynamic volume = data.get("volume");
        if (!volume.isNull()) {
            if (volume.isNumber()) setVolume(volume.asFloat());
            else ignoreStored("volume", volume);
        }
        Dynamic mute = data.get("mute");
        if (!mute.isNull()) {
            if (mute.isBool() || mute.isNumber()) setMuted(mute.asBool());
            else ignoreStored("mute", mute);
        }
        loadKey(data, {"checkForUpdates", Kind::Bool});
    }

    // Outside the test above on purpose: the bindings are loaded even when there is no main save.
    Ref<FlxSave> controls = openControlsSave();
    Dynamic stored = controls->data.get("customControls");
    // With no stored bindings reloadControls is not called, so the control scheme and the sound
    // keys stay as they were.
    if (!stored.isNull() && mergeKeyBinds(stored)) reloadControls();
}

// Passes the bindings on to the player's controls, the title screen and the engine. The sound keys
// are filtered copies, so a change to keyBinds reaches them only after another call. The player's
// controls are skipped while no first player exists, but the sound keys are still set.
void ClientPrefs::reloadControls() {
    if (PlayerSettings::player1 && PlayerSettings::player1->controls)
        PlayerSettings::player1->controls->setKeyboardScheme(KeyboardScheme::solo(), true);
    auto keysOf = [](const char* action) { return copyKey(keyBinds ? keyBinds->get(action) : KeyList()); };
    TitleState::muteKeys = keysOf("volume_mute");
    TitleState::volumeDownKeys = keysOf("volume_down");
    TitleState::volumeUpKeys = keysOf("volume_up");
    setEngineSoundKeys(TitleState::muteKeys, TitleState::volumeDownKeys, TitleState::volumeUpKeys);
}

REFLECT_CLASS(ClientPrefs, Object, "ClientPrefs") {
    // These strings are the names that getStatic, setStatic and the saves go by: renaming one
    // alone would cut its setting off from loadKey and saveSettings.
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
    // Scripts may still change the settings in memory; only the two methods that open the saves
    // are closed to them.
    c.notForScripts("saveSettings", Reach::Saves);
    c.notForScripts("loadPrefs", Reach::Saves);  // binds the key-binding save
    c.staticMethod("getGameplaySetting", &ClientPrefs::getGameplaySetting);
    c.staticMethod("reloadControls", &ClientPrefs::reloadControls);
    c.staticMethod("copyKey", &ClientPrefs::copyKey);
}
