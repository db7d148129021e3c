/*
 * Goes to SDL's clipboard while its video system runs and to a process-local value otherwise; the
 * choice is made anew on each call, so text set before video starts is not carried over.
 */
#include "lime/system/Clipboard.h"

#include "core/Reflect.h"

#include <SDL.h>

namespace {
// The stand-in clipboard while SDL's video system is not running.
Dynamic& local() {
    static Dynamic text;
    return text;
}
bool systemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

Dynamic Clipboard::get_text() {
    if (!systemClipboard()) return local();
    if (!SDL_HasClipboardText()) return Dynamic();
    char* t = SDL_GetClipboardText();
    if (!t) return Dynamic();
    std::string s(t);
    // SDL allocated this text, so SDL must free it; s already holds a copy.
    SDL_free(t);
    // Empty text reads as null, as it does from the local clipboard.
    return s.empty() ? Dynamic() : Dynamic(s);
}

void Clipboard::set_text(const Dynamic& value) {
    std::string s = value.isString() ? value.str() : std::string();
    if (!systemClipboard()) {
        local() = s.empty() ? Dynamic() : Dynamic(s);
        return;
    }
    SDL_SetClipboardText(s.c_str());
}

REFLECT_CLASS(Clipboard, Object, "lime.system.Clipboard") {
    c.staticComputed("text", &Clipboard::get_text, &Clipboard::set_text);
    c.notForScripts("text", Reach::Clipboard);
}
