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

#include <utility>

StageParts::StageParts() {
    wiggleShit = make<WiggleEffect>();
    tankSpeed = FlxG::random ? FlxG::random->float_(5, 7) : 6;
    tankAngle = FlxG::random ? FlxG::random->int_(-90, 45) : 0;
}

StageBase::StageBase(PlayState& game) : game(game), parts(game.stageParts()) {}

namespace {

using Maker = std::unique_ptr<StageBase> (*)(PlayState&);

template <class S>
std::unique_ptr<StageBase> makeStage(PlayState& game) {
    return std::make_unique<S>(game);
}

const std::pair<const char*, Maker> kBuiltIn[] = {
    {"stage", makeStage<StageStage>},   {"spooky", makeStage<SpookyStage>},
    {"philly", makeStage<PhillyStage>}, {"limo", makeStage<LimoStage>},
    {"mall", makeStage<MallStage>},     {"mallEvil", makeStage<MallEvilStage>},
    {"school", makeStage<SchoolStage>}, {"schoolEvil", makeStage<SchoolEvilStage>},
    {"tank", makeStage<TankStage>},     {"stageGrumb", makeStage<GrumbStage>},
    {"stageWho", makeStage<WhoStage>},
};
constexpr size_t kBuiltInCount = std::size(kBuiltIn);

// The built-in stage's index of a name; kBuiltInCount for any other name.
size_t indexOf(const std::string& name) {
    for (size_t i = 0; i < kBuiltInCount; ++i)
        if (name == kBuiltIn[i].first) return i;
    return kBuiltInCount;
}

}  // namespace

std::unique_ptr<StageBase> StageBase::forName(const std::string& name, PlayState& game) {
    size_t i = indexOf(name);
    return i < kBuiltInCount ? kBuiltIn[i].second(game) : std::make_unique<StageBase>(game);
}

void StageBase::stop(StageParts& parts) {
    if (parts.carTimer) parts.carTimer->cancel();
    parts.carTimer = nullptr;
    if (parts.trainSound) parts.trainSound->stop();
}

StageBase& StageSet::change() {
    static_assert(std::tuple_size_v<decltype(made_)> == kBuiltInCount + 1);
    name_ = PlaySession::curStage;
    size_t i = indexOf(name_);
    if (!made_[i]) made_[i] = StageBase::forName(name_, game_);
    current_ = made_[i].get();
    return *current_;
}
