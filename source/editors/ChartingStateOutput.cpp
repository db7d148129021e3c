// The chart and events files through the save dialog, and the autosave.
#include "editors/ChartingState.h"

#include "Paths.h"
#include "StringTools.h"
#include "editors/ChartingRules.h"
#include "editors/EditorFileDialog.h"
#include "editors/EditorNotice.h"

#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"
#include "haxe/Json.h"
#include "openfl/net/FileReference.h"

#include <algorithm>
#include <optional>

namespace {

// Events in time order (stable), in place.
void sortEvents(const Dynamic& events) {
    // A value that is not a list, or a list of fewer than two events, is left as it is, so both
    // save methods can call this without checking the chart.
    ArrayBase* list = events.asArray();
    if (!list || list->length() < 2) return;
    std::vector<Dynamic> items;
    items.reserve(static_cast<size_t>(list->length()));
    for (int i = 0; i < list->length(); ++i) items.push_back(list->getDyn(i));
    // stable_sort needs a strict less-than, so the three-way result is tested against zero. Times
    // 500, 200, 200 become 200, 200, 500, with the two at 200 in their former order.
    std::stable_sort(items.begin(), items.end(),
                     [](const Dynamic& a, const Dynamic& b) { return ChartingState::sortByTime(a, b) < 0; });
    for (int i = 0; i < static_cast<int>(items.size()); ++i) list->setDyn(i, items[static_cast<size_t>(i)]);
}

// A failure is traced, shown to the user and returned as nullopt, so callers simply stop and write
// nothing.
std::optional<std::string> print(const Dynamic& value, std::string_view indent) {
    try {
        return Json::stringify(value, indent);
    } catch (const std::exception& e) {
        std::string msg = std::string("Could not write the chart: ") + e.what();
        TRACE(msg);
        EditorNotice::show(msg, true);
        return std::nullopt;
    }
}

// Gives the chart file, the events file and the autosave the same outer shape, {"song": {...}}.
Dynamic wrap(const Dynamic& song) {
    auto root = newAnon();
    root->set("song", song);
    return Dynamic(root);
}

}  // namespace

void ChartingState::saveLevel() {
    // Sorts the live chart, not a copy, so the editor's own event list is in time order afterwards
    // too.
    sortEvents(_song.get("events"));
    auto text = print(wrap(_song), "\t");
    if (!text || text->empty()) return;
    EditorFileDialog::save(*this, _file, StringTools::trim(*text),
                           Paths::formatToSongPath(_song.get("song").asString()) + ".json", "chart.json");
}

void ChartingState::saveEvents() {
    sortEvents(_song.get("events"));
    // Holds nothing but the event list, which keeps notes and song settings out of the events
    // file.
    auto events = newAnon();
    events->set("events", _song.get("events"));
    auto text = print(wrap(Dynamic(events)), "\t");
    if (!text || text->empty()) return;
    EditorFileDialog::save(*this, _file, StringTools::trim(*text), "events.json", "events.json");
}

void ChartingState::autosaveSong() {
    if (!FlxG::save) return;
    auto text = print(wrap(_song), {});
    // Returning here leaves the previous autosave in place.
    if (!text) return;
    FlxG::save->data.set("autosave", *text);
    // Setting the value changes the save data in memory; flush writes it to disk.
    FlxG::save->flush();
}

void ChartingState::onSaveComplete(const Dynamic& event) { EditorFileDialog::saveFinished(*this, _file, event); }
void ChartingState::onSaveCancel(const Dynamic& event) { EditorFileDialog::saveFinished(*this, _file, event); }
void ChartingState::onSaveError(const Dynamic& event) { EditorFileDialog::saveFinished(*this, _file, event); }
