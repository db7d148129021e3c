#pragma once
// A headless game whose screen records the widget events it receives, with
// the mouse mapped one to one onto game pixels, and the input helpers of
// InputSteps.h (clicks and typing one fixed step at a time).
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIState.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "lime/system/Clipboard.h"
#include "platform/InputInjector.h"
#include "flixel/input/keyboard/TextInput.h"
#include "InputRelease.h"
#include "InputSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct UIEventRecord {
    std::string name;
    Dynamic sender, data, params;
};

class EventScreen : public FlxUIState {
public:
    std::vector<UIEventRecord> events;
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data, const Dynamic& params) override {
        events.push_back({name, sender, data, params});
    }
    // The names received, in order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.name);
        return out;
    }
};

class UITest : public ::testing::Test, protected uitest::InputSteps {
protected:
    Ref<EventScreen> screen;
    std::vector<std::string> traces;
    TraceSink prevSink;

    void SetUp() override {
        FlxMouse::setWindowTransform(1, 1, 0, 0);
        FlxG::game = make<FlxGame>(1280, 720, [this] {
            screen = make<EventScreen>();
            return Ref<FlxState>(screen);
        });
        step();
        FlxG::mouse->reset();
        FlxG::keys->reset();
        TextInput::clear();
        Clipboard::set_text(Dynamic());
        prevSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
    }
    void TearDown() override {
        setTraceSink(prevSink);
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        screen = nullptr;
        uitest::releaseInput();
    }

    std::vector<std::string> eventNames() const { return screen->names(); }
};
