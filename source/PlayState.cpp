// The play state's record: construction, the music helper, name checks and teardown.
#include "PlayState.h"

#include "AchievementObject.h"
#include "PlayStateHelpers.h"
#include "play/ScriptHub.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"

Array<Ref<RatingStep>> PlayState::ratingStuff = newArray<Ref<RatingStep>>({
    make<RatingStep>("You Suck!", 0.2),
    make<RatingStep>("Shit", 0.4),
    make<RatingStep>("Bad", 0.5),
    make<RatingStep>("Bruh", 0.6),
    make<RatingStep>("Meh", 0.69),
    make<RatingStep>("Nice", 0.7),
    make<RatingStep>("Good", 0.8),
    make<RatingStep>("Great", 0.9),
    make<RatingStep>("Sick!", 1),
    make<RatingStep>("Perfect!!", 1),
});

PlayState::PlayState(const Dynamic& transIn, const Dynamic& transOut) : MusicBeatState(transIn, transOut) {}

PlayState::~PlayState() { removeKeyListeners(); }

void PlayState::cancelMusicFadeTween() {
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    if (m && m->fadeTween) {
        m->fadeTween->cancel();
        m->fadeTween = nullptr;
    }
}

void PlayState::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    building_ = PlayBuild();
    hub().stopLuas();
    removeKeyListeners();
    // Callbacks hold the play state; dropping the timers breaks those cycles.
    if (countdown.startTimer) countdown.startTimer->cancel();
    if (progress.finishTimer) progress.finishTimer->cancel();
    countdown.startTimer = nullptr;
    progress.finishTimer = nullptr;
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->onComplete = nullptr;
    // Timers and tweens of the stage, the camera and the speed event hold the play state.
    StageBase::stop(stageParts());
    if (cams.cameraTwn) cams.cameraTwn->cancel();
    cams.cameraTwn = nullptr;
    if (songSpeedTween) songSpeedTween->cancel();
    songSpeedTween = nullptr;
    stopDialogueAndVideo();
    if (hud.scoreTxtTween) hud.scoreTxtTween->cancel();
    hud.scoreTxtTween = nullptr;
    for (const Ref<FlxBasic>& b : members->items)
        if (Ref<AchievementObject> a = refCast<AchievementObject>(b)) a->onFinish = nullptr;
    if (achievementObj) achievementObj->onFinish = nullptr;
    achievementObj = nullptr;
    // A held note and its pieces hold each other until destroyed; the notes
    // group destroys the spawned ones, the chart's remaining ones go here.
    for (const Ref<Note>& n : lanes.unspawnNotes->items)
        if (n) n->destroy();
    lanes.unspawnNotes->clear();
    MusicBeatState::destroy();
}
