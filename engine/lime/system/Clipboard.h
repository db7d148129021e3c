#pragma once
// The system clipboard's text ("lime.system.Clipboard", static `text`).
//
// Reading gives null when the clipboard holds no text. With the video system
// running it is the desktop's clipboard; without it (tests, early start-up) a
// clipboard of this process stands in, so copy and paste still pair up.
#include "core/Dynamic.h"

#include <string>

class Clipboard : public Object {
    REFLECT_CLASS_DECL(Clipboard)
public:
    static Dynamic get_text();
    // Null or a non-text value clears it.
    static void set_text(const Dynamic& value);
};
