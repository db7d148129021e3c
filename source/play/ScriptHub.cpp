// A screen's scripts: starting and stopping the hosts, delivering hooks and
// shared globals, the tagged objects, run-time shaders and the script log.
#include "play/ScriptHub.h"

#include "ClientPrefs.h"
#include "Controls.h"
#include "DebugLuaText.h"
#include "JivvinLua.h"
#include "JivvinLuaSandbox.h"
#include "ModchartSprite.h"
#include "ModchartText.h"
#include "Paths.h"
#include "PlayerSettings.h"

#include "core/ClassInfo.h"
#include "core/Trace.h"
#include "flixel/FlxState.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/FlxTimer.h"
#include "sys/FileSystem.h"

#include <algorithm>
#include <vector>

namespace {

const FlxColor kRed(0xFFFF0000u);
constexpr int kDebugLines = 34;  // a new line pushes the 35th out

// The length test comes first because both sizes are unsigned: for a name shorter than the suffix,
// s.size() - n would wrap round to a huge position. For "foo.lua" and ".lua" the comparison starts
// at 7 - 4 = 3.
bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

// The registries start as empty maps, so lookups need no set-up first. luaDebugGroup stays null
// until it is assigned from outside, and addTextToDebug drops its lines while it is.
ScriptHub::ScriptHub(FlxState* screen)
    : luaArray(newArray<Ref<JivvinLua>>()),
      variables(newMap<std::string, Dynamic>()),
      modchartTweens(newMap<std::string, Ref<FlxTween>>()),
      modchartSprites(newMap<std::string, Ref<ModchartSprite>>()),
      modchartTimers(newMap<std::string, Ref<FlxTimer>>()),
      modchartSounds(newMap<std::string, Ref<FlxSound>>()),
      modchartTexts(newMap<std::string, Ref<ModchartText>>()),
      modchartSaves(newMap<std::string, Ref<FlxSave>>()),
      runtimeShaders(newMap<std::string, DynArray>()),
      screen_(screen) {}

ScriptHub::~ScriptHub() = default;

// Clearing playerDead along with the link makes atGameOver() answer false from here on, so the hub
// no longer calls into the screen's own test.
void ScriptHub::detach() noexcept {
    screen_ = nullptr;
    playerDead = nullptr;
}

Dynamic ScriptHub::root() const {
    // The screen is tested before its callback. If the class is not registered under this name,
    // the path root falls back to the screen even while the player is dead.
    if (screen_ && atGameOver())
        if (const ClassInfo* over = Classes::find("GameOverSubstate")) return over->getStatic("instance");
    return Dynamic(screen_);
}

Dynamic ScriptHub::callOnLuas(const std::string& event, const DynArray& args, bool ignoreStops,
                              const DynArray& exclusions) {
    // With no hosts the answer is the neutral one, the same value that means no script objected.
    if (!luaArray || luaArray->empty()) return JivvinLua::Function_Continue;
    return JivvinLua::callOnHosts(luaArray, event, args ? args : newDynArray(), ignoreStops, exclusions);
}

bool ScriptHub::anyDefines(const std::string& event) const {
    if (!luaArray) return false;
    for (const Ref<JivvinLua>& host : luaArray->items)
        if (host && host->defines(event)) return true;
    return false;
}

void ScriptHub::setOnLuas(const std::string& variable, const Dynamic& arg) {
    if (!luaArray) return;
    // The walk holds the array itself, because stopLuas puts a new one in luaArray. The count
    // taken at the start leaves out hosts pushed during the walk, and the second bound ends it if
    // the array shrinks.
    Array<Ref<JivvinLua>> hosts = luaArray;
    int n = hosts->length();
    for (int i = 0; i < n && i < hosts->length(); ++i)
        if (Ref<JivvinLua> host = hosts->items[static_cast<size_t>(i)]) host->set(variable, arg);
}

void ScriptHub::startLua(const std::string& path) {
    // The host joins the list only once it is constructed, so hooks and globals delivered during
    // its construction do not reach it.
    auto host = make<JivvinLua>(path);
    luaArray->push(host);
}

std::string ScriptHub::scriptFileFor(const std::string& key) {
    auto refused = [this](const std::string& why) {
        TRACE(why);
        addTextToDebug(why, kRed);
    };
    // The key is checked in the form of a path under mods before the search starts. The empty
    // result stands for a refusal as well as for a script that was not found, so callers test only
    // for that.
    if (std::string why = luasandbox::nameRefusal("mods/" + key); !why.empty()) {
        refused(why);
        return "";
    }
    return luasandbox::findScript(key, refused);
}

void ScriptHub::startLuaFor(const std::string& key) {
    std::string path = scriptFileFor(key);
    if (!path.empty()) startLua(path);
}

void ScriptHub::startLuasInFolders(const std::string& subPath) {
    // Each folder is put in front of those before it, so the last one added is searched first.
    // With global mods A and B and current mod C the order is B, A, C, the mods root, assets.
    std::vector<std::string> folders{"assets/" + subPath};
    folders.insert(folders.begin(), "mods/" + subPath);
    if (!Paths::currentModDirectory.empty())
        folders.insert(folders.begin(), "mods/" + Paths::currentModDirectory + "/" + subPath);
    if (Array<std::string> mods = Paths::getGlobalMods())
        for (const std::string& mod : mods->items) folders.insert(folders.begin(), "mods/" + mod + "/" + subPath);

    std::vector<std::string> loaded;
    for (const std::string& folder : folders) {
        if (!FileSystem::isDirectory(folder)) continue;
        Array<std::string> names = FileSystem::readDirectory(folder);
        for (const std::string& name : names->items) {
            if (!endsWith(name, ".lua") || std::find(loaded.begin(), loaded.end(), name) != loaded.end()) continue;
            // Nothing is put between folder and name, so subPath has to end with a slash.
            std::string path = folder + name;
            if (std::string why = luasandbox::refusal(path); !why.empty()) {
                TRACE(why);
                addTextToDebug(why, kRed);
                continue;
            }
            if (!Paths::isContentFile(path)) continue;  // gone since the listing
            // A name is noted only once its file has passed both checks, so a refused file does
            // not hide one of the same name in a later folder.
            loaded.push_back(name);
            startLua(path);
        }
    }
}

void ScriptHub::startCharacterLua(const std::string& name) {
    std::string path = scriptFileFor("characters/" + name + ".lua");
    if (path.empty()) return;
    // Hosts are compared by resolved path, not by character name: the same name found in another
    // mod's folder counts as a different script.
    for (const Ref<JivvinLua>& host : luaArray->items)
        if (host && host->scriptName == path) return;
    startLua(path);
}

void ScriptHub::stopLuas() {
    Array<Ref<JivvinLua>> hosts = luaArray;
    // The length is read again on each turn and luaArray is still this array, so a script started
    // by an onDestroy hook is stopped too.
    for (int i = 0; i < hosts->length(); ++i)
        if (Ref<JivvinLua> host = hosts->items[static_cast<size_t>(i)]) {
            host->call("onDestroy", newDynArray());
            host->stop();
        }
    // The fresh list goes in before the old one is emptied. Emptying it also ends a setOnLuas walk
    // still holding the old array, since its index is then past the length.
    luaArray = newArray<Ref<JivvinLua>>();
    hosts->clear();
    JivvinLua::closeRetired();
    JivvinLua::hscript = nullptr;
}

void ScriptHub::addTextToDebug(const std::string& text, FlxColor color) {
    if (!luaDebugGroup) return;
    // The older lines move down 20 pixels before the new one is inserted, so the new line keeps
    // its own place at the top.
    luaDebugGroup->forEachAlive([](const Ref<FlxBasic>& b) {
        if (auto* line = dynamic_cast<FlxObject*>(b.get())) line->y += 20;
    });
    // The 35th line goes, closing the gap, so the group never holds more than 35.
    if (luaDebugGroup->members->length() > kDebugLines) {
        // With 35 members the one at index 34 goes, leaving 34, and the insert below makes 35
        // again.
        if (Ref<FlxBasic> last = luaDebugGroup->members->at(kDebugLines)) {
            last->destroy();
            luaDebugGroup->remove(last, true);
        } else {
            // An empty slot has no object to hand to remove, so it is cut out by index.
            luaDebugGroup->members->removeAtDyn(kDebugLines);
        }
    }
    luaDebugGroup->insert(0, make<DebugLuaText>(text, Ref<FlxGroup>(luaDebugGroup.get()), color));
}

Ref<FlxSprite> ScriptHub::getLuaObject(const std::string& tag, bool text) {
    // A tag that is present ends the search even if its entry is null, so it hides the same tag in
    // the later registries.
    if (modchartSprites)
        if (const auto* s = modchartSprites->find(tag)) return *s;
    if (text && modchartTexts)
        if (const auto* t = modchartTexts->find(tag)) return *t;
    if (variables)
        if (const Dynamic* v = variables->find(tag)) return v->asRef<FlxSprite>();
    return nullptr;
}

bool ScriptHub::getControl(const std::string& key) {
    if (!PlayerSettings::player1 || !PlayerSettings::player1->controls) return false;
    return Dynamic(PlayerSettings::player1->controls).get(key).asBool();
}

bool ScriptHub::initLuaShader(const std::string& name, int) {
    if (!ClientPrefs::shaders) return false;
    // Sources are kept by name after the first load, so later calls do not read the files again.
    if (runtimeShaders->exists(name)) return true;
    // Shader names stay inside the shader folders.
    if (name.empty() || name.find('/') != std::string::npos || !Paths::isSafeKey(name, false)) {
        TRACE("Refusing shader name \"", name, "\"");
        return false;
    }
    std::vector<std::string> folders{"mods/shaders/"};
    if (!Paths::currentModDirectory.empty())
        folders.insert(folders.begin(), "mods/" + Paths::currentModDirectory + "/shaders/");
    if (Array<std::string> mods = Paths::getGlobalMods())
        for (const std::string& mod : mods->items) folders.insert(folders.begin(), "mods/" + mod + "/shaders/");
    for (const std::string& folder : folders) {
        if (!FileSystem::isDirectory(folder)) continue;
        // Mod content: a file that leads out of the content folders reads as missing.
        auto read = [](const std::string& path) -> Dynamic {
            if (auto text = Paths::readContent(path)) return Dynamic(std::move(*text));
            return Dynamic();
        };
        Dynamic frag = read(folder + name + ".frag");
        Dynamic vert = read(folder + name + ".vert");
        // One of the two files is enough, and both are taken from the same folder: a fragment
        // source is not paired with a vertex source from another mod.
        if (frag.isNull() && vert.isNull()) continue;
        runtimeShaders->set(name, newDynArray({frag, vert}));
        return true;
    }
    return false;
}

// The result is a shader object in every case: with shaders switched off or no source found,
// callers get a default one instead of null.
Ref<FlxRuntimeShader> ScriptHub::createRuntimeShader(const std::string& name) {
    if (!ClientPrefs::shaders) return make<FlxRuntimeShader>();
    if (!runtimeShaders->exists(name) && !initLuaShader(name)) return make<FlxRuntimeShader>();
    DynArray sources = runtimeShaders->get(name);
    return make<FlxRuntimeShader>(sources ? sources->at(0) : Dynamic(), sources ? sources->at(1) : Dynamic());
}
