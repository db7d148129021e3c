/*
 * Owns the music, the list of managed sounds and the master volume, and ties them to the game loop
 * through frame hooks. Each tick the mixer is pumped before the state updates; afterwards its
 * events go to the sounds that own the voices, and then update reads the volume keys, ages the
 * tray and drops destroyed sounds. The music is kept outside the list, so whatever acts on both
 * handles it separately. Volume and mute changes made through the setters meet in applyMaster,
 * which sets the mixer's one master gain.
 */
#include "flixel/system/frontEnds/SoundFrontEnd.h"

#include "audio/Mixer.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/util/FlxSave.h"
#include "host/FrameHooks.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

SoundFrontEnd::SoundFrontEnd() = default;

Ref<FlxSound> SoundFrontEnd::currentMusic() { return FlxG::sound ? FlxG::sound->music : Ref<FlxSound>(); }

Ref<Sound> SoundFrontEnd::cache(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
    auto s = Sound::fromFile(path);
    // The result is stored as it comes, so a null one would also be handed out again until
    // clearCache.
    cache_[path] = s;
    return s;
}

void SoundFrontEnd::clearCache() { cache_.clear(); }

Ref<FlxSound> SoundFrontEnd::load(const Dynamic& sound, double vol, bool looped, const Dynamic&, bool autoDestroy,
                                  bool autoPlay, const Dynamic&, std::function<void()> onComplete) {
    auto s = make<FlxSound>();
    if (!sound.isNull()) s->loadEmbedded(sound, looped, autoDestroy, std::move(onComplete));
    else {
        // With no sound given, the options loadEmbedded would have taken are stored directly, and
        // the empty sound still joins the list.
        s->looped = looped;
        s->autoDestroy = autoDestroy;
        s->onComplete = std::move(onComplete);
    }
    s->set_volume(vol);
    list->add(s);
    if (autoPlay) s->play();
    return s;
}

Ref<FlxSound> SoundFrontEnd::play(const Dynamic& sound, double vol, bool looped, const Dynamic& group, bool autoDestroy,
                                  std::function<void()> onComplete) {
    // autoPlay is passed as false because play() follows here; true would start the sound twice.
    auto s = load(sound, vol, looped, group, autoDestroy, false, nullptr, std::move(onComplete));
    s->play();
    return s;
}

void SoundFrontEnd::playMusic(const Dynamic& sound, double vol, bool looped, const Dynamic&) {
    // The old music is destroyed, not reused, so a reference held from before a playMusic call
    // does not follow the new track.
    if (music) {
        music->stop();
        music->destroy();
    }
    music = make<FlxSound>();
    music->loadEmbedded(sound, looped);
    music->set_volume(vol);
    // Without this flag, destroy(false) would end the music at the next state switch.
    music->persist = true;
    music->play();
}

void SoundFrontEnd::pause() {
    if (music) music->pause();
    list->forEachT([](const Ref<FlxSound>& s) { s->pause(); });
}

void SoundFrontEnd::resume() {
    if (music) music->resume();
    list->forEachT([](const Ref<FlxSound>& s) { s->resume(); });
}

void SoundFrontEnd::onFocusLost() {
    if (music) music->onFocusLost();
    list->forEachT([](const Ref<FlxSound>& s) { s->onFocusLost(); });
}

void SoundFrontEnd::onFocus() {
    if (music) music->onFocus();
    list->forEachT([](const Ref<FlxSound>& s) { s->onFocus(); });
}

void SoundFrontEnd::destroy(bool forceDestroy) {
    if (music && (forceDestroy || !music->persist)) {
        music->destroy();
        music = nullptr;
    }
    // Sounds are collected first and removed afterwards, because removing inside forEachT would
    // change the group while it is being walked. The references held here also keep each sound
    // alive until its destroy() has run.
    std::vector<Ref<FlxSound>> doomed;
    list->forEachT([&](const Ref<FlxSound>& s) {
        if (forceDestroy || !s->persist) doomed.push_back(s);
    });
    for (auto& s : doomed) {
        list->remove(s, true);
        s->destroy();
    }
}

double SoundFrontEnd::set_volume(double v) {
    // A NaN would pass through clamp unchanged, so a value that is not finite becomes full volume
    // instead; 1.7 becomes 1 and -0.2 becomes 0.
    volume = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0;
    applyMaster();
    return volume;
}

bool SoundFrontEnd::set_muted(bool m) {
    muted = m;
    applyMaster();
    return m;
}

// Muting only zeroes the gain and leaves volume as it was, so unmuting brings back the earlier
// level.
void SoundFrontEnd::applyMaster() { Mixer::get().setMasterGain(muted ? 0.0f : static_cast<float>(volume)); }

void SoundFrontEnd::toggleMuted() {
    set_muted(!muted);
    showSoundTray(!muted);
}

void SoundFrontEnd::changeVolume(double amount) {
    // A volume key also unmutes: muted at 0.5, a step down gives 0.4 and audible. The field is set
    // directly because set_volume applies the gain just after. At 1, a step up rounds to 1.1 and
    // is clamped back to 1.
    muted = false;
    // Steps land on tenths (0.1 + 0.2 is 0.3, not 0.30000000000000004).
    set_volume(std::round((volume + amount) * 10) / 10);
    showSoundTray(amount > 0);
}

void SoundFrontEnd::showSoundTray(bool up) {
    // Turning the tray off hides only the display; the settings are saved either way.
    if (soundTrayEnabled && soundTray) soundTray->show(up, volume, muted);
    saveSettings();
}

void SoundFrontEnd::saveSettings() {
    auto& save = FlxG::save;
    if (!save || !save->isBound()) return;
    // A save without data gets an empty object first, so there is something to set the two keys
    // on.
    if (save->data.isNull()) save->data = Dynamic(newAnon());
    save->data.set("volume", volume);
    save->data.set("mute", muted);
    save->flush();
}

void SoundFrontEnd::update(double elapsed) {
    if (FlxG::keys && FlxG::keys->enabled) {
        // One action per tick: if several of these keys go down together, mute wins over down and
        // down over up.
        if (FlxG::keys->anyJustPressed(muteKeys)) toggleMuted();
        else if (FlxG::keys->anyJustPressed(volumeDownKeys)) changeVolume(-0.1);
        else if (FlxG::keys->anyJustPressed(volumeUpKeys)) changeVolume(0.1);
    }
    if (soundTray) soundTray->update(elapsed);
    // Finished one-shots leave the list.
    std::vector<Ref<FlxSound>> gone;
    list->forEachT([&](const Ref<FlxSound>& s) {
        // Both flags are needed: a sound that has merely stopped, without being destroyed, stays
        // in the list and can be played again.
        if (!s->exists && s->destroyed) gone.push_back(s);
    });
    for (auto& s : gone) list->remove(s, true);
}

void SoundFrontEnd::dispatchMixerEvents() {
    auto* mixer = Mixer::existing();
    if (!mixer) return;
    for (auto& e : mixer->takeEvents()) {
        auto* owner = static_cast<FlxSound*>(e.voice->owner);
        // The token tells one use of a voice from another. An event whose token differs from the
        // voice's present one is stale and must not reach the sound that owns the voice now.
        if (!owner || e.token != e.voice->token) continue;
        if (e.kind == Mixer::Event::Ended) owner->handleEnded();
        else owner->handleLooped();
    }
}

Ref<SoundFrontEnd> FlxG::sound = make<SoundFrontEnd>();

namespace {
// The initialiser of this constant exists for its side effect: it registers the hooks during
// static initialisation, and the bool itself carries nothing.
const bool hooksInstalled = [] {
    // The silent clock advances before the state reads positions.
    FrameHooks::addPreUpdate(FrameHooks::Order::AudioClock, [](double elapsed) {
        if (auto* m = Mixer::existing()) m->pump(elapsed);
    });
    FrameHooks::addPostUpdate(FrameHooks::Order::Sounds, [](double elapsed) {
        if (!FlxG::sound) return;
        // Events come before update, so a sound destroyed on ending can leave the list in the same
        // tick.
        FlxG::sound->dispatchMixerEvents();
        FlxG::sound->update(elapsed);
    });
    FrameHooks::addStateSwitch(FrameHooks::Order::Sounds, [] {
        if (FlxG::sound) FlxG::sound->destroy(false);
    });
    FrameHooks::addEventHandler(FrameHooks::Order::Sounds, [](const SDL_Event& e) {
        if (!FlxG::sound || e.type != SDL_WINDOWEVENT || !FlxG::autoPause) return;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FlxG::sound->onFocusLost();
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) FlxG::sound->onFocus();
    });
    return true;
}();
}  // namespace

REFLECT_CLASS(SoundFrontEnd, Object, "flixel.system.frontEnds.SoundFrontEnd") {
    c.field("music", &SoundFrontEnd::music);
    c.readOnly("list", &SoundFrontEnd::list);
    // Writes from scripts go through the setters, so the mixer's gain follows; a plain field would
    // change the number without changing what is heard.
    c.prop("volume", &SoundFrontEnd::volume, &SoundFrontEnd::set_volume);
    c.prop("muted", &SoundFrontEnd::muted, &SoundFrontEnd::set_muted);
    c.field("soundTrayEnabled", &SoundFrontEnd::soundTrayEnabled);
    c.field("muteKeys", &SoundFrontEnd::muteKeys);
    c.field("volumeDownKeys", &SoundFrontEnd::volumeDownKeys);
    c.field("volumeUpKeys", &SoundFrontEnd::volumeUpKeys);
    c.readOnly("soundTray", &SoundFrontEnd::soundTray);
    // The braces hold the defaults of the trailing arguments: play's start at the volume, since
    // its sound is required, while load's cover the sound too.
    c.method("play", &SoundFrontEnd::play, {1, false, nullptr, true, nullptr});
    c.method("playMusic", &SoundFrontEnd::playMusic, {1, true, nullptr});
    c.method("load", &SoundFrontEnd::load, {nullptr, 1, false, nullptr, false, false, nullptr, nullptr});
    c.method("cache", &SoundFrontEnd::cache);
    for (const char* name : {"play", "playMusic", "load", "cache"}) c.contentPaths(name, {0});
    c.method("pause", &SoundFrontEnd::pause);
    c.method("resume", &SoundFrontEnd::resume);
    c.method("destroy", &SoundFrontEnd::destroy, {false});
    c.method("toggleMuted", &SoundFrontEnd::toggleMuted);
    c.method("changeVolume", &SoundFrontEnd::changeVolume);
    c.method("showSoundTray", &SoundFrontEnd::showSoundTray, {false});
}

REFLECT_EXTEND(FlxG) { c.staticField("sound", &FlxG::sound); }
