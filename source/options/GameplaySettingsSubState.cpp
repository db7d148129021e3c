/*
 * Fills the inherited settings list with the gameplay rows, each tied by name to a preference. The
 * constructor adds a row first and sets its bounds, speed and callback afterwards through the
 * returned reference, all before buildMenu turns the rows into a screen. Changing the hitsound row
 * calls back into onChangeHitsoundVolume, which plays a sample.
 */
#include "options/GameplaySettingsSubState.h"

#include "ClientPrefs.h"
#include "Paths.h"

#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

GameplaySettingsSubState::GameplaySettingsSubState() {
    title = "Gameplay Settings";
    rpcTitle = "Gameplay Settings Menu";

    // Returns the option after adding it, so numeric rows can still be adjusted: the list and the
    // caller refer to the same object.
    auto row = [this](const char* name, const char* description, const char* variable, const char* type,
                      const Dynamic& def) {
        auto option = make<Option>(name, description, variable, type, def);
        addOption(option);
        return option;
    };
    row("Camera Movement", "Camera moves with animations.", "cameraMovement", "bool", true);
    row("Controller Mode", "Check this if you want to play with\na controller instead of using your Keyboard.",
        "controllerMode", "bool", false);
    row("Downscroll", "If checked, notes go Down instead of Up, simple enough.", "downScroll", "bool", false);
    row("Middlescroll", "If checked, your notes get centered.", "middleScroll", "bool", false);
    row("Opponent Notes", "If unchecked, opponent notes get hidden.", "opponentStrums", "bool", true);
    row("Ghost Tapping",
        "If checked, you won't get misses from pressing keys\nwhile there are no notes able to be hit.", "ghostTapping",
        "bool", true);
    row("Disable Reset Button", "If checked, pressing Reset won't do anything.", "noReset", "bool", false);

    auto hitsound = row("Hitsound Volume", "Funny notes does \"Tick!\" when you hit them.\"", "hitsoundVolume",
                        "percent", 0);
    // At 1.6 per second a held key crosses the whole range from 0 to 1 in 0.625 s, while a single
    // press moves it by 0.1.
    hitsound->scrollSpeed = 1.6;
    hitsound->minValue = 0.0;
    hitsound->maxValue = 1;
    hitsound->changeValue = 0.1;
    hitsound->decimals = 1;
    // The callback keeps a plain pointer to this list, so the row must not report changes after
    // the list is gone.
    hitsound->onChange = [this] { onChangeHitsoundVolume(); };

    // Adds a whole-number row in milliseconds. It leaves changeValue alone, so the step is the one
    // Option starts with.
    auto windowRow = [&](const char* name, const char* description, const char* variable, int def, double speed,
                         int min, int max) {
        auto option = row(name, description, variable, "int", def);
        option->displayFormat = "%vms";
        option->scrollSpeed = speed;
        option->minValue = min;
        option->maxValue = max;
    };
    windowRow("Rating Offset",
              "Changes how late/early you have to hit for a \"Sick!\"\nHigher values mean you have to hit later.",
              "ratingOffset", 0, 20, -30, 30);
    // For the three hit windows the default is also the maximum, so a player can narrow them but
    // not widen them. Speeds grow with the range: 15 to 45 at 15 per second takes 2 s, and 15 to
    // 135 at 60 per second also takes 2 s.
    windowRow("Sick! Hit Window", "Changes the amount of time you have\nfor hitting a \"Sick!\" in milliseconds.",
              "sickWindow", 45, 15, 15, 45);
    windowRow("Good Hit Window", "Changes the amount of time you have\nfor hitting a \"Good\" in milliseconds.",
              "goodWindow", 90, 30, 15, 90);
    windowRow("Bad Hit Window", "Changes the amount of time you have\nfor hitting a \"Bad\" in milliseconds.",
              "badWindow", 135, 60, 15, 135);

    auto frames = row("Safe Frames", "Changes how many frames you have for\nhitting a note earlier or late.",
                      "safeFrames", "float", 10);
    // Holding a key covers the range from 2 to 10 in 1.6 s.
    frames->scrollSpeed = 5;
    frames->minValue = 2;
    frames->maxValue = 10;
    frames->changeValue = 0.1;

    buildMenu();
}

// Takes the volume from the preference, not from the row, so the new value must be stored before
// onChange runs.
void GameplaySettingsSubState::onChangeHitsoundVolume() {
    if (FlxG::sound) FlxG::sound->play(Paths::sound("hitsound"), ClientPrefs::hitsoundVolume);
}

REFLECT_CLASS(GameplaySettingsSubState, BaseOptionsMenu, "options.GameplaySettingsSubState") {
    c.method("onChangeHitsoundVolume", &GameplaySettingsSubState::onChangeHitsoundVolume);
}
