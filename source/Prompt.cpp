/*
 * Shows a question with two buttons and runs the callback that belongs to the one pressed. The
 * constructor stores the callbacks and builds the buttons; create then either accepts at once or
 * draws the panels and places everything. The rounded panels are made by clearing each corner
 * square of a filled bitmap and drawing it again in strips.
 */
#include "Prompt.h"

#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"

#include <cmath>

REFLECT_CLASS(Prompt, MusicBeatSubstate, "Prompt") {
    c.field("selected", &Prompt::selected);
    c.field("okc", &Prompt::okc);
    c.field("cancelc", &Prompt::cancelc);
    c.field("buttons", &Prompt::buttons);
    c.field("theText", &Prompt::theText);
    c.field("goAnyway", &Prompt::goAnyway);
    c.field("UI_box", &Prompt::UI_box);
    c.field("panel", &Prompt::panel);
    c.field("panelbg", &Prompt::panelbg);
    c.field("buttonAccept", &Prompt::buttonAccept);
    c.field("buttonNo", &Prompt::buttonNo);
    c.field("cornerSize", &Prompt::cornerSize);
    c.method("makeSelectorGraphic", &Prompt::makeSelectorGraphic);
    c.method("drawCircleCornerOnSelector", &Prompt::drawCircleCornerOnSelector);
    c.ctor<std::string, Dynamic, std::function<void()>, std::function<void()>, bool, std::string, std::string>(
        {"", 0, nullptr, nullptr, false, "OK", "CANCEL"});
}

Prompt::Prompt(const std::string& promptText, const Dynamic& defaultSelected, std::function<void()> okCallback,
               std::function<void()> cancelCallback, bool acceptOnDefault, const std::string& option1,
               const std::string& option2)
    : selected(defaultSelected.isNull() ? 0 : defaultSelected.asInt()),
      okc(std::move(okCallback)),
      cancelc(std::move(cancelCallback)),
      theText(promptText),
      goAnyway(acceptOnDefault) {
    buttons = make<FlxSprite>(473.3, 450);
    // Raw pointer: the buttons live in this overlay and are torn down with it.
    buttonAccept = make<FlxButton>(473.3, 450, option1, [this] {
        // Holds the overlay for the whole click, since the callback may drop the last other
        // reference and close still has to run on it.
        Ref<Prompt> keep(this);
        if (okc) {
            // Calls a copy, so a callback that replaces or clears okc doesn't destroy the function
            // that is running.
            auto cb = okc;
            cb();
        }
        close();
    });
    buttonNo = make<FlxButton>(633.3, 450, option2, [this] {
        Ref<Prompt> keep(this);
        if (cancelc) {
            auto cb = cancelc;
            cb();
        }
        close();
    });
}

void Prompt::create() {
    MusicBeatSubstate::create();
    // The buttons already exist here but have not been added, and the panels are still null, so
    // this path leaves nothing on screen.
    if (goAnyway) {
        if (okc) {
            auto cb = okc;
            cb();
        }
        close();
        return;
    }
    panel = make<FlxSprite>(0, 0);
    panelbg = make<FlxSprite>(0, 0);
    // Both panels are centred, so the extra 4 pixels of the black one show as a 2 pixel border on
    // every side. It has to be added first to lie behind the grey one.
    makeSelectorGraphic(panel, 300, 150, FlxColor(0xFF999999u));
    makeSelectorGraphic(panelbg, 304, 154, FlxColor(0xFF000000u));
    for (auto* p : {&panel, &panelbg}) {
        (*p)->scrollFactor->set(0, 0);
        (*p)->screenCenter(FlxAxes::XY);
    }
    add(panelbg);
    add(panel);
    add(buttonAccept);
    add(buttonNo);
    auto message = make<FlxText>(buttonNo->width * 2, panel->y, 300, theText, 16);
    message->set_alignment("center");
    add(message);
    message->screenCenter(FlxAxes::XY);
    buttonAccept->screenCenter(FlxAxes::XY);
    buttonNo->screenCenter(FlxAxes::XY);
    // Both buttons start centred and move apart by two thirds of a button's width: 53.3 pixels
    // each way for a width of 80.
    buttonAccept->set_x(buttonAccept->x - buttonNo->width / 1.5);
    buttonNo->set_x(buttonNo->x + buttonNo->width / 1.5);
    // The tops of the buttons sit 30 pixels above the panel's lower edge, 120 below its top for
    // the height of 150.
    buttonAccept->set_y(panel->y + panel->height - 30);
    buttonNo->set_y(panel->y + panel->height - 30);
    message->scrollFactor->set(0, 0);
}

void Prompt::makeSelectorGraphic(const Ref<FlxSprite>& sprite, int w, int h, FlxColor color) {
    if (!sprite) return;
    // Its own bitmap: the corners are cut into it.
    sprite->makeGraphic(w, h, color, true);
    auto* bmp = sprite->graphic && sprite->graphic->bitmap ? sprite->graphic->bitmap.get() : nullptr;
    if (!bmp) return;
    bmp->fillRect(0, 190, static_cast<int>(sprite->width), 5, 0);
    const int cs = cornerSize;
    const struct {
        int x, y;
        bool right, bottom;
    } corners[] = {
        {0, 0, false, false}, {w - cs, 0, true, false}, {0, h - cs, false, true}, {w - cs, h - cs, true, true}};
    for (const auto& c : corners) {
        // The square is made transparent first, because the strips drawn next only add colour and
        // could not round off a filled corner.
        bmp->fillRect(c.x, c.y, cs, cs, 0);
        drawCircleCornerOnSelector(sprite, c.right, c.bottom, color);
    }
}

void Prompt::drawCircleCornerOnSelector(const Ref<FlxSprite>& sprite, bool right, bool bottom, FlxColor color) {
    if (!sprite || !sprite->graphic || !sprite->graphic->bitmap) return;
    auto& bmp = *sprite->graphic->bitmap;
    double w = sprite->width, h = sprite->height;
    // On the right side all strips start at the inner edge of the corner square and differ only in
    // width; on the left their x moves inward instead.
    double X = w - cornerSize;
    double B = bottom ? h - 3 : 0;
    // Each row is a strip's left x, its distance from the edge, its width and its height. The
    // numbers fit a corner of 10 pixels and don't follow cornerSize.
    const struct {
        int x, d, w, h;
    } rects[] = {{1, 8, 10, 3}, {2, 6, 9, 2}, {3, 5, 8, 1}, {4, 4, 7, 1}, {5, 3, 6, 1}, {6, 2, 5, 1}, {8, 1, 3, 1}};
    for (size_t i = 0; i < std::size(rects); ++i) {
        // The first strips are taller than one row, so at the bottom the base moves down twice to
        // keep them joined. With a height of 150 they start at 139, 142, 144, 145, 146, 147 and
        // 148, leaving the last row clear.
        if (bottom && (i == 1 || i == 2)) B += 1;
        const auto& r = rects[i];
        int x = right ? static_cast<int>(X) : r.x;
        int y = static_cast<int>(std::trunc(std::abs(B - r.d)));
        bmp.fillRect(x, y, r.w, r.h, color.value);
    }
}
