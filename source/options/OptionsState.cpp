/*
 * Runs a wrapping vertical menu and sends the chosen entry to its screen. The constructor fills
 * the list of texts, create() makes one label per text, and update() turns key presses into
 * changeSelection and openSelectedSubstate calls. The static selection index ties these together:
 * it picks the bright label, the place of the two arrows and the text that is opened.
 */
#include "options/OptionsState.h"

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "Controls.h"
#include "Discord.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "options/OptionsLook.h"
#include "options/ControlsSubState.h"
#include "options/GameplaySettingsSubState.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/NoteOffsetState.h"
#include "options/NotesSubState.h"
#include "options/VisualsUISubState.h"

#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

int OptionsState::curSelected = 0;

namespace {
const char* const kEntries[] = {"Note Colors", "Controls",       "Adjust Delay and Combo",
                                "Graphics",    "Visuals and UI", "Gameplay"};
}  // namespace

OptionsState::OptionsState() : options(newArray<std::string>()) {
    for (const char* entry : kEntries) options->push(entry);
}

void OptionsState::create() {
    DiscordClient::changePresence("Options Menu");

    add(optionslook::background());

    grpOptions = make<FlxTypedGroup<Alphabet>>();
    add(grpOptions);

    const int n = options->length();
    for (int i = 0; i < n; ++i) {
        auto label = make<Alphabet>(0, 0, options->at(i), true);
        label->screenCenter();
        // Spreads the labels 100 apart around the centre. With six entries the first moves by 100
        // * (0 - 3) + 50 = -250 and the last by 100 * (5 - 3) + 50 = 250. Dividing by 2.0 keeps an
        // odd count centred too.
        label->set_y(label->y + (100 * (i - n / 2.0)) + 50);
        grpOptions->add(label);
    }

    selectorLeft = make<Alphabet>(0, 0, ">", true);
    add(selectorLeft);
    selectorRight = make<Alphabet>(0, 0, "<", true);
    add(selectorRight);

    // A change of 0 keeps the remembered selection but sets the alphas and arrows, so the labels
    // and both arrows must exist by now. It also plays the scroll sound.
    changeSelection();
    ClientPrefs::saveSettings();

    MusicBeatState::create();
}

void OptionsState::closeSubState() {
    MusicBeatState::closeSubState();
    ClientPrefs::saveSettings();
}

void OptionsState::changeSelection(int change) {
    const int n = options->length();
    curSelected += change;
    // Stepping up from 0 lands on the last entry and stepping down from the last on 0. A larger
    // overshoot also lands on an end; it is not carried round.
    if (curSelected < 0) curSelected = n - 1;
    if (curSelected >= n) curSelected = 0;

    int k = 0;
    grpOptions->forEachT([&](const Ref<Alphabet>& label) {
        // The distance from the selection in rows: negative above it, 0 for the selected label,
        // which alone gets full alpha and the arrows.
        label->targetY = k - curSelected;
        label->set_alpha(0.6);
        if (label->targetY == 0) {
            label->set_alpha(1);
            selectorLeft->set_x(label->x - 63);
            selectorLeft->set_y(label->y);
            selectorRight->set_x(label->x + label->get_width() + 15);
            selectorRight->set_y(label->y);
        }
        ++k;
    });
    optionslook::playSound("scrollMenu");
}

// Matches on the text itself, so an entry renamed in kEntries must be renamed here as well; an
// unknown text does nothing.
void OptionsState::openSelectedSubstate(const std::string& label) {
    if (label == "Note Colors") openSubState(make<NotesSubState>());
    else if (label == "Controls") openSubState(make<ControlsSubState>());
    else if (label == "Graphics") openSubState(make<GraphicsSettingsSubState>());
    else if (label == "Visuals and UI") openSubState(make<VisualsUISubState>());
    else if (label == "Gameplay") openSubState(make<GameplaySettingsSubState>());
    else if (label == "Adjust Delay and Combo") {
        leaving_ = true;
        LoadingState::loadAndSwitchState(make<NoteOffsetState>(), false);
    }
}

void OptionsState::update(double elapsed) {
    MusicBeatState::update(elapsed);

    Ref<Controls> controls = get_controls();
    // Once a switch to another state has been asked for, later frames must not ask for a second
    // one.
    if (!controls || leaving_) return;
    if (controls->get_UI_UP_P()) changeSelection(-1);
    if (controls->get_UI_DOWN_P()) changeSelection(1);

    if (controls->get_BACK()) {
        leaving_ = true;
        optionslook::playSound("cancelMenu");
        MusicBeatState::switchState(make<MainMenuState>());
    } else if (controls->get_ACCEPT() && curSelected >= 0 && curSelected < options->length()) {
        // The selection has already moved this frame, so ACCEPT opens the entry now highlighted.
        openSelectedSubstate(options->at(curSelected));
    }
}

REFLECT_CLASS(OptionsState, MusicBeatState, "options.OptionsState") {
    c.field("options", &OptionsState::options);
    c.field("grpOptions", &OptionsState::grpOptions);
    c.field("selectorLeft", &OptionsState::selectorLeft);
    c.field("selectorRight", &OptionsState::selectorRight);
    c.staticField("curSelected", &OptionsState::curSelected);
    c.method("create", &OptionsState::create);
    c.method("update", &OptionsState::update);
    c.method("closeSubState", &OptionsState::closeSubState);
    c.method("changeSelection", &OptionsState::changeSelection, {0});
    c.method("openSelectedSubstate", &OptionsState::openSelectedSubstate);
}
