/*
 * Edits one line of text held as code points in chars_, with caretIndex and anchor_ marking the
 * two ends of the selection. Each update first takes over text set from code, then handles the
 * mouse, then the keys; edits change chars_ and go through commitEdit, which writes the text back
 * and tells listeners. Drawing lays out four helper sprites from that state: background,
 * selection, text and caret. One field at most is recorded in focused_, and set_hasFocus hands it
 * over.
 */
#include "flixel/addons/ui/FlxUIInputText.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/text/FontCache.h"
#include "lime/system/Clipboard.h"
#include "host/FrameHooks.h"
#include "flixel/input/keyboard/TextInput.h"

#include <algorithm>
#include <cmath>

const std::string FlxUIInputText::CHANGE_EVENT = "change_input_text";
// A bare pointer that does not keep the field alive, so both destroy and the destructor must clear
// it.
FlxUIInputText* FlxUIInputText::focused_ = nullptr;

REFLECT_CLASS(FlxUIInputText, FlxText, "flixel.addons.ui.FlxUIInputText") {
    c.staticGetter("CHANGE_EVENT", [] { return FlxUIInputText::CHANGE_EVENT; });
    c.field("name", &FlxUIInputText::name);
    c.field("params", &FlxUIInputText::params);
    c.field("broadcastToFlxUI", &FlxUIInputText::broadcastToFlxUI);
    c.prop("hasFocus", &FlxUIInputText::hasFocus, &FlxUIInputText::set_hasFocus);
    c.prop("caretIndex", &FlxUIInputText::caretIndex, &FlxUIInputText::set_caretIndex);
    c.field("maxLength", &FlxUIInputText::maxLength);
    c.field("backgroundColor", &FlxUIInputText::backgroundColor);
    c.field("fieldBorderColor", &FlxUIInputText::fieldBorderColor);
    c.field("fieldBorderThickness", &FlxUIInputText::fieldBorderThickness);
    c.field("caretColor", &FlxUIInputText::caretColor);
    c.getter("selectionStart", &FlxUIInputText::get_selectionStart);
    c.getter("selectionEnd", &FlxUIInputText::get_selectionEnd);
    c.method("setSelection", &FlxUIInputText::setSelection);
    c.ctor<double, double, double, std::string, int, FlxColor, FlxColor, bool>(
        {0.0, 0.0, 150.0, "", 8, static_cast<int32_t>(FlxColor::BLACK), static_cast<int32_t>(FlxColor::WHITE), true});
}

namespace {
// What a one-line field keeps of typed or pasted text.
std::u32string oneLine(const std::u32string& s) {
    // Line breaks, tabs and other control characters are dropped: a, newline, b becomes ab.
    std::u32string out;
    for (char32_t c : s)
        if (c >= 0x20 && c != 0x7F) out += c;
    return out;
}

const bool hooks = [] {
    FrameHooks::addStateSwitch(51, [] {
        // Writes the flag directly, so onFocusLost does not run during a state switch.
        if (auto* f = FlxUIInputText::focused()) f->hasFocus = false;
        TextInput::clear();
    });
    return true;
}();
}  // namespace

FlxUIInputText* FlxUIInputText::focused() { return focused_; }

FlxUIInputText::FlxUIInputText(double nx, double ny, double w, const std::string& t, int sz, FlxColor textColor,
                               FlxColor bg, bool embeddedFont)
    : FlxText(nx, ny, std::max(1.0, w), t, sz, embeddedFont), backgroundColor(bg) {
    set_wordWrap(false);
    set_color(textColor);
    back_ = make<FlxSprite>();
    selection_ = make<FlxSprite>();
    // Selection and caret are single white pixels: scale gives their size, colour their tint, and
    // the origin at 0, 0 makes them grow from the top left corner.
    selection_->makeGraphic(1, 1, FlxColor::WHITE);
    selection_->origin->set(0, 0);
    selection_->color = FlxColor(0xFF9CC3FFu);
    caret_ = make<FlxSprite>();
    caret_->makeGraphic(1, 1, FlxColor::WHITE);
    caret_->origin->set(0, 0);
    // A separate text object with no fixed width, so a line longer than the field can be shifted
    // and clipped instead of cut.
    display_ = make<FlxText>(0, 0, 0, "", sz, embeddedFont);
    display_->set_wordWrap(false);
    display_->clipRect = make<FlxRect>();
    // Fills chars_, which the caret's starting place at the end of the text depends on.
    syncText();
    caretIndex = static_cast<int>(chars_.size());
    anchor_ = caretIndex;
}

FlxUIInputText::~FlxUIInputText() {
    if (focused_ == this) focused_ = nullptr;
}

void FlxUIInputText::destroy() {
    if (destroyed) return;
    // Focus is cleared by hand and not through set_hasFocus, so destroying a field runs no
    // onFocusLost.
    if (focused_ == this) focused_ = nullptr;
    hasFocus = false;
    onEnter = onFocusLost = onEdited = nullptr;
    // The helper sprites belong to no group, so nothing else destroys them.
    for (auto* s : {&back_, &selection_, &caret_})
        if (*s) (*s)->destroy();
    if (display_) display_->destroy();
    FlxText::destroy();
}

void FlxUIInputText::set_hasFocus(bool v) {
    if (v) {
        // The previous field loses focus first, so its onFocusLost runs before this one counts as
        // focused.
        if (focused_ && focused_ != this) focused_->set_hasFocus(false);
        focused_ = this;
        hasFocus = true;
        blink_ = 0;
        return;
    }
    bool had = hasFocus;
    hasFocus = false;
    if (focused_ == this) focused_ = nullptr;
    dragging_ = false;
    anchor_ = caretIndex;
    scroll_ = 0;
    // Runs only if focus was really held, and after the state is reset, so the handler may focus
    // another field. The copy survives a handler that clears the member.
    if (had && onFocusLost) {
        auto cb = onFocusLost;
        cb();
    }
}

void FlxUIInputText::set_caretIndex(int i) {
    // The index has to be clamped against the current text, which code may just have replaced.
    // Setting the caret also drops the selection.
    syncText();
    caretIndex = std::clamp(i, 0, static_cast<int>(chars_.size()));
    anchor_ = caretIndex;
    blink_ = 0;
}

int FlxUIInputText::get_selectionStart() {
    syncText();
    return std::min(anchor_, caretIndex);
}
int FlxUIInputText::get_selectionEnd() {
    syncText();
    return std::max(anchor_, caretIndex);
}

void FlxUIInputText::setSelection(int start, int end) {
    syncText();
    int n = static_cast<int>(chars_.size());
    // start may exceed end: setSelection(5, 2) puts the caret at 2 with the anchor at 5, and
    // selectionStart still reports 2.
    anchor_ = std::clamp(start, 0, n);
    caretIndex = std::clamp(end, 0, n);
}

// Takes over a text set from code: the caret and selection stay inside it.
void FlxUIInputText::syncText() {
    // Unchanged text returns at once, so this can be called before each use of chars_. The second
    // test still decodes when text exists but chars_ is empty.
    if (text == synced_ && (!chars_.empty() || text.empty())) return;
    synced_ = text;
    chars_ = fonts::decodeUtf8(text);
    int n = static_cast<int>(chars_.size());
    caretIndex = std::clamp(caretIndex, 0, n);
    anchor_ = std::clamp(anchor_, 0, n);
}

void FlxUIInputText::measure() {
    // Covers everything the widths depend on. The separator keeps the text and the font name from
    // running together.
    std::string key = synced_ + '\x01' + font + '\x01' + std::to_string(size) + (bold ? "b" : "") + (italic ? "i" : "");
    if (key == measuredKey_) return;
    measuredKey_ = key;
    fonts::Style style{fonts::resolve(font), std::max(1, size), bold, italic};
    // Entry i is the width of the first i characters, so there is one more entry than characters
    // and entry 0 is 0. Each prefix is laid out whole, which is why results are kept until the key
    // changes.
    advances_.assign(chars_.size() + 1, 0.0);
    for (size_t i = 1; i <= chars_.size(); ++i) advances_[i] = fonts::layout(style, chars_.substr(0, i), 0).textWidth;
}

double FlxUIInputText::caretX(int index) const {
    // Gives 0 before the first measure; other indices are clamped to the table.
    if (advances_.empty()) return 0;
    return advances_[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(advances_.size()) - 1))];
}

void FlxUIInputText::commitEdit() {
    // Listeners may release the field while it is still working here.
    Ref<FlxUIInputText> keep(this);
    std::string utf8 = fonts::encodeUtf8(chars_);
    FlxText::set_text(utf8);
    // Marks the text as already taken over, so syncText does not decode the field's own edit
    // again.
    synced_ = text;
    blink_ = 0;
    if (onEdited) {
        auto cb = onEdited;
        cb();
    }
    // Sent after onEdited, so it carries any text that handler has set.
    if (broadcastToFlxUI && !destroyed) FlxUI::event(CHANGE_EVENT, Dynamic(keep), Dynamic(text), Dynamic(params));
    // A listener may have replaced the text; chars_ and the caret must match it before the next
    // key.
    syncText();
}

bool FlxUIInputText::deleteSelection() {
    // Anchor 4 and caret 1 in "hello" leave "ho" with the caret at 1. The caller must follow with
    // commitEdit, since only chars_ changes here.
    int a = std::min(anchor_, caretIndex), b = std::max(anchor_, caretIndex);
    if (a == b) return false;
    chars_.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
    caretIndex = anchor_ = a;
    return true;
}

// Inserts at the caret, one edit (and one event) per character.
void FlxUIInputText::insertText(const std::u32string& s) {
    for (char32_t c : s) {
        // Checked for each character, because the listeners of the previous one may have moved the
        // focus or destroyed the field.
        if (!hasFocus || destroyed) return;
        syncText();
        bool replaced = deleteSelection();
        // The selection is removed before the limit is tested, so typing over a selection works in
        // a full field. With maxLength 5, "hello" with "ell" selected takes an "a" and becomes
        // "hao". A limit of 0 means none.
        if (maxLength > 0 && static_cast<int>(chars_.size()) >= maxLength) {
            // The deletion still counts as an edit when the text remains too long for the new
            // character.
            if (replaced) commitEdit();
            return;
        }
        chars_.insert(chars_.begin() + caretIndex, c);
        caretIndex = anchor_ = caretIndex + 1;
        commitEdit();
    }
}

void FlxUIInputText::moveCaret(int to, bool extend) {
    int n = static_cast<int>(chars_.size());
    caretIndex = std::clamp(to, 0, n);
    // With extend the anchor stays behind and the selection spans from it to the caret.
    if (!extend) anchor_ = caretIndex;
    blink_ = 0;
}

void FlxUIInputText::handleKeys() {
    // A copy: handlers of the edit events may type into other fields.
    std::vector<TextInput::Entry> entries = TextInput::entries();
    for (const auto& e : entries) {
        if (!hasFocus || destroyed) return;
        syncText();
        if (e.kind == TextInput::Entry::Kind::Text) {
            insertText(oneLine(fonts::decodeUtf8(e.text)));
            continue;
        }
        int a = std::min(anchor_, caretIndex), b = std::max(anchor_, caretIndex);
        int n = static_cast<int>(chars_.size());
        // Ctrl together with Alt falls through to the plain keys, as AltGr can report both.
        if (e.ctrl && !e.alt) {
            if (e.key == FlxKey::A) {
                anchor_ = 0;
                caretIndex = n;
            } else if ((e.key == FlxKey::C || e.key == FlxKey::X) && a != b) {
                Clipboard::set_text(
                    Dynamic(fonts::encodeUtf8(chars_.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)))));
                // Cut removes the text only after it has been copied.
                if (e.key == FlxKey::X && deleteSelection()) commitEdit();
            } else if (e.key == FlxKey::V) {
                Dynamic clip = Clipboard::get_text();
                std::u32string paste = clip.isString() ? oneLine(fonts::decodeUtf8(clip.str())) : std::u32string();
                // Nothing usable on the clipboard leaves the selection untouched.
                if (paste.empty()) continue;
                bool changed = deleteSelection();
                if (maxLength > 0) {
                    // Measured after the selection is gone: maxLength 10, 8 characters and 3 of
                    // them selected leave room for 5. The rest of the paste is dropped.
                    int room = std::max(0, maxLength - static_cast<int>(chars_.size()));
                    if (static_cast<int>(paste.size()) > room) paste.resize(static_cast<size_t>(room));
                }
                if (!paste.empty()) {
                    chars_.insert(static_cast<size_t>(caretIndex), paste);
                    caretIndex = anchor_ = caretIndex + static_cast<int>(paste.size());
                    changed = true;
                }
                // A paste is one edit with one event, however long, unlike typed text.
                if (changed) commitEdit();
            }
            // Other Ctrl combinations end here and do not move the caret or delete.
            continue;
        }
        switch (e.key) {
        // With a selection from 2 to 5 and no Shift, Left goes to 2 and Right to 5 instead of
        // stepping by one.
        case FlxKey::LEFT: moveCaret(a != b && !e.shift ? a : caretIndex - 1, e.shift); break;
        case FlxKey::RIGHT: moveCaret(a != b && !e.shift ? b : caretIndex + 1, e.shift); break;
        case FlxKey::HOME: moveCaret(0, e.shift); break;
        case FlxKey::END: moveCaret(n, e.shift); break;
        case FlxKey::BACKSPACE:
            if (deleteSelection()) {
                commitEdit();
            } else if (caretIndex > 0) {
                chars_.erase(static_cast<size_t>(caretIndex - 1), 1);
                caretIndex = anchor_ = caretIndex - 1;
                commitEdit();
            }
            break;
        case FlxKey::DELETE:
            if (deleteSelection()) {
                commitEdit();
            } else if (caretIndex < n) {
                chars_.erase(static_cast<size_t>(caretIndex), 1);
                commitEdit();
            }
            break;
        case FlxKey::ENTER:
            if (onEnter) {
                // Copied because the handler may destroy the field, which clears onEnter.
                auto cb = onEnter;
                cb();
            }
            break;
        default: break;
        }
    }
}

int FlxUIInputText::indexAtMouse() {
    measure();
    const auto& cams = drawCameras();
    double lx = 0;
    if (cams)
        for (const auto& cam : cams->items) {
            if (!cam) continue;
            auto p = FlxG::mouse->getScreenPosition(cam);
            // Turns the mouse into a distance along the text: field at 100, mouse at 132, scroll_
            // 10 and an unscrolled camera give 132 - 100 - 2 + 10 = 40. The 2 is the left margin
            // also used when drawing. The first camera present decides.
            lx = p->x - (x - cam->scroll->x * scrollFactor->x) - 2 + scroll_;
            break;
        }
    int best = 0;
    // Picks the nearest gap between characters: with widths 0, 8 and 16, a position of 11 gives
    // index 1. A tie goes to the earlier gap.
    for (size_t i = 1; i < advances_.size(); ++i)
        if (std::abs(advances_[i] - lx) < std::abs(advances_[static_cast<size_t>(best)] - lx))
            best = static_cast<int>(i);
    return best;
}

void FlxUIInputText::handleMouse() {
    if (!FlxG::mouse) return;
    if (FlxG::mouse->get_justPressed()) {
        // A press on the field while another widget holds the UI focus counts as a press outside,
        // so a focused field then loses focus.
        if (FlxUI::mouseOverlaps(*this) && !FlxUI::focusBlocks(this)) {
            set_hasFocus(true);
            // The anchor is set with the caret, so a press starts an empty selection at that
            // point.
            caretIndex = anchor_ = indexAtMouse();
            dragging_ = true;
        } else if (hasFocus) {
            set_hasFocus(false);
        }
        return;
    }
    if (dragging_ && FlxG::mouse->get_pressed()) {
        // Only the caret follows the mouse; the anchor stays where the press was, which makes the
        // selection.
        if (FlxG::mouse->justMoved) caretIndex = indexAtMouse();
    } else {
        dragging_ = false;
    }
}

void FlxUIInputText::update(double elapsed) {
    // Handlers run from the mouse and key steps may drop the last reference to the field.
    Ref<FlxUIInputText> keep(this);
    FlxText::update(elapsed);
    syncText();
    // A hidden field must not go on taking keys.
    if (!visible) {
        if (hasFocus) set_hasFocus(false);
        return;
    }
    handleMouse();
    // Comes after the mouse, so keys in the same frame as the focusing click already reach this
    // field.
    if (hasFocus) handleKeys();
    blink_ += elapsed;
}

void FlxUIInputText::updateScroll() {
    if (!hasFocus) {
        scroll_ = 0;
        return;
    }
    // Scrolls just enough to show the caret. Width 150 gives 145 of room: a caret at 200 scrolls
    // to 55, and moving it back to 30 then scrolls to 30. Without focus the start of the text is
    // shown.
    double inner = std::max(1.0, width - 5);
    double cx = caretX(caretIndex);
    if (cx - scroll_ > inner) scroll_ = cx - inner;
    if (cx - scroll_ < 0) scroll_ = cx;
    scroll_ = std::max(0.0, scroll_);
}

void FlxUIInputText::prepareVisuals() {
    syncText();
    measure();
    updateScroll();
    int w = std::max(1, static_cast<int>(std::ceil(width))), h = std::max(1, static_cast<int>(std::ceil(height)));
    std::string key = std::to_string(w) + "x" + std::to_string(h) + ":" + std::to_string(backgroundColor.value) + ":" +
                      std::to_string(fieldBorderColor.value) + ":" + std::to_string(fieldBorderThickness);
    // The background bitmap is rebuilt only when size, colours or border change.
    if (key != backKey_) {
        backKey_ = key;
        auto bmp = make<openfl::BitmapData>(w, h, true, fieldBorderColor.value);
        int t = std::max(0, fieldBorderThickness);
        // The bitmap starts filled with the border colour, and the inside is painted over it: 100
        // x 20 with a border of 1 leaves 98 x 18.
        bmp->fillRect(t, t, w - 2 * t, h - 2 * t, backgroundColor.value);
        auto g = make<FlxGraphic>("inputback", bmp);
        g->unique = true;
        back_->loadGraphic(Dynamic(g));
    }
    // The drawn text copies this field's settings, each set only when it differs to avoid needless
    // work.
    if (display_->text != text) display_->set_text(text);
    if (display_->size != size) display_->set_size(size);
    if (display_->font != font) display_->set_font(font);
    if (display_->bold != bold) display_->set_bold(bold);
    if (display_->italic != italic) display_->set_italic(italic);
    if (display_->color.value != color.value) display_->set_color(color);
    int t = std::max(0, fieldBorderThickness);
    display_->x = x - scroll_;
    display_->y = y;
    // The clip rectangle is in the text's own coordinates, so it moves against the shift. With
    // scroll_ 55, border 1 and width 150, the text starts at x - 55 and the clip at 56, showing
    // from x + 1 for 148 px.
    display_->clipRect->set(scroll_ + t, t, std::max(0.0, width - 2 * t), std::max(0.0, height - 2 * t));
    back_->x = x;
    back_->y = y;
    double line = std::max(1.0, height - 4);
    int a = std::min(anchor_, caretIndex), b = std::max(anchor_, caretIndex);
    double inner = std::max(0.0, width - 2);
    // Both ends are clamped to the field, so a selection running out of view is highlighted only
    // up to the edge.
    double sx = std::clamp(caretX(a) - scroll_ + 2, 1.0, 1.0 + inner),
           ex = std::clamp(caretX(b) - scroll_ + 2, 1.0, 1.0 + inner);
    selection_->x = x + sx;
    selection_->y = y + 2;
    selection_->scale->set(std::max(0.0, ex - sx), line);
    selection_->visible = hasFocus && a != b;
    caret_->x = x + std::clamp(caretX(caretIndex) - scroll_ + 2, 1.0, std::max(1.0, width - 2));
    caret_->y = y + 2;
    caret_->scale->set(1, line);
    caret_->color = caretColor;
    // Shown for the first half of each second. Edits and key moves reset blink_ to 0, so the caret
    // is visible right after them.
    caret_->visible = hasFocus && std::fmod(blink_, 1.0) < 0.5;
    // The helpers are in no group, so scroll factor and alpha are passed on by hand for each draw.
    for (FlxSprite* s : {back_.get(), selection_.get(), static_cast<FlxSprite*>(display_.get()), caret_.get()}) {
        s->scrollFactor->copyFrom(*scrollFactor);
        s->alpha = alpha;
    }
}

void FlxUIInputText::draw() {
    if (!visible || alpha <= 0) return;
    const auto& cams = drawCameras();
    if (!cams) return;
    prepareVisuals();
    for (auto& cam : cams->items)
        if (cam && cam->visible && cam->exists) drawOn(*cam);
}

void FlxUIInputText::drawOn(FlxCamera& cam) {
    // Repeated so the parts are up to date for a direct call too; with nothing changed, the
    // measuring and the background rebuild are skipped.
    prepareVisuals();
    // The array order is the drawing order: the selection lies behind the text and the caret on
    // top.
    for (FlxSprite* s : {back_.get(), selection_.get(), static_cast<FlxSprite*>(display_.get()), caret_.get()})
        if (s->visible && s->frame) s->drawOn(cam);
}
