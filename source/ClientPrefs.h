#pragma once
// Every user setting as a static with its default. Screens, sprites and scripts
// read the members directly when they need them; the option screens and
// scripts write them in place (also by name, through the class "ClientPrefs").
// Only saveSettings persists them; loadPrefs reads them back.
//
// Key codes are the engine's keyboard codes; -1 means no key. A binding of
// keyBinds is [primary, alternate].
#include "core/Array.h"
#include "core/Map.h"

#include <string>

class ClientPrefs : public Object {
    REFLECT_CLASS_DECL(ClientPrefs)
public:
    ClientPrefs() = delete;

    using KeyList = Array<int>;
    using KeyMap = Map<std::string, KeyList>;

    static bool downScroll;
    static bool middleScroll;
    static bool opponentStrums;
    static bool showFPS;
    static bool flashing;
    static bool globalAntialiasing;
    static bool noteSplashes;
    static bool lowQuality;
    static bool shaders;
    static int framerate;
    static bool cursing;
    static bool violence;
    static bool camZooms;
    static bool hideHud;
    static int noteOffset;
    // Per lane (left, down, up, right): [hue, saturation, brightness].
    static Array<Array<int>> arrowHSV;
    static bool ghostTapping;
    static std::string timeBarType;
    static bool scoreZoom;
    static bool noReset;
    static double healthBarAlpha;
    static bool controllerMode;
    static double hitsoundVolume;
    static std::string pauseMusic;
    static bool checkForUpdates;
    static bool cameraMovement;
    // The gameplay modifiers, in insertion order; values keep their types
    // (Float, Bool, String).
    static StringMap gameplaySettings;
    // Rating sprite x, y and combo numbers x, y.
    static Array<int> comboOffset;
    static int ratingOffset;
    static int sickWindow;
    static int goodWindow;
    static int badWindow;
    static double safeFrames;
    static KeyMap keyBinds;
    // Null until loadDefaultKeys; never shares a list with keyBinds.
    static KeyMap defaultKeys;

    static void loadDefaultKeys();
    static void saveSettings();
    static void loadPrefs();
    static Dynamic getGameplaySetting(const std::string& name, const Dynamic& defaultValue);
    static void reloadControls();
    // A new list of the codes other than -1, in order.
    static KeyList copyKey(const KeyList& keys);

    // The built-in tables, built anew on every call.
    static StringMap makeDefaultGameplaySettings();
    static KeyMap makeDefaultKeyBinds();
    // Every member back to its start-up value (defaultKeys null again).
    static void resetToDefaults();
};
