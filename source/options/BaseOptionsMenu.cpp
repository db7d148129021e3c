/*
 * Runs a scrolling list of options in which bool rows show a checkbox and the others a text value.
 * Rows are collected with addOption, then buildMenu creates the sprites once, so the rows have to
 * be there before it is called. After that update reads the controls every frame, moves the
 * selection through changeSelection and edits the selected row through stepValue or the checkbox
 * branch. Each edit follows the same path: store the value in the row, refresh what is shown, then
 * call the row's change. Sprites find their row by ID, which is its index in optionsArray.
 */
#include "options/BaseOptionsMenu.h"

#include "Character.h"
#include "ClientPrefs.h"
#include "Controls.h"
#include "Discord.h"
#include "Paths.h"
#include "options/OptionsLook.h"
#include "options/OptionRules.h"

#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"

namespace {

// A value that is not a bool, null included, counts as false instead of being converted.
bool isTrue(const Dynamic& v) { return v.isBool() && v.asBool(); }

}  // namespace

BaseOptionsMenu::BaseOptionsMenu() = default;

void BaseOptionsMenu::addOption(const Ref<Option>& option) {
    if (!optionsArray || optionsArray->empty()) optionsArray = newArray<Ref<Option>>();
    optionsArray->push(option);
}

void BaseOptionsMenu::buildMenu() {
    if (!optionsArray) optionsArray = newArray<Ref<Option>>();
    if (title.isNull()) title = "Options";
    if (rpcTitle.isNull()) rpcTitle = "Options Menu";

    DiscordClient::changePresence(rpcTitle.toString());

    // The order of the add calls is the drawing order. The background comes first, and
    // reloadBoyfriend relies on that when it inserts at index 1.
    add(optionslook::background());

    grpOptions = make<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    grpTexts = make<FlxTypedGroup<AttachedText>>();
    add(grpTexts);
    checkboxGroup = make<FlxTypedGroup<CheckboxThingie>>();
    add(checkboxGroup);

    descBox = make<FlxSprite>();
    // One black pixel, which changeSelection stretches to fit behind the description.
    descBox->makeGraphic(1, 1, FlxColor(0xFF000000));
    descBox->set_alpha(0.6);
    add(descBox);

    auto heading = make<Alphabet>(75, 40, title.toString(), true);
    heading->set_scaleX(0.6);
    heading->set_scaleY(0.6);
    heading->set_alpha(0.4);
    add(heading);

    descText = make<FlxText>(50, 600, 1180, "", 32);
    descText->setFormat(Paths::font("grumb.ttf"), 32, FlxColor(0xFFFFFFFF), "center", FlxTextBorderStyle::OUTLINE,
                        FlxColor(0xFF000000));
    descText->scrollFactor->set(0, 0);
    descText->set_borderSize(2.4);
    add(descText);

    for (int i = 0; i < optionsArray->length(); ++i) {
        const Ref<Option>& row = optionsArray->at(i);
        auto label = make<Alphabet>(290, 260, row->name, false);
        label->isMenuItem = true;
        label->targetY = i;
        grpOptions->add(label);

        if (row->get_type() == "bool") {
            auto box = make<CheckboxThingie>(label->x - 105, label->y, isTrue(row->getValue()));
            box->sprTracker = label;
            // The groups hold only some of the rows, so a position in the group is not a row
            // index. With rows bool, int, bool the boxes get IDs 0 and 2 and the value text gets
            // ID 1.
            box->ID = i;
            checkboxGroup->add(box);
        } else {
            // Rows without a checkbox sit 80 pixels further left. The start position moves by the
            // same amount, so that it stays in step with x.
            label->set_x(label->x - 80);
            label->startPosition->x -= 80;
            auto value = make<AttachedText>(row->getValue().toString(), label->get_width() + 80);
            value->sprTracker = label;
            value->copyAlpha = true;
            value->ID = i;
            grpTexts->add(value);
            row->setChild(value);
        }
        // Built only if some row wants the character, and only once. It stays hidden until
        // changeSelection lands on such a row.
        if (row->showBoyfriend && !boyfriend) reloadBoyfriend();
        updateTextFrom(row);
    }

    // A change of 0 keeps the row but sets the transparencies, positions and description for the
    // first time, and it also plays the scroll sound.
    changeSelection();
    reloadCheckboxes();
}

void BaseOptionsMenu::changeSelection(int change) {
    int count = optionsArray ? optionsArray->length() : 0;
    curSelected += change;
    // Stepping past an end lands on the opposite end, whatever the size of the step: with five
    // rows, -1 from row 0 gives row 4, and +3 from row 4 gives row 0.
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;
    Ref<Option> row = count > 0 ? optionsArray->at(curSelected) : nullptr;

    // A hold belongs to the row it started on.
    holdTime = 0;
    holdValue = row ? optionrules::numberOr(row->getValue(), row->defaultValue) : 0;

    if (descText) {
        descText->set_text(row ? row->description : std::string());
        // Centred anew for each text, because the height changes with the number of lines, and
        // then moved 270 down. The box below is measured from the text, so it has to be adjusted
        // after this.
        descText->screenCenter(FlxAxes::Y);
        descText->set_y(descText->y + 270);
    }

    int k = 0;
    if (grpOptions)
        grpOptions->forEachT([&](const Ref<Alphabet>& label) {
            // Labels were added one per row in order, so the counter equals the row index. With
            // row 2 selected, row 0 gets -2 and row 3 gets 1.
            label->targetY = k - curSelected;
            label->set_alpha(label->targetY == 0 ? 1 : 0.6);
            ++k;
        });
    if (grpTexts)
        grpTexts->forEachT([&](const Ref<AttachedText>& text) { text->set_alpha(text->ID == curSelected ? 1 : 0.6); });

    if (descBox && descText) {
        descBox->setPosition(descText->x - 10, descText->y - 10);
        descBox->setGraphicSize(static_cast<int>(descText->get_width() + 20),
                                static_cast<int>(descText->get_height() + 25));
        descBox->updateHitbox();
    }

    if (boyfriend) boyfriend->set_visible(row && row->showBoyfriend);
    curOption = row;
    optionslook::playSound("scrollMenu");
}

void BaseOptionsMenu::updateTextFrom(const Ref<Option>& option) {
    if (!option) return;
    bool percent = option->get_type() == "percent";
    option->set_text(optionrules::valueText(option->displayFormat, option->getValue(), option->defaultValue, percent,
                                            option->decimals));
}

void BaseOptionsMenu::clearHold() {
    // The sound marks the end of a continuous scroll. A short tap has already made its sound in
    // stepValue and stays quiet here.
    if (holdTime > 0.5) optionslook::playSound("scrollMenu");
    holdTime = 0;
}

void BaseOptionsMenu::reloadCheckboxes() {
    if (!checkboxGroup) return;
    checkboxGroup->forEachT([this](const Ref<CheckboxThingie>& box) {
        // The group is created after optionsArray in buildMenu, so the check above covers both.
        // The range test skips a box whose row no longer exists.
        if (box->ID >= 0 && box->ID < optionsArray->length())
            box->set_daValue(isTrue(optionsArray->at(box->ID)->getValue()));
    });
}

// Also replaces an existing character, whose visibility is carried over to the new one. The old
// one leaves the display list before it is destroyed, so the list does not keep a dead entry.
// Index 1 puts the new one just above the background and behind the rows.
void BaseOptionsMenu::reloadBoyfriend() {
    bool wasVisible = false;
    if (boyfriend) {
        wasVisible = boyfriend->visible;
        boyfriend->kill();
        remove(boyfriend, true);
        boyfriend->destroy();
    }
    boyfriend = make<Character>(840, 170, "bf", true);
    boyfriend->setGraphicSize(static_cast<int>(boyfriend->get_width() * 0.75));
    boyfriend->updateHitbox();
    boyfriend->dance();
    insert(1, boyfriend);
    boyfriend->set_visible(wasVisible);
}

// A fresh press moves by one step, or one choice for strings; a held key scrolls by time instead.
// update calls this only for rows that are not bool.
void BaseOptionsMenu::stepValue(const Ref<Option>& row, bool left, bool pressed, double elapsed) {
    const std::string type = row->get_type();
    bool number = type == "int" || type == "float" || type == "percent";
    if (pressed) {
        if (type == "string") {
            int count = row->options ? row->options->length() : 0;
            if (count > 0) {
                Ref<Controls> controls = get_controls();
                int at = row->curOption + (controls && controls->get_UI_LEFT_P() ? -1 : 1);
                if (at < 0) at = count - 1;
                if (at >= count) at = 0;
                row->curOption = at;
                row->setValue(row->options->at(at));
            }
        } else if (number) {
            double step = optionrules::numberOr(row->changeValue, 1);
            holdValue = optionrules::numberOr(row->getValue(), row->defaultValue) + (left ? -step : step);
            holdValue = optionrules::clampToBounds(holdValue, row->minValue, row->maxValue);
            Dynamic stored = optionrules::rounded(type, holdValue, row->decimals);
            // Takes over the value as stored, so that a hold that follows starts from what the row
            // shows.
            holdValue = stored.asFloat();
            row->setValue(stored);
        }
        updateTextFrom(row);
        row->change();
        optionslook::playSound("scrollMenu");
    } else if (type != "string") {
        // Collects the movement unrounded and rounds only what is stored. At a scroll speed of 10
        // and 0.01 seconds per frame an int row gains 0.1 per frame; if the rounded value were fed
        // back, it would never leave its number.
        holdValue += row->scrollSpeed * elapsed * (left ? -1 : 1);
        holdValue = optionrules::clampToBounds(holdValue, row->minValue, row->maxValue);
        if (number) row->setValue(optionrules::rounded(type, holdValue, row->decimals));
        updateTextFrom(row);
        row->change();
    }
}

void BaseOptionsMenu::resetAll() {
    for (const auto& row : optionsArray->items) {
        row->setValue(row->defaultValue);
        if (row->get_type() != "bool") {
            // Strings also keep an index into their choices, which must follow the restored value
            // or the next step would start from the old choice.
            if (row->get_type() == "string") row->curOption = optionrules::choiceIndex(row->options, row->getValue());
            updateTextFrom(row);
        }
        row->change();
    }
    optionslook::playSound("cancelMenu");
    reloadCheckboxes();
}

void BaseOptionsMenu::update(double elapsed) {
    if (Ref<Controls> controls = get_controls()) {
        if (controls->get_UI_UP_P()) changeSelection(-1);
        if (controls->get_UI_DOWN_P()) changeSelection(1);

        if (controls->get_BACK()) {
            close();
            optionslook::playSound("cancelMenu");
        }

        // Counts frames during which edits are ignored, while moving and leaving still work:
        // starting at 3, the first three updates take no edit.
        if (nextAccept <= 0 && curOption) {
            // Holds its own reference, so the row stays the same for the rest of the block even if
            // a change callback alters curOption.
            const Ref<Option> row = curOption;
            const std::string type = row->get_type();
            bool left = controls->get_UI_LEFT(), right = controls->get_UI_RIGHT();
            if (type == "bool") {
                if (controls->get_ACCEPT()) {
                    optionslook::playSound("scrollMenu");
                    row->setValue(!isTrue(row->getValue()));
                    row->change();
                    reloadCheckboxes();
                }
            } else if (left || right) {
                bool pressed = controls->get_UI_LEFT_P() || controls->get_UI_RIGHT_P();
                // The press steps at once, then nothing happens until the key has been held for
                // more than half a second. Time is not counted for strings, so they move only on a
                // fresh press.
                if (holdTime > 0.5 || pressed) stepValue(row, left, pressed, elapsed);
                if (type != "string") holdTime += elapsed;
            } else if (controls->get_UI_LEFT_R() || controls->get_UI_RIGHT_R()) {
                clearHold();
            }

            // Restores every row of the menu, not just the selected one.
            if (controls->get_RESET()) resetAll();
        }
    }

    if (boyfriend && boyfriend->animation && boyfriend->animation->get_finished()) boyfriend->dance();
    if (nextAccept > 0) nextAccept -= 1;
    MusicBeatSubstate::update(elapsed);
}

REFLECT_CLASS(BaseOptionsMenu, MusicBeatSubstate, "options.BaseOptionsMenu") {
    c.field("curOption", &BaseOptionsMenu::curOption);
    c.field("curSelected", &BaseOptionsMenu::curSelected);
    c.field("optionsArray", &BaseOptionsMenu::optionsArray);
    c.field("grpOptions", &BaseOptionsMenu::grpOptions);
    c.field("checkboxGroup", &BaseOptionsMenu::checkboxGroup);
    c.field("grpTexts", &BaseOptionsMenu::grpTexts);
    c.field("boyfriend", &BaseOptionsMenu::boyfriend);
    c.field("descBox", &BaseOptionsMenu::descBox);
    c.field("descText", &BaseOptionsMenu::descText);
    c.field("title", &BaseOptionsMenu::title);
    c.field("rpcTitle", &BaseOptionsMenu::rpcTitle);
    c.field("nextAccept", &BaseOptionsMenu::nextAccept);
    c.field("holdTime", &BaseOptionsMenu::holdTime);
    c.field("holdValue", &BaseOptionsMenu::holdValue);
    c.method("addOption", &BaseOptionsMenu::addOption);
    // The 0 lets reflection callers leave out the argument, which refreshes the current row
    // without moving.
    c.method("changeSelection", &BaseOptionsMenu::changeSelection, {0});
    c.method("updateTextFrom", &BaseOptionsMenu::updateTextFrom);
    c.method("clearHold", &BaseOptionsMenu::clearHold);
    c.method("reloadCheckboxes", &BaseOptionsMenu::reloadCheckboxes);
    c.method("reloadBoyfriend", &BaseOptionsMenu::reloadBoyfriend);
    c.method("update", &BaseOptionsMenu::update);
}
