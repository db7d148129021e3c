// Overlays over the play state (freezing and resuming its running parts),
// the pause overlay, and what window focus changes report.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Discord.h"
#include "PauseSubState.h"
#include "PlayState.h"
#include "play/ScriptHub.h"
#include "PlayStateHelpers.h"

#include "flixel/FlxSubState.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"

namespace {

// Stops and restarts the song's running parts around an overlay, and reports the state of play to
// the presence display. flow.paused links the methods: openPauseMenu sets it, openSubState freezes
// only if it is set, and closeSubState resumes the parts and clears it. The same flag keeps focus
// changes from overwriting the paused text.
void setTimerActive(const Ref<FlxTimer>& t, bool on) {
    if (t && !t->finished) t->active = on;
}


// One routine serves both directions, so whatever is stopped here is also restarted. A tween or
// timer that a script had switched off itself becomes active again on resume.
void freezeRunningParts(PlayState& ps, bool frozen) {
    bool on = !frozen;
    setTimerActive(ps.countdown.startTimer, on);
    setTimerActive(ps.progress.finishTimer, on);
    if (ps.songSpeedTween) ps.songSpeedTween->active = on;
    if (const Ref<FlxTimer>& car = ps.stageParts().carTimer) car->active = on;
    for (Character* c :
         {static_cast<Character*>(ps.singers.boyfriend.get()), ps.singers.gf.get(), ps.singers.dad.get()})
        if (c && c->colorTween) c->colorTween->active = on;
    const ScriptHub& scripts = ps.hub();
    if (scripts.modchartTweens)
        for (const auto& [tag, tween] : scripts.modchartTweens->entries())
            if (tween) tween->active = on;
    if (scripts.modchartTimers)
        for (const auto& [tag, timer] : scripts.modchartTimers->entries())
            if (timer) timer->active = on;
}

}  // namespace

std::string PlayState::presenceState() const {
    std::string song = SONG.isNull() ? std::string() : SONG.get("song").toString();
    // A missing difficulty is written out as "null", giving for example "Song (null)".
    std::string diff = presence.storyDifficultyText.isNull() ? std::string("null")
                                                             : presence.storyDifficultyText.toString();
    return song + " (" + diff + ")";
}

void PlayState::sendPresence(const std::string& details, bool withTimeLeft) {
    std::string icon = hud.iconP2 ? hud.iconP2->getCharacter() : std::string();
    // The time left is in milliseconds: a length of 120000 at position 30000 with an offset of 50
    // leaves 89950.
    if (withTimeLeft)
        DiscordClient::changePresence(details, presenceState(), icon, true,
                                      progress.songLength - Conductor::songPosition - ClientPrefs::noteOffset);
    else DiscordClient::changePresence(details, presenceState(), icon);
}

void PlayState::openSubState(const Ref<FlxSubState>& sub) {
    // An overlay opened without the paused flag lets the music and timers run on under it.
    if (flow.paused && !destroyed_) {
        if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) {
            m->pause();
            if (vocals) vocals->pause();
        }
        freezeRunningParts(*this, true);
    }
    MusicBeatState::openSubState(sub);
}

void PlayState::closeSubState() {
    if (flow.paused && !destroyed_) {
        // This restarts the music as well as the vocals, so it is left out while the song has yet
        // to start.
        if (SoundFrontEnd::currentMusic() && !flow.startingSong) resyncVocals();
        freezeRunningParts(*this, false);
        // Cleared before the script hook, so scripts already see the game as running.
        flow.paused = false;
        callOnLuas("onResume", newDynArray());
        sendPresence(presence.detailsText, countdown.startTimer && countdown.startTimer->finished);
    }
    MusicBeatState::closeSubState();
}

void PlayState::onFocus() {
    if (destroyed_ || health <= 0 || flow.paused) return;
    sendPresence(presence.detailsText, Conductor::songPosition > 0);
}

void PlayState::onFocusLost() {
    if (destroyed_ || health <= 0 || flow.paused) return;
    sendPresence(presence.detailsPausedText, false);
}

void PlayState::openPauseMenu() {
    if (destroyed_) return;
    persistentUpdate = false;
    persistentDraw = true;
    // Must come before openSubState, which would otherwise freeze nothing.
    flow.paused = true;
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) {
        m->pause();
        if (vocals) vocals->pause();
    }
    Ref<FlxPoint> at = singers.boyfriend ? singers.boyfriend->getScreenPosition() : newPoint();
    openSubState(make<PauseSubState>(at->x, at->y));
    sendPresence(presence.detailsPausedText, false);
}
