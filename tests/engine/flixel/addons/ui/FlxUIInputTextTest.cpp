// Text fields driven by injected clicks, key presses and typed text.
#include "UIFixture.h"

#include "flixel/addons/ui/FlxUIInputText.h"

namespace {

// Puts one empty field on the fixture's screen and reads the screen's recorded events to see what
// the field reported.
class InputTextTest : public UITest {
protected:
    Ref<FlxUIInputText> field;
    void SetUp() override {
        UITest::SetUp();
        field = make<FlxUIInputText>(100, 100, 150, "", 8);
        screen->add(field);
        step();
    }
    // Clicks near the right edge, which puts the caret behind the last character of a short text.
    // Events up to then are cleared so that a test counts its own edits. The return type must stay
    // void, as ASSERT_TRUE requires.
    void focus() {
        click(field->x + field->width - 4, field->y + 4);
        ASSERT_TRUE(field->hasFocus);
        screen->events.clear();
    }
    // Returns the text carried by each recorded event, in order, and also checks the event's name
    // and sender, so a stray event of another kind fails the test that calls this.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto& e : screen->events) {
            EXPECT_EQ(e.name, "change_input_text");
            EXPECT_EQ(e.sender.as<FlxUIInputText>(), field.get());
            out.push_back(e.data.asString());
        }
        return out;
    }
};

TEST_F(InputTextTest, AClickInsideFocusesAndAClickOutsideTakesTheFocusAway) {
    EXPECT_FALSE(field->hasFocus);
    type("ignored");
    EXPECT_EQ(field->text, "");
    focus();
    EXPECT_EQ(FlxUIInputText::focused(), field.get());
    click(10, 10);
    EXPECT_FALSE(field->hasFocus);
    EXPECT_EQ(FlxUIInputText::focused(), nullptr);
    // Focusing another field takes it from this one.
    auto other = make<FlxUIInputText>(100, 200, 80, "", 8);
    screen->add(other);
    focus();
    click(other->x + 5, other->y + 4);
    EXPECT_TRUE(other->hasFocus);
    EXPECT_FALSE(field->hasFocus);
    // By name, both ways.
    Dynamic(field).set("hasFocus", true);
    EXPECT_FALSE(other->hasFocus);
    EXPECT_EQ(Dynamic(field).get("hasFocus"), Dynamic(true));
}

TEST_F(InputTextTest, EveryEditIsOneEvent) {
    focus();
    type("Bf!");
    EXPECT_EQ(field->text, "Bf!");
    EXPECT_EQ(field->caretIndex, 3);
    key(FlxKey::LEFT);
    key(FlxKey::BACKSPACE);  // removes "f"
    EXPECT_EQ(field->text, "B!");
    key(FlxKey::HOME);
    key(FlxKey::DELETE);  // removes "B"
    EXPECT_EQ(field->text, "!");
    key(FlxKey::BACKSPACE);  // nothing before the caret: no edit
    // Five edits, five events: LEFT, HOME and the last BACKSPACE add none.
    EXPECT_EQ(texts(), (std::vector<std::string>{"B", "Bf", "Bf!", "B!", "!"}));
    // Moving the caret is no edit.
    screen->events.clear();
    key(FlxKey::END);
    key(FlxKey::LEFT);
    key(FlxKey::RIGHT);
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(InputTextTest, SelectionIsReplacedCopiedCutAndPasted) {
    field->set_text("hello world");
    focus();
    EXPECT_EQ(field->caretIndex, 11);
    // Shift+Left five times selects "world"; typing replaces it.
    for (int i = 0; i < 5; ++i) key(FlxKey::LEFT, true);
    EXPECT_EQ(field->get_selectionStart(), 6);
    EXPECT_EQ(field->get_selectionEnd(), 11);
    key(FlxKey::C, false, true);
    EXPECT_EQ(Clipboard::get_text(), Dynamic("world"));
    type("there");
    EXPECT_EQ(field->text, "hello there");
    // Select all, cut, paste twice.
    screen->events.clear();
    key(FlxKey::A, false, true);
    key(FlxKey::X, false, true);
    EXPECT_EQ(field->text, "");
    EXPECT_EQ(Clipboard::get_text(), Dynamic("hello there"));
    key(FlxKey::V, false, true);
    key(FlxKey::V, false, true);
    EXPECT_EQ(field->text, "hello therehello there");
    // The cut reports an empty text and each paste reports the whole new text; selecting
    // everything reports nothing.
    EXPECT_EQ(texts(), (std::vector<std::string>{"", "hello there", "hello therehello there"}));
}

TEST_F(InputTextTest, PasteDropsLineBreaksAndRespectsMaxLength) {
    focus();
    Clipboard::set_text(Dynamic("a\nb\r\nc\td"));
    key(FlxKey::V, false, true);
    // The tab is dropped along with the line breaks.
    EXPECT_EQ(field->text, "abcd");
    field->maxLength = 6;
    key(FlxKey::V, false, true);
    // Four characters are in place and six are allowed, so the paste is cut to "ab" rather than
    // refused.
    EXPECT_EQ(field->text, "abcdab");
    type("z");
    EXPECT_EQ(field->text, "abcdab");
    // An empty clipboard pastes nothing.
    screen->events.clear();
    Clipboard::set_text(Dynamic());
    key(FlxKey::V, false, true);
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(InputTextTest, EnterEditsNothingAndCodeChangesAreSilent) {
    int enters = 0;
    field->onEnter = [&] { ++enters; };
    focus();
    type("abc");
    screen->events.clear();
    key(FlxKey::ENTER);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(field->text, "abc");
    EXPECT_TRUE(field->hasFocus);
    EXPECT_TRUE(screen->events.empty());
    // The editors' line break: text and caret set from code, no events.
    Dynamic f(field);
    // The added text is a backslash and an n, two characters, hence the caret moves from 3 to 5.
    // The text must be set first, because the caret is held within the current text and would stop
    // at 3.
    f.set("text", field->text + "\\n");
    f.set("caretIndex", field->caretIndex + 2);
    EXPECT_EQ(field->caretIndex, 5);
    type("d");
    EXPECT_EQ(field->text, "abc\\nd");
    // Just the typed "d" is reported, but its event carries the full text, including the part set
    // from code.
    EXPECT_EQ(texts(), std::vector<std::string>{"abc\\nd"});
    // A shorter text from code keeps the caret inside it.
    field->set_text("xy");
    step();
    EXPECT_EQ(field->caretIndex, 2);
    Dynamic(field).set("caretIndex", 99);
    EXPECT_EQ(field->caretIndex, 2);
}

TEST_F(InputTextTest, AClickPlacesTheCaretAndDraggingSelects) {
    field->set_text("abcdef");
    click(field->x + 3, field->y + 4);
    EXPECT_EQ(field->caretIndex, 0);
    InputInjector::mouseMove(field->x + 3, field->y + 4);
    // Press, move and release each get their own step, so the field meets them in separate updates
    // and can tell a drag from a click.
    InputInjector::mouseDown(0, field->x + 3, field->y + 4);
    step();
    InputInjector::mouseMove(field->x + field->width - 3, field->y + 4);
    step();
    InputInjector::mouseUp(0, field->x + field->width - 3, field->y + 4);
    step();
    EXPECT_EQ(field->get_selectionStart(), 0);
    EXPECT_EQ(field->get_selectionEnd(), 6);
    // All six characters are selected, so the typed letter replaces the whole text.
    type("Z");
    EXPECT_EQ(field->text, "Z");
}

TEST_F(InputTextTest, AHiddenFieldTakesNoTypingAndLosesItsFocus) {
    focus();
    field->set_visible(false);
    type("abc");
    EXPECT_EQ(field->text, "");
    EXPECT_FALSE(field->hasFocus);
    field->set_visible(true);
    // The field is visible again here, so it is the cleared active flag alone that makes it ignore
    // the click.
    field->active = false;
    click(field->x + 5, field->y + 4);
    EXPECT_FALSE(field->hasFocus);
}

TEST_F(InputTextTest, TypedNonAsciiTextIsKept) {
    focus();
    InputInjector::textInput("é漢");
    step();
    EXPECT_EQ(field->text, "é漢");
    // The caret counts characters, not bytes: the two take five bytes in UTF-8. BACKSPACE likewise
    // removes a whole character.
    EXPECT_EQ(field->caretIndex, 2);
    key(FlxKey::BACKSPACE);
    EXPECT_EQ(field->text, "é");
}

}  // namespace
