/*
 * Checks key codes and names, the state of keys from tick to tick, and the raw events sent to
 * listeners. An injected key changes the state at once, and listeners already see the new state.
 * The first tick after that still shows the edge, and the next one ends it, so just pressed turns
 * into pressed and just released into released. The keyboard is global, so the fixture resets it
 * before and after each test.
 */
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "openfl/events/EventDispatcher.h"
#include "openfl/events/KeyboardEvent.h"
#include "host/FrameHooks.h"
#include "platform/InputInjector.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        FlxG::keys->reset();
        tick();
    }
    void TearDown() override { FlxG::keys->reset(); }
    static void tick() { FrameHooks::runPreUpdate(1.0 / 60); }
    // Reduces a key to one state although several can match: a key just pressed also answers to
    // PRESSED, and one just released to RELEASED. The edges must therefore be asked before the
    // plain states.
    static int state(int key) {
        for (int s : {FlxInputState::JUST_PRESSED, FlxInputState::JUST_RELEASED, FlxInputState::PRESSED})
            if (FlxG::keys->checkStatus(key, s)) return s;
        return FlxInputState::RELEASED;
    }
};

TEST(FlxKeyTest, CodesAndNamesMatchTheSavedTable) {
    const std::pair<const char*, int> rows[] = {
        {"BACKSPACE", 8},
        {"TAB", 9},
        {"ENTER", 13},
        {"SHIFT", 16},
        {"CONTROL", 17},
        {"ALT", 18},
        {"CAPSLOCK", 20},
        {"ESCAPE", 27},
        {"SPACE", 32},
        {"PAGEUP", 33},
        {"PAGEDOWN", 34},
        {"END", 35},
        {"HOME", 36},
        {"LEFT", 37},
        {"UP", 38},
        {"RIGHT", 39},
        {"DOWN", 40},
        {"INSERT", 45},
        {"DELETE", 46},
        {"ZERO", 48},
        {"NINE", 57},
        {"A", 65},
        {"Z", 90},
        {"NUMPADZERO", 96},
        {"NUMPADNINE", 105},
        {"NUMPADMULTIPLY", 106},
        {"NUMPADPLUS", 107},
        {"NUMPADMINUS", 109},
        {"NUMPADPERIOD", 110},
        {"F1", 112},
        {"F12", 123},
        {"SEMICOLON", 186},
        {"PLUS", 187},
        {"COMMA", 188},
        {"MINUS", 189},
        {"PERIOD", 190},
        {"SLASH", 191},
        {"GRAVEACCENT", 192},
        {"LBRACKET", 219},
        {"BACKSLASH", 220},
        {"RBRACKET", 221},
        {"QUOTE", 222},
        {"PRINTSCREEN", 301},
        {"ANY", -2},
        {"NONE", -1},
    };
    for (auto [name, code] : rows) {
        // The two maps and the reflected static field must agree on each row.
        EXPECT_EQ(FlxKey::fromStringMap->get(name), code) << name;
        EXPECT_EQ(FlxKey::toStringMap->get(code), name) << code;
        EXPECT_EQ(Classes::find("flixel.input.keyboard.FlxKey")->getStatic(name).asInt(), code) << name;
    }
    // Every letter and digit is its upper-case character.
    for (char ch = 'A'; ch <= 'Z'; ++ch) EXPECT_EQ(FlxKey::codeOf(std::string(1, ch)), ch);
    // Catches an entry gained or lost among the keys that the rows above leave out.
    EXPECT_EQ(FlxKey::toStringMap->size(), 95);
    // Codes without a key give null and not an empty name; 108, for one, lies in the gap between
    // NUMPADPLUS and NUMPADMINUS.
    for (int code : {0, 144, 255, 300, 302, 1000, 108}) EXPECT_TRUE(FlxKey::nameOf(code).isNull()) << code;
    // codeOf wants the exact upper-case name and otherwise answers NONE, while fromString also
    // takes lower case.
    EXPECT_EQ(FlxKey::codeOf("space"), FlxKey::NONE);
    EXPECT_EQ(FlxKey::fromString("space"), FlxKey::SPACE);
}

TEST(FlxKeyTest, SdlKeysMapToDistinctMainRowAndKeypadCodes) {
    // Each row holds the symbol, the physical key and the expected code. Zero must differ between
    // the main row, 48, and the keypad, 96, while left and right shift share 16. Num lock has no
    // code and gives NONE.
    const std::tuple<SDL_Keycode, SDL_Scancode, int> rows[] = {
        {SDLK_0, SDL_SCANCODE_0, 48},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
        {SDLK_a, SDL_SCANCODE_A, 65},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 192},
        {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 301},
        {SDLK_UP, SDL_SCANCODE_UP, 38},
        // A non-Latin layout: the symbol is not in the table, the physical key is.
        {0x0444, SDL_SCANCODE_A, 65},
        {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, -1},
    };
    for (auto [sym, sc, code] : rows) EXPECT_EQ(FlxKey::fromSDL(sym, sc), code) << sym;
    // The injector's reverse mapping round-trips every named code.
    for (const auto& [code, name] : *FlxKey::toStringMap) {
        // ANY and NONE are not real keys, so there is nothing to convert.
        if (code < 0) continue;
        // Scancode 0 is SDL's unknown key, so the keycode alone has to lead back to the code.
        EXPECT_EQ(FlxKey::fromSDL(FlxKey::toSDLKeycode(code), 0), code) << name;
    }
}

TEST_F(KeyboardTest, EdgesLastOneTickEach) {
    using S = FlxInputState;
    InputInjector::keyDown(FlxKey::A);
    tick();
    EXPECT_EQ(state(FlxKey::A), S::JUST_PRESSED);
    EXPECT_TRUE(FlxG::keys->checkStatus(FlxKey::A, S::PRESSED));
    tick();
    EXPECT_EQ(state(FlxKey::A), S::PRESSED);
    tick();
    EXPECT_EQ(state(FlxKey::A), S::PRESSED);
    InputInjector::keyUp(FlxKey::A);
    tick();
    EXPECT_EQ(state(FlxKey::A), S::JUST_RELEASED);
    EXPECT_TRUE(FlxG::keys->checkStatus(FlxKey::A, S::RELEASED));
    tick();
    EXPECT_EQ(state(FlxKey::A), S::RELEASED);
    // Two keys, one after the other in the same tick: press order.
    InputInjector::keyDown(FlxKey::SPACE);
    InputInjector::keyDown(FlxKey::ENTER);
    tick();
    EXPECT_EQ(FlxG::keys->firstJustPressed(), FlxKey::SPACE);
    EXPECT_TRUE(FlxG::keys->anyJustPressed(newArray<int>({FlxKey::Z, FlxKey::ENTER})));
    // SPACE and ENTER are both fresh here, but NONE in a list does not match them.
    EXPECT_FALSE(FlxG::keys->anyJustPressed(newArray<int>({FlxKey::Z, FlxKey::NONE})));
    EXPECT_TRUE(FlxG::keys->checkStatus(FlxKey::ANY, S::JUST_PRESSED));
    tick();
    EXPECT_EQ(FlxG::keys->firstJustPressed(), FlxKey::NONE);
    EXPECT_TRUE(FlxG::keys->anyPressed(newArray<int>({FlxKey::ENTER})));
    EXPECT_FALSE(FlxG::keys->checkStatus(FlxKey::ANY, S::JUST_PRESSED));
    // Losing focus releases both held keys. Without this, a key let go while another window has
    // the focus would stay pressed.
    InputInjector::focusLost();
    tick();
    EXPECT_TRUE(FlxG::keys->anyJustReleased(newArray<int>({FlxKey::SPACE})));
    EXPECT_EQ(state(FlxKey::ENTER), S::JUST_RELEASED);
}

TEST_F(KeyboardTest, MainRowAndKeypadAreSeparateKeys) {
    InputInjector::keyDown(FlxKey::NUMPADZERO);
    tick();
    EXPECT_TRUE(FlxG::keys->checkStatus(96, FlxInputState::JUST_PRESSED));
    EXPECT_FALSE(FlxG::keys->checkStatus(48, FlxInputState::PRESSED));
    Dynamic keys(FlxG::keys);
    EXPECT_EQ(keys.get("justPressed").get("NUMPADZERO"), Dynamic(true));
    // False and not null, because ZERO is a known name whose key is up.
    EXPECT_EQ(keys.get("pressed").get("ZERO"), Dynamic(false));
}

TEST_F(KeyboardTest, KeyListsReadByExactName) {
    InputInjector::keyDown(FlxKey::NINE);
    tick();
    Dynamic lists = Classes::find("flixel.FlxG")->getStatic("keys");
    EXPECT_EQ(lists.get("justPressed").get("NINE"), Dynamic(true));
    EXPECT_EQ(lists.get("pressed").get("ANY"), Dynamic(true));
    EXPECT_EQ(lists.get("justReleased").get("NINE"), Dynamic(false));
    EXPECT_TRUE(lists.get("pressed").get("nine").isNull());
    EXPECT_TRUE(lists.get("pressed").get("SPACEBAR").isNull());
    // 57 is the code of NINE, passed with the state as plain integers through the reflected
    // method.
    EXPECT_EQ(lists.get("checkStatus")({57, 2}), Dynamic(true));
}

// A listener whose handler is reflected, so the test can read it as a bound method. It notes the
// key's state at the moment of the event, which shows whether the keyboard was updated before its
// listeners ran.
class KeyProbe : public Object {
    REFLECT_CLASS_DECL(KeyProbe)
public:
    std::vector<std::pair<std::string, int>> seen;  // type, state of the key when heard
    void onKey(const Ref<KeyboardEvent>& e) {
        int s = FlxInputState::RELEASED;
        // The edges come first for the same reason as in the fixture's state helper, and the first
        // match ends the search. If none matches, the key counts as released.
        for (int st : {FlxInputState::JUST_PRESSED, FlxInputState::JUST_RELEASED, FlxInputState::PRESSED})
            if (FlxG::keys->checkStatus(e->keyCode, st)) {
                s = st;
                break;
            }
        seen.emplace_back(e->type + ":" + std::to_string(e->keyCode), s);
    }
};
// Registers onKey by name, which is what lets the test fetch it from a Dynamic.
REFLECT_CLASS(KeyProbe, Object, "tests.KeyProbe") { c.method("onKey", &KeyProbe::onKey); }

TEST_F(KeyboardTest, RawEventsSeeUpdatedStateAndRepeatReadsHeld) {
    auto probe = make<KeyProbe>();
    auto& stage = KeyboardEvent::keyTarget();
    // Handlers added to the stage must hear the keys, so the stage and the key target have to be
    // one object.
    EXPECT_EQ(Classes::find("flixel.FlxG")->getStatic("stage").asObject(), &stage);
    Dynamic self(probe);
    stage.addEventListener(KeyboardEvent::KEY_DOWN, self.get("onKey"));
    stage.addEventListener(KeyboardEvent::KEY_UP, self.get("onKey"));
    // If this add counted, each of the three key-downs would be noted twice, giving 8 entries and
    // not 5.
    stage.addEventListener(KeyboardEvent::KEY_DOWN, self.get("onKey"));  // same bound method: ignored

    InputInjector::keyDown(FlxKey::LEFT);
    // Two ticks wear off the press edge, so the repeat that follows finds LEFT held and must not
    // start a new press.
    tick();
    tick();
    InputInjector::keyDown(FlxKey::LEFT, true);
    tick();
    EXPECT_EQ(FlxG::keys->checkStatus(FlxKey::LEFT, FlxInputState::JUST_PRESSED), false);
    // No tick runs among these three calls. The handler is called as each event is injected, so D
    // is heard as just pressed before the loss of focus releases it.
    InputInjector::keyUp(FlxKey::LEFT);
    InputInjector::keyDown(FlxKey::D);
    InputInjector::focusLost();  // releases D with a key-up
    const std::vector<std::pair<std::string, int>> expected = {
        {"keyDown:37", FlxInputState::JUST_PRESSED}, {"keyDown:37", FlxInputState::PRESSED},
        {"keyUp:37", FlxInputState::JUST_RELEASED},  {"keyDown:68", FlxInputState::JUST_PRESSED},
        {"keyUp:68", FlxInputState::JUST_RELEASED},
    };
    EXPECT_EQ(probe->seen, expected);

    // Removal by a bound method read again from the same object.
    stage.removeEventListener(KeyboardEvent::KEY_DOWN, self.get("onKey"));
    stage.removeEventListener(KeyboardEvent::KEY_UP, self.get("onKey"));
    EXPECT_FALSE(stage.hasEventListener(KeyboardEvent::KEY_DOWN));
    InputInjector::keyDown(FlxKey::LEFT);
    EXPECT_EQ(probe->seen.size(), 5u);
}

// A press and release between two ticks keeps both edges.
TEST_F(KeyboardTest, PressAndReleaseInOneFrameReadAsJustPressedThenJustReleased) {
    InputInjector::keyDown(FlxKey::A);
    InputInjector::keyUp(FlxKey::A);
    // Both events came before this tick, so the release has to wait: this tick shows the press and
    // the next one the release. Otherwise a quick tap would be missed.
    tick();
    EXPECT_EQ(state(FlxKey::A), FlxInputState::JUST_PRESSED);
    // The key is physically up by now, but it counts as held for the tick of its press.
    EXPECT_TRUE(FlxG::keys->checkStatus(FlxKey::A, FlxInputState::PRESSED));
    tick();
    EXPECT_EQ(state(FlxKey::A), FlxInputState::JUST_RELEASED);
    tick();
    EXPECT_EQ(state(FlxKey::A), FlxInputState::RELEASED);

    // Pressed again in the same frame: one press, still held.
    InputInjector::keyDown(FlxKey::B);
    InputInjector::keyUp(FlxKey::B);
    // The second press cancels the waiting release, so B goes from just pressed to pressed and
    // shows its release edge only after the later key-up.
    InputInjector::keyDown(FlxKey::B);
    tick();
    EXPECT_EQ(state(FlxKey::B), FlxInputState::JUST_PRESSED);
    tick();
    EXPECT_EQ(state(FlxKey::B), FlxInputState::PRESSED);
    InputInjector::keyUp(FlxKey::B);
    tick();
    EXPECT_EQ(state(FlxKey::B), FlxInputState::JUST_RELEASED);
}

}  // namespace
