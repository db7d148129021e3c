/*
 * Judges the paths and save folders that scripts name, and raises ScriptRefusal with the reason
 * when one is not allowed. The setters fill a single shared record that the checks read at the
 * time of use, so a rule can be built before the game supplies its facts. A check from
 * contentPaths runs at the by-name call and sends the chosen arguments through requireContentValue
 * to requireContentFile.
 */
#include "core/ScriptReach.h"

#include "core/Array.h"

#include <cctype>
#include <utility>

namespace ScriptReach {

namespace {
struct Facts {
    ContentRule isContent;
    std::string saveFolder;
};
// Built on first use, so a setter called during static initialisation finds the record ready.
Facts& facts() {
    static Facts f;
    return f;
}

std::string folded(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    std::string out(s);
    // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}
}  // namespace

std::string reason(Reach why) {
    switch (why) {
    case Reach::Files: return "it reads or writes files by path";
    case Reach::Scripts: return "it runs a script from a path";
    case Reach::Programs: return "it starts a program";
    case Reach::Addresses: return "it opens an address or a socket";
    case Reach::Clipboard: return "it uses the system clipboard";
    case Reach::Saves: return "it binds, flushes or erases the player's own saves";
    }
    return "it reaches outside the game";
}

void refuse(std::string_view what, Reach why) {
    throw ScriptRefusal(std::string(what) + " is not available to scripts (" + reason(why) + ")");
}

ContentRule setContentRule(ContentRule isContent) { return std::exchange(facts().isContent, std::move(isContent)); }

bool isContentFile(std::string_view path) {
    const auto& rule = facts().isContent;
    // Calling an unset std::function would throw bad_function_call, hence the test of rule before
    // the call.
    return !path.empty() && rule && rule(path);
}

void requireContentFile(std::string_view what, std::string_view path) {
    if (isContentFile(path)) return;
    throw ScriptRefusal(std::string(what) + ": file path \"" + std::string(path) +
                        "\" refused (scripts read files only under mods/ and assets/)");
}

void requireContentValue(std::string_view what, const Dynamic& value) {
    if (value.isString()) {
        if (!value.str().empty()) requireContentFile(what, value.str());
    } else if (auto* list = value.asArray()) {
        for (int i = 0; i < list->length(); ++i)
            if (Dynamic item = list->getDyn(i); item.isString() && !item.str().empty())
                requireContentFile(what, item.str());
    }
}

ScriptRule contentPaths(std::initializer_list<size_t> indexes) {
    ScriptRule rule;
    // The indexes are copied into a vector because an initializer_list does not own its elements
    // and the check outlives this call.
    rule.check = [at = std::vector<size_t>(indexes)](const std::string& what, Object*, const Args& args) {
        // With indexes {0, 2} and two arguments, only args[0] is checked; a missing argument is
        // passed over.
        for (size_t i : at)
            if (i < args.size()) requireContentValue(what, args[i]);
    };
    return rule;
}

// Stored folded, so the value handed back later is folded too: " MyGame " returns as "mygame".
std::string setPlayerSaveFolder(std::string folder) { return std::exchange(facts().saveFolder, folded(folder)); }

bool isPlayerSaveFolder(std::string_view folder) {
    const std::string& mine = facts().saveFolder;
    return !mine.empty() && folded(folder) == mine;
}

}  // namespace ScriptReach
