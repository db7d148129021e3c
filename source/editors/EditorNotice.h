#pragma once
// A short message at the bottom of an editor's screen ("Saved week1.json",
// "Could not save the file: ..."): shown for 3 seconds over every camera,
// then faded out in half a second and removed. Errors are red.
#include "flixel/text/FlxText.h"

class EditorNotice : public FlxText {
    REFLECT_CLASS_DECL(EditorNotice)
public:
    static constexpr double SHOW_SECONDS = 3;
    static constexpr double FADE_SECONDS = 0.5;

    explicit EditorNotice(const std::string& message = "", bool error = false);

    bool error = false;
    double age = 0;

    // Puts a notice on the current screen (its open overlay, when one is up);
    // null when there is no screen.
    static Ref<EditorNotice> show(const std::string& message, bool error = false);

    void update(double elapsed) override;
};
