#pragma once
// The sound front end ("flixel.system.frontEnds.SoundFrontEnd", FlxG.sound).
//
//  - music: null until the first playMusic, then the current music sound; it
//    persists across state switches. playMusic always leaves an FlxSound
//    there, an empty one (length 0) when the asset cannot be loaded.
//  - play: a one-shot (autoDestroy by default) added to `list`. One-shots are
//    not pooled: each play makes a new sound; finished ones leave the list.
//  - list: sounds under the engine's care: they pause with the game (pause(),
//    and the window losing focus while FlxG.autoPause) and the non-persistent
//    ones are destroyed at every state switch.
//  - volume (0..1) and muted scale every sound.
//  - muteKeys / volumeDownKeys / volumeUpKeys: key codes tested every tick;
//    mute toggles, the volume steps by 0.1. An empty list disables that key.
//    Each change shows the tray and writes the main-save keys "volume" and
//    "mute" (flushed when the save is bound).
//  - Completion callbacks of every sound run here, on the game thread, in the
//    post-update frame hooks.
#include "core/Array.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/ui/FlxSoundTray.h"

#include <string>
#include <unordered_map>

class SoundFrontEnd : public Object {
    REFLECT_CLASS_DECL(SoundFrontEnd)
public:
    SoundFrontEnd();

    // FlxG.sound's music: null before the front end exists or before the
    // first playMusic (C++ only).
    static Ref<FlxSound> currentMusic();

    Ref<FlxSound> music;
    Ref<FlxTypedGroup<FlxSound>> list = make<FlxTypedGroup<FlxSound>>();
    double volume = 1;
    bool muted = false;
    bool soundTrayEnabled = true;
    Array<int> muteKeys = newArray<int>({48, 96});
    Array<int> volumeDownKeys = newArray<int>({189, 109});
    Array<int> volumeUpKeys = newArray<int>({187, 107});
    Ref<FlxSoundTray> soundTray = make<FlxSoundTray>();

    Ref<FlxSound> play(const Dynamic& sound, double volume = 1, bool looped = false, const Dynamic& group = nullptr,
                       bool autoDestroy = true, std::function<void()> onComplete = {});
    void playMusic(const Dynamic& sound, double volume = 1, bool looped = true, const Dynamic& group = nullptr);
    Ref<FlxSound> load(const Dynamic& sound = nullptr, double volume = 1, bool looped = false,
                       const Dynamic& group = nullptr, bool autoDestroy = false, bool autoPlay = false,
                       const Dynamic& url = nullptr, std::function<void()> onComplete = {});
    // A decoded sound by file path, decoded once.
    Ref<Sound> cache(const std::string& path);
    void clearCache();

    void pause();
    void resume();
    // Destroys the sounds in the list (not persistent ones unless forced).
    void destroy(bool forceDestroy = false);
    void toggleMuted();
    void changeVolume(double amount);
    void showSoundTray(bool up = false);

    double set_volume(double v);
    bool set_muted(bool m);

    void onFocusLost();
    void onFocus();
    // Volume keys and the tray (post-update).
    void update(double elapsed);
    // Runs the completion callbacks of the sounds whose voices ended.
    void dispatchMixerEvents();

private:
    void applyMaster();
    void saveSettings();
    std::unordered_map<std::string, Ref<Sound>> cache_;
};
