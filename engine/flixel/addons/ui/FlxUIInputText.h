#pragma once
// A one-line text field ("flixel.addons.ui.FlxUIInputText").
//
// Focus: a left click inside gives it the keyboard focus (unless another
// widget holds the UI focus) and puts the caret at the click; dragging selects.
// A click outside, hiding the field, focusing another field or a state switch
// takes the focus away. Only one field has the focus at a time; `hasFocus`
// reads and sets it.
//
// Editing while focused, from the keystrokes of the tick
// (flixel/input/keyboard/TextInput.h):
// typed characters go in at the caret (replacing the selection); Backspace and
// Delete remove the selection or one character; Left, Right, Home and End move
// the caret (with Shift they extend the selection); Ctrl+A selects all,
// Ctrl+C copies the selection, Ctrl+X cuts it, Ctrl+V pastes the clipboard's
// text without its line breaks and control characters. `maxLength` (0: none)
// caps the length. Enter edits nothing; it only runs the C++ hook onEnter.
//
// Every edit that changes the text sends "change_input_text" (sender the
// field, data the text, `params`) while broadcastToFlxUI: one per typed
// character, one per deletion, cut or paste. Setting `text`, `caretIndex` or
// `hasFocus` from code sends nothing. `caretIndex` counts characters (code
// points), 0 to the length.
//
// Drawing: a background with a border, the selection, the text (scrolled so
// the caret stays in view, clipped to the field) and a blinking caret.
#include "flixel/text/FlxText.h"

#include <functional>
#include <vector>

class FlxUIInputText : public FlxText {
    REFLECT_CLASS_DECL(FlxUIInputText)
public:
    static const std::string CHANGE_EVENT;

    FlxUIInputText(double x = 0, double y = 0, double width = 150, const std::string& text = "", int size = 8,
                   FlxColor textColor = FlxColor::BLACK, FlxColor backgroundColor = FlxColor::WHITE,
                   bool embeddedFont = true);
    ~FlxUIInputText() override;

    std::string name;
    Array<Dynamic> params;
    bool broadcastToFlxUI = true;
    bool hasFocus = false;
    int caretIndex = 0;
    int maxLength = 0;
    FlxColor backgroundColor = FlxColor::WHITE;
    FlxColor fieldBorderColor = FlxColor::BLACK;
    int fieldBorderThickness = 1;
    FlxColor caretColor = FlxColor::BLACK;

    // C++ hooks: Enter while focused, the focus going away, any edit.
    std::function<void()> onEnter;
    std::function<void()> onFocusLost;
    std::function<void()> onEdited;

    void set_hasFocus(bool v);
    void set_caretIndex(int i);
    // The selected range [start, end) (empty when equal).
    int get_selectionStart();
    int get_selectionEnd();
    void setSelection(int start, int end);

    void update(double elapsed) override;
    void draw() override;
    void drawOn(FlxCamera& camera) override;
    void destroy() override;

    // The field that has the focus, or null.
    static FlxUIInputText* focused();

private:
    void syncText();
    void measure();
    void commitEdit();
    void insertText(const std::u32string& s);
    bool deleteSelection();
    void moveCaret(int to, bool extend);
    void handleMouse();
    void handleKeys();
    int indexAtMouse();
    double caretX(int index) const;
    void updateScroll();
    void prepareVisuals();

    std::u32string chars_;
    std::string synced_;
    std::vector<double> advances_;  // x of each caret place, 0..length
    std::string measuredKey_;
    int anchor_ = 0;
    bool dragging_ = false;
    double scroll_ = 0;
    double blink_ = 0;
    Ref<FlxSprite> back_;
    Ref<FlxSprite> selection_;
    Ref<FlxSprite> caret_;
    Ref<FlxText> display_;
    std::string backKey_;

    static FlxUIInputText* focused_;
};
