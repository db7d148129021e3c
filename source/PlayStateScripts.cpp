// The script bridge: starting the song's script hosts, delivering hooks and
// shared globals, the tagged objects scripts reach, run-time shaders, the
// on-screen script log, preloaded characters and the draw-order helpers.
//
// Script files come from content folders only: a key that is not a plain
// relative path, or a file that is not a content file (luasandbox::refusal),
// is refused with a red log line.
#include "PlayState.h"

#include "ClientPrefs.h"
#include "Controls.h"
#include "JivvinLua.h"
#include "JivvinLuaSandbox.h"
#include "Paths.h"
#include "PlayerSettings.h"

#include "core/Trace.h"
#include "sys/FileSystem.h"

#include <algorithm>

namespace {

const FlxColor kRed(0xFFFF0000u);
constexpr int kDebugLines = 34;  // a new line pushes the 35th out

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

Dynamic PlayState::callOnLuas(const std::string& event, const DynArray& args, bool ignoreStops,
                              const DynArray& exclusions) {
    if (!luaArray || luaArray->empty()) return JivvinLua::Function_Continue;
    return JivvinLua::callOnHosts(luaArray, event, args ? args : newDynArray(), ignoreStops, exclusions);
}

void PlayState::setOnLuas(const std::string& variable, const Dynamic& arg) {
    if (!luaArray) return;
    Array<Ref<JivvinLua>> hosts = luaArray;
    int n = hosts->length();
    for (int i = 0; i < n && i < hosts->length(); ++i)
        if (Ref<JivvinLua> host = hosts->items[static_cast<size_t>(i)]) host->set(variable, arg);
}

void PlayState::startLua(const std::string& path) {
    auto host = make<JivvinLua>(path);
    luaArray->push(host);
}

// The file of a content key: the mod copy, else the base one; "" when neither
// is there or the key is refused. A refused copy is passed over.
std::string PlayState::scriptFileFor(const std::string& key) {
    auto refused = [this](const std::string& why) {
        TRACE(why);
        addTextToDebug(why, kRed);
    };
    if (std::string why = luasandbox::nameRefusal("mods/" + key); !why.empty()) {
        refused(why);
        return "";
    }
    return luasandbox::findScript(key, refused);
}

void PlayState::startLuaFor(const std::string& key) {
    std::string path = scriptFileFor(key);
    if (!path.empty()) startLua(path);
}

// Every ".lua" file of the sub-path in the global mods (last to first), the
// current mod, the mods root and the base assets; a name found in an earlier
// folder hides the same name in later ones.
void PlayState::startLuasInFolders(const std::string& subPath) {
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
            std::string path = folder + name;
            if (std::string why = luasandbox::refusal(path); !why.empty()) {
                TRACE(why);
                addTextToDebug(why, kRed);
                continue;
            }
            if (!Paths::isContentFile(path)) continue;  // gone since the listing
            loaded.push_back(name);
            startLua(path);
        }
    }
}

void PlayState::startNoteTypeAndEventLuas() {
    if (noteTypeMap)
        for (const std::string& type : noteTypeMap->keys()) startLuaFor("custom_notetypes/" + type + ".lua");
    if (eventPushedMap)
        for (const std::string& event : eventPushedMap->keys()) startLuaFor("custom_events/" + event + ".lua");
}

void PlayState::startCharacterLua(const std::string& name) {
    std::string path = scriptFileFor("characters/" + name + ".lua");
    if (path.empty()) return;
    for (const Ref<JivvinLua>& host : luaArray->items)
        if (host && host->scriptName == path) return;
    startLua(path);
}

// Every host gets "onDestroy" and is stopped; removed ones too.
void PlayState::stopLuas() {
    Array<Ref<JivvinLua>> hosts = luaArray;
    for (int i = 0; i < hosts->length(); ++i)
        if (Ref<JivvinLua> host = hosts->items[static_cast<size_t>(i)]) {
            host->call("onDestroy", newDynArray());
            host->stop();
        }
    luaArray = newArray<Ref<JivvinLua>>();
    hosts->clear();
    JivvinLua::closeRetired();
    JivvinLua::hscript = nullptr;
}

void PlayState::addTextToDebug(const std::string& text, FlxColor color) {
    if (!luaDebugGroup) return;
    luaDebugGroup->forEachAlive([](const Ref<FlxBasic>& b) {
        if (auto* line = dynamic_cast<FlxObject*>(b.get())) line->y += 20;
    });
    // The 35th line goes, closing the gap, so the group never holds more than 35.
    if (luaDebugGroup->members->length() > kDebugLines) {
        if (Ref<FlxBasic> last = luaDebugGroup->members->at(kDebugLines)) {
            last->destroy();
            luaDebugGroup->remove(last, true);
        } else {
            luaDebugGroup->members->removeAtDyn(kDebugLines);
        }
    }
    luaDebugGroup->insert(0, make<DebugLuaText>(text, Ref<FlxGroup>(luaDebugGroup.get()), color));
}

Ref<FlxSprite> PlayState::getLuaObject(const std::string& tag, bool text) {
    if (modchartSprites)
        if (const auto* s = modchartSprites->find(tag)) return *s;
    if (text && modchartTexts)
        if (const auto* t = modchartTexts->find(tag)) return *t;
    if (variables)
        if (const Dynamic* v = variables->find(tag)) return v->asRef<FlxSprite>();
    return nullptr;
}

bool PlayState::getControl(const std::string& key) {
    if (!PlayerSettings::player1 || !PlayerSettings::player1->controls) return false;
    return Dynamic(PlayerSettings::player1->controls).get(key).asBool();
}

bool PlayState::initLuaShader(const std::string& name, int) {
    if (!ClientPrefs::shaders) return false;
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
        if (frag.isNull() && vert.isNull()) continue;
        runtimeShaders->set(name, newDynArray({frag, vert}));
        return true;
    }
    return false;
}

Ref<FlxRuntimeShader> PlayState::createRuntimeShader(const std::string& name) {
    if (!ClientPrefs::shaders) return make<FlxRuntimeShader>();
    if (!runtimeShaders->exists(name) && !initLuaShader(name)) return make<FlxRuntimeShader>();
    DynArray sources = runtimeShaders->get(name);
    return make<FlxRuntimeShader>(sources ? sources->at(0) : Dynamic(), sources ? sources->at(1) : Dynamic());
}

void PlayState::addCharacterToList(const std::string& newCharacter, int type) {
    switch (type) {
    case 0:
        if (!boyfriendMap->exists(newCharacter)) {
            auto who = make<Boyfriend>(0, 0, newCharacter);
            boyfriendMap->set(newCharacter, who);
            boyfriendGroup->add(who);
            startCharacterPos(who);
            who->set_alpha(0.00001);
            startCharacterLua(who->curCharacter);
        }
        break;
    case 1:
        if (!dadMap->exists(newCharacter)) {
            auto who = make<Character>(0, 0, newCharacter);
            dadMap->set(newCharacter, who);
            dadGroup->add(who);
            startCharacterPos(who, true);
            who->set_alpha(0.00001);
            startCharacterLua(who->curCharacter);
        }
        break;
    case 2:
        if (gf && !gfMap->exists(newCharacter)) {
            auto who = make<Character>(0, 0, newCharacter);
            who->scrollFactor->set(0.95, 0.95);
            gfMap->set(newCharacter, who);
            gfGroup->add(who);
            startCharacterPos(who);
            who->set_alpha(0.00001);
            startCharacterLua(who->curCharacter);
        }
        break;
    default: break;
    }
}

void PlayState::addBehindGF(const Ref<FlxBasic>& obj) { insert(members->indexOf(gfGroup), obj); }
void PlayState::addBehindBF(const Ref<FlxBasic>& obj) { insert(members->indexOf(boyfriendGroup), obj); }
void PlayState::addBehindDad(const Ref<FlxBasic>& obj) { insert(members->indexOf(dadGroup), obj); }
