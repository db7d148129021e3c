#pragma once
// A sprite showing text rendered with FreeType into its own bitmap.
//
// Box: fieldWidth 0 sizes the box to the text (no wrapping); a fieldWidth > 0
// fixes the width, wraps words inside it (when wordWrap) and aligns lines in
// it (a centred or right-aligned line is placed without its leading tabs,
// whose stops count from the left edge). A 2 px gutter surrounds the text on every side, so width = fieldWidth
// (or the widest line + 4) and height = lines x line height + 4 (layout rules
// in FontCache.h). Every setter that changes the look lays the text out again
// at once (width, height and the graphic's size are current right after it);
// the pixels are rendered once, on the next draw or pixel read, however many
// setters ran before. A new box size re-makes the graphic, which resets
// width, height and origin to the box, as loading any graphic does.
//
// `color` is the text colour (its alpha is ignored) and is not a tint: the
// sprite draws untinted. Borders (FlxTextBorderStyle) use borderColor, alpha
// included; borderQuality sets how many rings of copies an outline uses
// (borderSize x quality, at least 1). `font` reads back what it was set to; a
// font that cannot be opened draws with the default font (one trace line).
#include "flixel/FlxSprite.h"
#include "flixel/text/FlxTextBorderStyle.h"
#include "flixel/text/FontCache.h"

#include <string>

class FlxText : public FlxSprite {
    REFLECT_CLASS_DECL(FlxText)
public:
    FlxText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "", int size = 8,
            bool embeddedFont = true);

    std::string text;
    int size = 8;
    double fieldWidth = 0;
    std::string font;
    bool bold = false;
    bool italic = false;
    bool wordWrap = true;
    bool embedded = true;
    std::string alignment = "left";
    FlxTextBorderStyle borderStyle = FlxTextBorderStyle::NONE;
    FlxColor borderColor = FlxColor::TRANSPARENT;
    double borderSize = 1;
    double borderQuality = 1;

    void set_text(const std::string& v);
    void set_size(int v);
    void set_fieldWidth(double v);
    void set_font(const std::string& v);
    void set_bold(bool v);
    void set_italic(bool v);
    void set_wordWrap(bool v);
    void set_alignment(const std::string& v);
    void set_borderStyle(FlxTextBorderStyle v);
    void set_borderColor(FlxColor v);
    void set_borderSize(double v);
    void set_borderQuality(double v);
    void set_color(FlxColor c) override;
    bool get_autoSize() const { return fieldWidth <= 0; }
    void set_autoSize(bool v);

    // An empty font keeps the current one; an empty alignment keeps the current one.
    FlxText& setFormat(const std::string& font = "", int size = 8, FlxColor color = FlxColor::WHITE,
                       const std::string& alignment = "", FlxTextBorderStyle borderStyle = FlxTextBorderStyle::NONE,
                       FlxColor borderColor = FlxColor::TRANSPARENT, bool embeddedFont = true);
    FlxText& setBorderStyle(FlxTextBorderStyle style, FlxColor color = FlxColor::TRANSPARENT, double size = 1,
                            double quality = 1);

    // Width of the widest laid-out line and the height of all lines (no gutter).
    double textWidth() const { return textWidth_; }
    double textHeight() const { return textHeight_; }

    void draw() override;
    // Drawing straight onto one camera renders a pending change first too.
    void drawOn(FlxCamera& camera) override;
    // Up to date: renders a pending change first.
    Ref<openfl::BitmapData> get_pixels() const override;
    // Lays out and renders the text again now.
    void regenerate();
    // How many times the pixels were rendered.
    int renderCount() const { return renders_; }

private:
    // Lays the text out and sizes the box now; the pixels follow on the next
    // draw or pixel read.
    void relayout();
    void renderPending();
    bool ownsGraphic() const;

    fonts::Style style_;
    fonts::Layout layout_;
    bool pending_ = false;
    int renders_ = 0;
    double textWidth_ = 0;
    double textHeight_ = 0;
    bool building_ = true;
};
