// Script sounds and music. A sound played with a tag is kept in the hub's
// modchartSounds (PlayState.modchartSounds by name) under the tag without its
// "." characters; the other callbacks look tags up exactly as given, and most
// take the empty tag for the music track. A tagged sound that ends by itself
// is forgotten, then "onSoundFinished" goes to every script; one that is
// stopped, or replaced by a new sound under its tag, sends nothing.
// "soundFadeCancel" only stops a fade: the sound stays registered.
#include "JivvinLuaCommon.h"

#include "Paths.h"

#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxTween.h"

using namespace luacb;

namespace {

// Looks a sound up by its stored, dotless key: one played as "boss.hit" is found here as
// "bosshit". The result is null for an empty tag, a missing hub or map and an unknown tag, so
// callers test it before use.
Ref<FlxSound> tagged(const std::string& tag) {
    ScriptHub* h = hub();
    if (tag.empty() || !h || !h->modchartSounds) return nullptr;
    const Ref<FlxSound>* s = h->modchartSounds->find(tag);
    return s ? *s : nullptr;
}

// The empty tag names the music; any other tag a registered sound.
Ref<FlxSound> tagOrMusic(const std::string& tag) { return tag.empty() ? SoundFrontEnd::currentMusic() : tagged(tag); }

const LuaCallbackTable soundCallbacks(
    109, {
             {"playMusic",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  // A script that leaves out the volume gets 1. Without a sound front end the call
                  // does nothing.
                  if (FlxG::sound) FlxG::sound->playMusic(Dynamic(Paths::music(a.str(0))), a.num(1, 1), a.boolean(2));
                  return Dynamic();
              }},
             {"playSound",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  ScriptHub* h = hub();
                  if (!FlxG::sound) return Dynamic();
                  Dynamic file(Paths::sound(a.str(0)));
                  double volume = a.num(1, 1);
                  std::string given = a.str(2);
                  // Without a tag the sound gets neither a map entry nor a completion handler, so
                  // scripts can't address it later and hear nothing when it ends.
                  if (given.empty() || !h) {
                      FlxG::sound->play(file, volume);
                      return Dynamic();
                  }
                  std::string tag = withoutDots(given);
                  // The old sound is silenced before the new one starts. A reference of its own
                  // keeps it alive apart from the map's slot, and clearing onComplete before
                  // stop() keeps the handler below from reporting the replaced sound as finished.
                  if (const Ref<FlxSound>* old = h->modchartSounds->find(tag); old && *old) {
                      Ref<FlxSound> replaced = *old;
                      replaced->onComplete = nullptr;
                      replaced->stop();
                  }
                  Ref<FlxSound> snd = FlxG::sound->play(file, volume);
                  if (!snd) return Dynamic();
                  // The handler runs long after this callback has returned, so it owns a copy of
                  // the tag and asks for the hub again. The sound's address is kept just for the
                  // comparison below and is not read through.
                  snd->onComplete = [tag, self = snd.get()] {
                      ScriptHub* now = hub();
                      if (!now) return;
                      // The tag may name a newer sound by now, and removing it without this
                      // comparison would unregister that one. The entry goes before the event is
                      // sent, so a script that replays the tag from "onSoundFinished" keeps its
                      // new entry.
                      if (const Ref<FlxSound>* s = now->modchartSounds->find(tag); s && s->get() == self)
                          now->modchartSounds->remove(tag);
                      now->callOnLuas("onSoundFinished", newDynArray({Dynamic(tag)}));
                  };
                  h->modchartSounds->set(tag, snd);
                  return Dynamic();
              }},
             {"stopSound",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  std::string tag = a.str(0);
                  if (Ref<FlxSound> snd = tagged(tag)) {
                      // tagged() gives a sound only when the hub and its map exist, so neither is
                      // tested again here.
                      hub()->modchartSounds->remove(tag);
                      snd->onComplete = nullptr;
                      snd->stop();
                  }
                  return Dynamic();
              }},
             {"pauseSound",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  if (Ref<FlxSound> snd = tagged(a.str(0))) snd->pause();
                  return Dynamic();
              }},
             {"resumeSound",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  // play() on a paused sound carries on from where it was paused.
                  if (Ref<FlxSound> snd = tagged(a.str(0))) snd->play();
                  return Dynamic();
              }},
             {"soundFadeIn",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  // With the optional arguments left out, the volume rises from 0 to 1 over the
                  // given duration.
                  if (Ref<FlxSound> snd = tagOrMusic(a.str(0))) snd->fadeIn(a.num(1), a.num(2, 0), a.num(3, 1));
                  return Dynamic();
              }},
             {"soundFadeOut",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  if (Ref<FlxSound> snd = tagOrMusic(a.str(0))) snd->fadeOut(a.num(1), a.num(2, 0));
                  return Dynamic();
              }},
             {"soundFadeCancel",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Ref<FlxSound> snd = tagOrMusic(a.str(0));
                  if (snd && snd->fadeTween) {
                      // The volume stays where the fade had brought it. Clearing the field makes a
                      // second cancel do nothing.
                      snd->fadeTween->cancel();
                      snd->fadeTween = nullptr;
                  }
                  return Dynamic();
              }},
             {"getSoundVolume",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Ref<FlxSound> snd = tagOrMusic(a.str(0));
                  // A silent sound and a missing one both give 0.0; for tagged sounds
                  // "luaSoundExists" tells them apart.
                  return snd ? snd->volume : 0.0;
              }},
             {"setSoundVolume",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  if (Ref<FlxSound> snd = tagOrMusic(a.str(0))) snd->set_volume(a.num(1));
                  return Dynamic();
              }},
             {"getSoundTime",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Ref<FlxSound> snd = tagged(a.str(0));
                  // This lookup has no music fallback, so an empty tag gives 0.0.
                  return snd ? snd->get_time() : 0.0;
              }},
             {"setSoundTime",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Ref<FlxSound> snd = tagged(a.str(0));
                  if (!snd) return Dynamic();
                  // The state is read before pause() changes it. A sound that was playing goes on
                  // from the new position, while a paused one moves there and stays paused.
                  bool wasPlaying = snd->get_playing();
                  snd->pause();
                  snd->set_time(a.num(1));
                  if (wasPlaying) snd->play();
                  return Dynamic();
              }},
         });

}  // namespace
