// The stage record's defaults, the stages by name and the play state's set of them.
#include "stages/StageBase.h"

#include "PlayState.h"
#include "stages/GrumbStage.h"
#include "stages/LimoStage.h"
#include "stages/MallEvilStage.h"
#include "stages/MallStage.h"
#include "stages/PhillyStage.h"
#include "stages/SchoolEvilStage.h"
#include "stages/SchoolStage.h"
#include "stages/SpookyStage.h"
#include "stages/StageStage.h"
#include "stages/TankStage.h"
#include "stages/WhoStage.h"

#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"

#include <algorithm>
#include <utility>

// Finds a stage by name through one table and keeps a play state's stage objects, each made on
// first use. Every object works on the same StageParts, whose random tank values fall back to 6
// and 0 if FlxG.random does not exist yet. The table's functions give a stage's files and
// girlfriend without making the stage. A name outside the table gets the base class.
StageParts::StageParts() {
    wiggleShit = make<WiggleEffect>();
    tankSpeed = FlxG::random ? FlxG::random->float_(5, 7) : 6;
    tankAngle = FlxG::random ? FlxG::random->int_(-90, 45) : 0;
}

StageBase::StageBase(PlayState& game) : game(game), parts(game.stageParts()) {}

namespace {

struct BuiltIn {
    const char* name;
    std::unique_ptr<StageBase> (*make)(PlayState&);
    void (*files)(StageFiles&, const StageFiles::For&);
    const char* girlfriend;
};

template <class S>
constexpr BuiltIn builtIn(const char* name) {
    // A class without its own kGirlfriend, such as PhillyStage, gets StageBase's through
    // inheritance. The lambda captures nothing, so it converts to the plain function pointer the
    // row holds.
    return {name, [](PlayState& game) -> std::unique_ptr<StageBase> { return std::make_unique<S>(game); }, &S::files,
            S::kGirlfriend};
}

const BuiltIn kBuiltIn[] = {
    builtIn<StageStage>("stage"),   builtIn<SpookyStage>("spooky"),
    builtIn<PhillyStage>("philly"), builtIn<LimoStage>("limo"),
    builtIn<MallStage>("mall"),     builtIn<MallEvilStage>("mallEvil"),
    builtIn<SchoolStage>("school"), builtIn<SchoolEvilStage>("schoolEvil"),
    builtIn<TankStage>("tank"),     builtIn<GrumbStage>("stageGrumb"),
    builtIn<WhoStage>("stageWho"),
};
constexpr size_t kBuiltInCount = std::size(kBuiltIn);

// The built-in stage's index of a name; kBuiltInCount for any other name.
size_t indexOf(const std::string& name) {
    for (size_t i = 0; i < kBuiltInCount; ++i)
        if (name == kBuiltIn[i].name) return i;
    return kBuiltInCount;
}

}  // namespace

bool StageFiles::For::has(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
}

std::unique_ptr<StageBase> StageBase::forName(const std::string& name, PlayState& game) {
    size_t i = indexOf(name);
    return i < kBuiltInCount ? kBuiltIn[i].make(game) : std::make_unique<StageBase>(game);
}

StageFiles StageBase::filesOf(const std::string& name, const StageFiles::For& song) {
    StageFiles out;
    size_t i = indexOf(name);
    if (i < kBuiltInCount) kBuiltIn[i].files(out, song);
    return out;
}

std::string StageBase::girlfriendOf(const std::string& name) {
    size_t i = indexOf(name);
    return i < kBuiltInCount ? kBuiltIn[i].girlfriend : kGirlfriend;
}

// Clearing the timer after the cancel lets this run twice without harm; either member is null if
// its stage was never built.
void StageBase::stop(StageParts& parts) {
    if (parts.carTimer) parts.carTimer->cancel();
    parts.carTimer = nullptr;
    if (parts.trainSound) parts.trainSound->stop();
}

StageBase& StageSet::change() {
    // Fails the build when a stage is added to the table without enlarging made_, which needs one
    // more slot for the base.
    static_assert(std::tuple_size_v<decltype(made_)> == kBuiltInCount + 1);
    name_ = PlaySession::curStage;
    // An unknown name gives kBuiltInCount, the last slot, so all such names share one base object.
    // name_ is still updated, or current() would come here on every call.
    size_t i = indexOf(name_);
    if (!made_[i]) made_[i] = StageBase::forName(name_, game_);
    current_ = made_[i].get();
    return *current_;
}
