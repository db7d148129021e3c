/*
 * Shows the gameplay modifiers as a list and edits them in place. Each row reads and writes its
 * value directly in the shared map ClientPrefs::gameplaySettings, so a change is there at once,
 * and BACK saves the settings. The constructor makes the rows first and then a label for each,
 * with a checkbox or a value text tied to its row by ID. update turns key presses and holds into
 * new values, and afterwards refreshes the text or checkboxes from what was stored. The scroll
 * type row also governs the format and upper limit of the scroll speed row.
 */
#include "GameplayChangersSubstate.h"

#include "ClientPrefs.h"
#include "Controls.h"
#include "Paths.h"
#include "options/OptionRules.h"


#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

#include <cmath>

namespace {

void playSound(const char* name) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound(name));
}

// A value that is not a bool, such as the null of a missing setting, reads as off.
bool isTrue(const Dynamic& v) { return v.isBool() && v.asBool(); }

// A row's value as a number; anything else counts as its default.
double numberOf(const GameplayOption& o) { return optionrules::numberOr(o.getValue(), o.defaultValue); }

double clampToBounds(const GameplayOption& o, double v) {
    return optionrules::clampToBounds(v, o.minValue, o.maxValue);
}

bool isConstant(const Dynamic& scrollType) { return scrollType.isString() && scrollType.asString() == "constant"; }

// The scroll speed row's pattern and upper bound for a scroll type: "%v" up
// to 6 for "constant", "%vX" up to 3 otherwise (a speed above 3 then drops to
// 3 when `clamp` is set).
void fitSpeedToType(GameplayOption& speed, bool constant, bool clamp) {
    speed.displayFormat = constant ? "%v" : "%vX";
    speed.maxValue = constant ? 6 : 3;
    // Only the narrower range can make a stored speed invalid: 4.5 under "constant" becomes 3 on
    // the change to "multiplicative", while the change the other way leaves the value alone.
    if (clamp && !constant && numberOf(speed) > 3) speed.setValue(3.0);
}

}  // namespace

// ---- GameplayOption ----------------------------------------------------------

GameplayOption::GameplayOption(const std::string& name, const std::string& variable, const std::string& type,
                               const Dynamic& defaultValue, const Array<std::string>& options)
    : OptionRow(name, variable, type, defaultValue, options) {
    // Must come before the value is stored below, or the NO_DEFAULT marker itself would end up in
    // the settings. `this->` is needed because the parameter of the same name hides the member.
    if (this->defaultValue.isString() && this->defaultValue.asString() == NO_DEFAULT)
        this->defaultValue = optionrules::defaultFor(type, options, this->defaultValue);
    // Seeds a setting that has no value yet; one that is already in the map is kept.
    if (getValue().isNull()) setValue(this->defaultValue);
    setUpKind();
}

// Null stands for both cases, no settings map at all and a map without this key.
Dynamic GameplayOption::getValue() const {
    if (!ClientPrefs::gameplaySettings) return Dynamic();
    const Dynamic* v = ClientPrefs::gameplaySettings->find(variable);
    return v ? *v : Dynamic();
}

void GameplayOption::setValue(const Dynamic& value) {
    // The map is made on the first write, so a row can be built before any settings exist.
    if (!ClientPrefs::gameplaySettings) ClientPrefs::gameplaySettings = newMap<std::string, Dynamic>();
    ClientPrefs::gameplaySettings->set(variable, value);
}

void GameplayOption::setChild(const Dynamic& obj) { child = obj.asRef<Alphabet>(); }

REFLECT_CLASS(GameplayOption, Object, "GameplayOption") {
    GameplayOption::registerMembers(c, [](ClassBuilder<GameplayOption>&) {});
    c.ctor<std::string, std::string, std::string, Dynamic, Array<std::string>>(
        {"bool", GameplayOption::NO_DEFAULT, nullptr});
}

// ---- GameplayChangersSubstate -------------------------------------------------

GameplayChangersSubstate::GameplayChangersSubstate() {
    // Added first, so it is drawn behind the rows; at 0.6 the screen below still shows through.
    auto bg = make<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor(0xFF000000));
    bg->set_alpha(0.6);
    add(bg);

    grpOptions = make<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    grpTexts = make<FlxTypedGroup<AttachedText>>();
    add(grpTexts);
    checkboxGroup = make<FlxTypedGroup<CheckboxThingie>>();
    add(checkboxGroup);

    // The rows must exist before the loop, which makes the labels in the same order and uses the
    // index as ID.
    getOptions();

    for (int i = 0; i < optionsArray->length(); ++i) {
        const Ref<GameplayOption>& row = optionsArray->at(i);
        auto label = make<Alphabet>(200, 360, row->name, true);
        label->isMenuItem = true;
        label->set_scaleX(0.8);
        label->set_scaleY(0.8);
        label->targetY = i;
        grpOptions->add(label);

        if (row->get_type() == "bool") {
            // Checkbox rows are shifted right by 110, start position included, to leave room for
            // the box placed 105 left of the label.
            label->set_x(label->x + 110);
            label->startPosition->x += 110;
            label->snapToPosition();
            auto box = make<CheckboxThingie>(label->x - 105, label->y, isTrue(row->getValue()));
            box->sprTracker = label;
            box->offsetX -= 32;
            box->offsetY = -120;
            box->ID = i;
            checkboxGroup->add(box);
        } else {
            label->snapToPosition();
            auto value = make<AttachedText>(row->getValue().toString(), label->get_width(), -72, true, 0.8);
            value->sprTracker = label;
            value->copyAlpha = true;
            value->ID = i;
            grpTexts->add(value);
            // Passed on as an Alphabet reference because that is the type setChild asks the
            // Dynamic for.
            row->setChild(Dynamic(Ref<Alphabet>(value)));
        }
        updateTextFrom(row);
    }

    // A change of 0 moves nothing but sets the positions, opacities, curOption and holdValue for
    // the first row; it plays the scroll sound too, so opening the screen is heard.
    changeSelection();
    reloadCheckboxes();
}

// Appends to optionsArray without clearing it, so it belongs before the labels are made and is
// meant to run once per screen. The order of the calls is the order on screen.
void GameplayChangersSubstate::getOptions() {
    auto add = [this](const std::string& name, const std::string& variable, const std::string& type, const Dynamic& def,
                      const Array<std::string>& choices = nullptr) {
        auto row = make<GameplayOption>(name, variable, type, def, choices);
        optionsArray->push(row);
        return row;
    };
    // Made before the speed row, whose limit depends on this value. Its name, like "Scroll Speed",
    // is also a key: update and scrollTypeChanged find the rows by these strings.
    auto scrollType = add("Scroll Type", "scrolltype", "string", "multiplicative",
                          newArray<std::string>({"multiplicative", "constant"}));

    auto speed = add("Scroll Speed", "scrollspeed", "float", 1.0);
    // For number rows scrollSpeed is the change per second while a key is held, and changeValue
    // the step of a single press. Here a hold crosses 0.5 to 3 in about 1.7 s once it starts to
    // repeat.
    speed->scrollSpeed = 1.5;
    speed->minValue = 0.5;
    speed->changeValue = 0.1;
    // Sets the upper limit without clamping, so building the list does not alter a stored speed.
    fitSpeedToType(*speed, isConstant(scrollType->getValue()), false);

    auto gain = add("Health Gain Multiplier", "healthgain", "float", 1.0);
    gain->scrollSpeed = 2.5;
    gain->minValue = 0;
    gain->maxValue = 5;
    gain->changeValue = 0.1;
    gain->displayFormat = "%vX";

    auto loss = add("Health Loss Multiplier", "healthloss", "float", 1.0);
    loss->scrollSpeed = 2.5;
    loss->minValue = 0.5;
    loss->maxValue = 5;
    loss->changeValue = 0.1;
    loss->displayFormat = "%vX";

    add("Instakill on Miss", "instakill", "bool", false);
    add("Practice Mode", "practice", "bool", false);
    add("Botplay", "botplay", "bool", false);
}

// Returns the first row with exactly this name, or null; callers have to test the result.
Ref<GameplayOption> GameplayChangersSubstate::getOptionByName(const std::string& name) {
    for (const auto& row : optionsArray->items)
        if (row && row->name == name) return row;
    return nullptr;
}

void GameplayChangersSubstate::updateTextFrom(const Ref<GameplayOption>& option) {
    if (!option) return;
    option->set_text(optionrules::valueText(option->displayFormat, option->getValue(), option->defaultValue,
                                            option->get_type() == "percent", option->decimals));
}

void GameplayChangersSubstate::changeSelection(int change) {
    int count = optionsArray->length();
    curSelected += change;
    // Passing an end lands on the opposite end, whatever the size of the step: with 7 rows, -1
    // from row 0 gives row 6, and +3 from row 5 gives row 0.
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;

    int k = 0;
    // Counts along with the group, relying on the labels being in row order. targetY becomes the
    // distance from the selected row: with row 2 selected, rows 0 to 3 get -2, -1, 0 and 1.
    grpOptions->forEachT([&](const Ref<Alphabet>& label) {
        label->targetY = k - curSelected;
        label->set_alpha(label->targetY == 0 ? 1 : 0.6);
        ++k;
    });
    // Value texts exist only for rows that are not checkboxes, so they are matched by ID and not
    // by their place in the group.
    grpTexts->forEachT([&](const Ref<AttachedText>& text) { text->set_alpha(text->ID == curSelected ? 1 : 0.6); });

    // An empty list leaves this null, and update then skips the editing part.
    curOption = curSelected >= 0 && curSelected < count ? optionsArray->at(curSelected) : nullptr;
    // A hold that goes on across the move carries on from the new row's own
    // value, never from the last row's.
    holdValue = curOption ? numberOf(*curOption) : 0;
    playSound("scrollMenu");
}

// Ends a hold. The sound is played only when the hold lasted long enough to repeat; a short press
// already made its own.
void GameplayChangersSubstate::clearHold() {
    if (holdTime > 0.5) playSound("scrollMenu");
    holdTime = 0;
}

void GameplayChangersSubstate::reloadCheckboxes() {
    checkboxGroup->forEachT([this](const Ref<CheckboxThingie>& box) {
        if (box->ID >= 0 && box->ID < optionsArray->length())
            box->set_daValue(isTrue(optionsArray->at(box->ID)->getValue()));
    });
}

// Clamps, then rounds, so a step past the limit stays on it: 0.5 less 0.1 is stored as 0.5 when
// the minimum is 0.5. Rounding also keeps repeated steps of 0.1 from gathering floating-point
// error.
void GameplayChangersSubstate::storeNumber(const Ref<GameplayOption>& option, double value) {
    option->setValue(optionrules::rounded(option->get_type(), clampToBounds(*option, value), option->decimals));
}

void GameplayChangersSubstate::scrollTypeChanged(const Ref<GameplayOption>& scrollType) {
    Ref<GameplayOption> speed = getOptionByName("Scroll Speed");
    if (!speed) return;
    // Reads the type from the settings, so the new choice must be stored before this is called.
    // The text is refreshed afterwards because both the pattern and the value may have changed.
    fitSpeedToType(*speed, isConstant(scrollType->getValue()), true);
    updateTextFrom(speed);
}

void GameplayChangersSubstate::update(double elapsed) {
    Ref<Controls> controls = get_controls();
    if (controls) {
        if (controls->get_UI_UP_P()) changeSelection(-1);
        if (controls->get_UI_DOWN_P()) changeSelection(1);

        if (controls->get_BACK()) {
            close();
            ClientPrefs::saveSettings();
            playSound("cancelMenu");
        }

        // nextAccept falls by one each frame; until it reaches 0, ACCEPT, left, right and RESET
        // are ignored, while moving and BACK still work.
        if (nextAccept <= 0 && curOption) {
            const Ref<GameplayOption> row = curOption;
            const std::string type = row->get_type();
            bool left = controls->get_UI_LEFT(), right = controls->get_UI_RIGHT();
            if (type == "bool") {
                if (controls->get_ACCEPT()) {
                    playSound("scrollMenu");
                    row->setValue(!isTrue(row->getValue()));
                    row->change();
                    reloadCheckboxes();
                }
            } else if (left || right) {
                bool pressed = controls->get_UI_LEFT_P() || controls->get_UI_RIGHT_P();
                if (pressed) {
                    if (type == "string") {
                        int count = row->options ? row->options->length() : 0;
                        if (count > 0) {
                            // Steps through the choices and wraps at both ends: with two choices,
                            // left from index 0 gives index 1.
                            row->curOption += controls->get_UI_LEFT_P() ? -1 : 1;
                            if (row->curOption < 0) row->curOption = count - 1;
                            if (row->curOption >= count) row->curOption = 0;
                            row->setValue(row->options->at(row->curOption));
                        }
                        if (row->name == "Scroll Type") scrollTypeChanged(row);
                    } else {
                        double step = row->changeValue.isNumber() ? row->changeValue.asFloat() : 1;
                        storeNumber(row, numberOf(*row) + (left ? -step : step));
                        // Read back after clamping and rounding, so a hold that follows starts
                        // from the value shown and not from the raw sum.
                        holdValue = numberOf(*row);
                    }
                    updateTextFrom(row);
                    row->change();
                    playSound("scrollMenu");
                } else if (type != "string" && holdTime > 0.5) {
                    // The hold gathers in holdValue, not in the stored number, because one frame's
                    // share can be smaller than the rounding: 1.5 per second at 60 frames is
                    // 0.025, which rounding to one decimal would lose each time. Clamping it here
                    // means that reversing at a limit takes effect without first working off an
                    // excess.
                    holdValue = clampToBounds(*row, holdValue + row->scrollSpeed * elapsed * (left ? -1 : 1));
                    storeNumber(row, holdValue);
                    updateTextFrom(row);
                    row->change();
                }
                // Added after the test above, so a press gives one step and repeats only after
                // more than 0.5 s. Text choices never gather hold time and move once per press.
                if (type != "string") holdTime += elapsed;
            } else if (controls->get_UI_LEFT_R() || controls->get_UI_RIGHT_R()) {
                clearHold();
            }

            if (controls->get_RESET()) {
                // Puts back every row, not just the selected one.
                for (const auto& o : optionsArray->items) {
                    o->setValue(o->defaultValue);
                    if (o->get_type() != "bool") {
                        if (o->get_type() == "string") {
                            // The index has to follow the restored value, or the next left or
                            // right would step from the old choice.
                            o->curOption = optionrules::choiceIndex(o->options, o->getValue());
                        }
                        updateTextFrom(o);
                    }
                    if (o->name == "Scroll Speed") {
                        // Passes false because the scroll type's default is "multiplicative": the
                        // speed row returns to "%vX" with a limit of 3.
                        fitSpeedToType(*o, false, true);
                        updateTextFrom(o);
                    }
                    o->change();
                }
                playSound("cancelMenu");
                // Row texts were refreshed inside the loop; the checkboxes are brought up to date
                // together once all values are back.
                reloadCheckboxes();
            }
        }
    }
    if (nextAccept > 0) nextAccept -= 1;
    MusicBeatSubstate::update(elapsed);
}

REFLECT_CLASS(GameplayChangersSubstate, MusicBeatSubstate, "GameplayChangersSubstate") {
    c.field("curOption", &GameplayChangersSubstate::curOption);
    c.field("curSelected", &GameplayChangersSubstate::curSelected);
    c.field("optionsArray", &GameplayChangersSubstate::optionsArray);
    c.field("grpOptions", &GameplayChangersSubstate::grpOptions);
    c.field("checkboxGroup", &GameplayChangersSubstate::checkboxGroup);
    c.field("grpTexts", &GameplayChangersSubstate::grpTexts);
    c.field("nextAccept", &GameplayChangersSubstate::nextAccept);
    c.field("holdTime", &GameplayChangersSubstate::holdTime);
    c.field("holdValue", &GameplayChangersSubstate::holdValue);
    c.method("update", &GameplayChangersSubstate::update);
    // The default step of 0, which refreshes the list without moving, is repeated for callers that
    // come through reflection.
    c.method("changeSelection", &GameplayChangersSubstate::changeSelection, {0});
    c.method("clearHold", &GameplayChangersSubstate::clearHold);
    c.method("getOptionByName", &GameplayChangersSubstate::getOptionByName);
    c.method("getOptions", &GameplayChangersSubstate::getOptions);
    c.method("reloadCheckboxes", &GameplayChangersSubstate::reloadCheckboxes);
    c.method("updateTextFrom", &GameplayChangersSubstate::updateTextFrom);
}
