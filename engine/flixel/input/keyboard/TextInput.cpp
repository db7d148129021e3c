/*
 * Collects typed text and key presses between ticks and hands them out one tick at a time. The
 * event handler appends to pending(); the pre-update hook swaps that into current(), which
 * entries() returns by reference, so its contents hold only until the next swap or clear().
 */
#include "flixel/input/keyboard/TextInput.h"

#include "flixel/input/keyboard/FlxKey.h"
#include "host/FrameHooks.h"

#include <SDL.h>

namespace {
std::vector<TextInput::Entry>& pending() {
    static std::vector<TextInput::Entry> v;
    return v;
}
std::vector<TextInput::Entry>& current() {
    static std::vector<TextInput::Entry> v;
    return v;
}

std::string printable(const char* s) {
    std::string out;
    for (const char* p = s; *p; ++p) {
        // Unsigned, because bytes of multi-byte UTF-8 characters are 0x80 and up; as negative
        // chars they would fall below 0x20 and be dropped.
        auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) continue;
        out += static_cast<char>(c);
    }
    return out;
}

const bool installed = [] {
    FrameHooks::addEventHandler(1, [](const SDL_Event& e) {
        if (e.type == SDL_TEXTINPUT) {
            TextInput::Entry en;
            en.text = printable(e.text.text);
            // Text made only of control characters leaves nothing to queue.
            if (!en.text.empty()) pending().push_back(std::move(en));
        } else if (e.type == SDL_KEYDOWN) {
            int code = FlxKey::fromSDL(e.key.keysym.sym, e.key.keysym.scancode);
            if (code < 0) return;
            TextInput::Entry en;
            en.kind = TextInput::Entry::Kind::Key;
            en.key = code;
            Uint16 mod = e.key.keysym.mod;
            en.ctrl = (mod & KMOD_CTRL) != 0;
            en.shift = (mod & KMOD_SHIFT) != 0;
            en.alt = (mod & KMOD_ALT) != 0;
            en.repeat = e.key.repeat != 0;
            pending().push_back(std::move(en));
        }
    });
    FrameHooks::addPreUpdate(0, [](double) {
        current().swap(pending());
        // After the swap pending() holds last tick's entries, which must go or they would come
        // back a tick later.
        pending().clear();
    });
    return true;
}();
}  // namespace

const std::vector<TextInput::Entry>& TextInput::entries() { return current(); }

void TextInput::clear() {
    pending().clear();
    current().clear();
}
