// The play state's record: construction, the music helper, name checks and teardown.
#include "PlayState.h"

#include "AchievementObject.h"
#include "PlayStateHelpers.h"
#include "WiggleEffect.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"

using playstate::music;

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

PlayState::PlayState() {
    wiggleShit = make<WiggleEffect>();
    tankSpeed = FlxG::random ? FlxG::random->float_(5, 7) : 6;
    tankAngle = FlxG::random ? FlxG::random->int_(-90, 45) : 0;
}

PlayState::~PlayState() { removeKeyListeners(); }

void PlayState::cancelMusicFadeTween() {
    Ref<FlxSound> m = music();
    if (m && m->fadeTween) {
        m->fadeTween->cancel();
        m->fadeTween = nullptr;
    }
}

bool PlayState::safeName(const std::string& name, const char* what) {
    bool bad = name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
               (name.size() > 1 && name[1] == ':');
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7f) bad = true;
    size_t start = 0;
    while (!bad && start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") bad = true;
        start = end + 1;
    }
    if (bad) TRACE(std::string("Refused ") + what + " name: \"" + name + "\"");
    return !bad;
}

void PlayState::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    stopLuas();
    removeKeyListeners();
    // Callbacks hold the play state; dropping the timers breaks those cycles.
    if (startTimer) startTimer->cancel();
    if (finishTimer) finishTimer->cancel();
    startTimer = nullptr;
    finishTimer = nullptr;
    if (Ref<FlxSound> m = music()) m->onComplete = nullptr;
    stopStageAndCamera();
    stopDialogueAndVideo();
    if (scoreTxtTween) scoreTxtTween->cancel();
    scoreTxtTween = nullptr;
    for (const Ref<FlxBasic>& b : members->items)
        if (Ref<AchievementObject> a = refCast<AchievementObject>(b)) a->onFinish = nullptr;
    if (Ref<AchievementObject> a = refCast<AchievementObject>(achievementObj)) a->onFinish = nullptr;
    achievementObj = nullptr;
    // A held note and its pieces hold each other until destroyed; the notes
    // group destroys the spawned ones, the chart's remaining ones go here.
    for (const Ref<Note>& n : unspawnNotes->items)
        if (n) n->destroy();
    unspawnNotes->clear();
    MusicBeatState::destroy();
}
