#pragma once
// What scripts may not reach. Mods come from strangers, so the members that a
// script (hscript code, the Lua callbacks that resolve class and member names,
// anything else going through the by-name tables of ClassInfo) could use to
//
//   - read a file by a path that is not a content file (isContentFile), or
//     write a file (a save of the script's own aside: FlxSave keeps its
//     files in the save root),
//   - run a script from a path,
//   - start a program (a file chooser, the desktop's opener),
//   - open an address or a socket,
//   - use the system clipboard,
//   - bind, flush or erase the player's own saves
//
// carry a ScriptRule beside their registration (ClassBuilder::notForScripts,
// scriptCheck, contentPaths), and the tables apply it to every by-name use. A
// refusal raises ScriptRefusal, a RuntimeError: an ordinary error of the
// script, and the game goes on. The game's C++ calls the same functions
// directly and is never refused; what a script starts that is the game's own
// doing (ending a song saves its score) does what the game does.
//
// The game supplies its facts once: what a content file is (setContentRule)
// and where the player's saves live (setPlayerSaveFolder). Until a content
// rule is set every path is refused.
#include "core/ClassInfo.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

class ScriptRefusal : public RuntimeError {
public:
    using RuntimeError::RuntimeError;
};

namespace ScriptReach {

// "<what> is not available to scripts (it <reason>)".
[[noreturn]] void refuse(std::string_view what, Reach why);
std::string reason(Reach why);

// Both setters give back what they replace.
using ContentRule = std::function<bool(std::string_view path)>;
ContentRule setContentRule(ContentRule isContent);
bool isContentFile(std::string_view path);
// Raises "<what>: file path "<path>" refused (scripts read files only under
// mods/ and assets/)" unless the path names a content file.
void requireContentFile(std::string_view what, std::string_view path);
// requireContentFile for a String value, or for each String of a list; other
// values and empty Strings (which name no file) pass.
void requireContentValue(std::string_view what, const Dynamic& value);
// A check for the arguments at these indexes (requireContentValue each).
ScriptRule contentPaths(std::initializer_list<size_t> indexes);

// The player's save folder, as FlxSave::bind takes it ("" until set).
std::string setPlayerSaveFolder(std::string folder);
// The folder as bind would open it is the player's (letter case and
// surrounding blanks aside).
bool isPlayerSaveFolder(std::string_view folder);

}  // namespace ScriptReach
