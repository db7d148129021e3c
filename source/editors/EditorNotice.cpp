/*
 * Builds a line of text, places it above the bottom edge and lets it age in update until it fades
 * and removes itself. The show function picks the screen and camera; after that the notice needs
 * no owner to take it away.
 */
#include "editors/EditorNotice.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"

REFLECT_CLASS(EditorNotice, FlxText, "editors.EditorNotice") {
    c.readOnly("error", &EditorNotice::error);
    c.readOnly("age", &EditorNotice::age);
}

EditorNotice::EditorNotice(const std::string& message, bool isError)
    : FlxText(0, 0, static_cast<double>(FlxG::width), message, 16), error(isError) {
    setFormat("", 16, isError ? FlxColor(0xFFFF6B6Bu) : FlxColor(0xFFFFFFFFu), "center", FlxTextBorderStyle::OUTLINE,
              FlxColor(0xFF000000u));
    scrollFactor->set(0, 0);
    // Done after setFormat, since the height depends on the format. A text 20 high on a screen of
    // 720 lands at 676.
    set_y(FlxG::height - height - 24);
}

Ref<EditorNotice> EditorNotice::show(const std::string& message, bool isError) {
    FlxState* s = FlxG::state.get();
    if (!s) return nullptr;
    // Walks to the innermost open overlay; the limit of 64 ends the walk even if the chain were
    // circular.
    for (int depth = 0; s->subState && depth < 64; ++depth) s = s->subState.get();
    auto n = make<EditorNotice>(message, isError);
    // Over everything: the last camera of the list.
    if (FlxG::cameras && FlxG::cameras->list && FlxG::cameras->list->length() > 0)
        n->set_cameras(newArray<Ref<FlxCamera>>({FlxG::cameras->list->at(FlxG::cameras->list->length() - 1)}));
    s->add(n);
    return n;
}

void EditorNotice::update(double elapsed) {
    FlxText::update(elapsed);
    age += elapsed;
    if (age <= SHOW_SECONDS) return;
    // At an age of 3.25 seconds this gives 0.5.
    double left = 1 - (age - SHOW_SECONDS) / FADE_SECONDS;
    if (left > 0) {
        set_alpha(left);
        return;
    }
    // The group may hold the last reference, so this one keeps the notice alive through destroy.
    // The state it was added to is not remembered, so the whole chain is searched.
    Ref<EditorNotice> keep(this);
    if (auto* s = FlxG::state.get()) {
        for (FlxState* st = s; st; st = st->subState.get()) st->remove(keep, true);
    }
    destroy();
}
