#pragma once
// The scripts of one screen and what they keep: the running hosts in load
// order, the on-screen script log, and the registries the Lua callbacks work
// on (sprites, texts, tweens, timers, sounds, save slots, shaders and other
// objects by name, each by tag). The play state owns one: its by-name members
// luaArray, modchartSprites, ... are this hub's. The chart editor's test play
// owns its own, the root of its host's object paths.
//
// Callbacks reach the running play state's hub through PlaySession::scripts(),
// and the object their paths start from through root(), without the play
// state's header.
#include "core/Array.h"
#include "core/Map.h"
#include "flixel/util/FlxColor.h"

#include <functional>
#include <string>

class DebugLuaText;
class FlxRuntimeShader;
class FlxSave;
class FlxSound;
class FlxSprite;
class FlxState;
class FlxTimer;
class FlxTween;
class JivvinLua;
class ModchartSprite;
class ModchartText;
template <class T>
class FlxTypedGroup;

class ScriptHub : public Object {
public:
    // The screen the scripts run on (a plain back link: the screen owns its hub).
    explicit ScriptHub(FlxState* screen);
    ~ScriptHub() override;

    Array<Ref<JivvinLua>> luaArray;
    Ref<FlxTypedGroup<DebugLuaText>> luaDebugGroup;
    StringMap variables;
    Map<std::string, Ref<FlxTween>> modchartTweens;
    Map<std::string, Ref<ModchartSprite>> modchartSprites;
    Map<std::string, Ref<FlxTimer>> modchartTimers;
    Map<std::string, Ref<FlxSound>> modchartSounds;
    Map<std::string, Ref<ModchartText>> modchartTexts;
    Map<std::string, Ref<FlxSave>> modchartSaves;
    Map<std::string, DynArray> runtimeShaders;  // [fragment, vertex], null for none

    // The screen's test for a dead player: while it holds, object paths start
    // at the game-over screen. None: never.
    std::function<bool()> playerDead;

    // The screen, or null once it is gone.
    FlxState* screen() const noexcept { return screen_; }
    void detach() noexcept;
    // The root of object paths: the game-over screen while the player is
    // dead, else the screen (null without one).
    Dynamic root() const;
    bool atGameOver() const { return playerDead && playerDead(); }

    // Delivers a hook to every script in load order; the last answer that is
    // not Function_Continue wins. With ignoreStops false, Function_StopLua
    // ends the delivery (and is not taken).
    Dynamic callOnLuas(const std::string& event, const DynArray& args, bool ignoreStops = true,
                       const DynArray& exclusions = nullptr);
    // Whether a script defines the hook `event`: a hook's arguments that cost
    // a search are worked out only then (the others get none, unused).
    bool anyDefines(const std::string& event) const;
    void setOnLuas(const std::string& variable, const Dynamic& arg);
    // A script sprite, else a script text (with text), else a sprite in variables.
    Ref<FlxSprite> getLuaObject(const std::string& tag, bool text = true);
    // A line of the on-screen script log (newest on top, at most 35 lines).
    void addTextToDebug(const std::string& text, FlxColor color);
    bool getControl(const std::string& key);
    bool initLuaShader(const std::string& name, int glslVersion = 120);
    Ref<FlxRuntimeShader> createRuntimeShader(const std::string& name);

    // Starting scripts. Script files come from content folders only: a key
    // that is not a plain relative path, or a file that is not a content file
    // (luasandbox::refusal), is refused with a red log line.
    void startLua(const std::string& path);
    // The mod copy of a content key, else the base one; "" when neither is
    // there or the key is refused.
    std::string scriptFileFor(const std::string& key);
    void startLuaFor(const std::string& key);
    // Every ".lua" file of the sub-path in the global mods (last to first),
    // the current mod, the mods root and the base assets; a name found in an
    // earlier folder hides the same name in later ones.
    void startLuasInFolders(const std::string& subPath);
    // The character's script, once per file.
    void startCharacterLua(const std::string& name);
    // "onDestroy" and stop for every host, the removed ones too.
    void stopLuas();

private:
    FlxState* screen_;
};
