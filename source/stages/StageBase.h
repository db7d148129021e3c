#pragma once
// A stage's behaviour: its scenery, what it does on every frame, beat and
// countdown tick and when the song starts, and what its chart events build
// and do. A built-in stage has a class of its own (StageBase::forName gives it by
// name); any other name gets this base, which builds and does nothing (its
// stage script may). A stage object works on the play state's stage record
// (StageParts) and touches only its own stage's members there.
#include "PlaySession.h"
#include "stages/StageParts.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class PlayState;

// The files a stage's build and its events' preparation load, named ahead of
// the build without making anything: image keys as Paths::image takes them,
// sound keys of the "sounds" folder.
struct StageFiles {
    std::vector<std::string> images, sounds;
    // What the stage's files depend on besides the settings.
    struct For {
        std::string girlfriend;           // the chart's girlfriend, after the stage's choice
        std::vector<std::string> events;  // the names of the chart's events
        bool has(const std::string& event) const;
    };
};

class StageBase {
public:
    explicit StageBase(PlayState& game);
    virtual ~StageBase() = default;
    StageBase(const StageBase&) = delete;
    StageBase& operator=(const StageBase&) = delete;

    // The stage of a name: a built-in stage's class, or the base for any other.
    static std::unique_ptr<StageBase> forName(const std::string& name, PlayState& game);
    // The files the stage of a name loads while the play state is built, with
    // the settings of now (none for a stage that is not built in).
    static StageFiles filesOf(const std::string& name, const StageFiles::For& song);
    // The girlfriend of a chart that names none, on the stage of a name.
    static std::string girlfriendOf(const std::string& name);

    // create, once the singer groups exist and before they are added: the
    // scenery behind the singers.
    virtual void build() {}
    // The layers create adds around the singer groups: between the
    // girlfriend's and the opponent's, in front of the player's, and above
    // the script log.
    virtual void addBehindOpponent() {}
    virtual void addInFront() {}
    virtual void addOnTop() {}
    // The girlfriend of a chart that names none.
    virtual std::string girlfriend() const { return kGirlfriend; }
    static constexpr const char* kGirlfriend = "gf";
    // The files build() and prepareEvent() load (each built-in stage has its own).
    static void files(StageFiles&, const StageFiles::For&) {}

    // Every frame right after "onUpdate"; every beat after the singers'
    // dances; each countdown tick; the song's start.
    virtual void update(double /*elapsed*/) {}
    virtual void beatHit() {}
    virtual void countdownTick() {}
    virtual void songStart() {}

    // While the chart is read: what an event of this stage needs built.
    virtual void prepareEvent(const std::string& /*name*/) {}
    // This stage's own events ("Dadbattle Spotlight", "Philly Glow", "Kill
    // Henchmen", "Trigger BG Ghouls"), with value1 read as an integer.
    virtual void triggerEvent(const std::string& /*name*/, int /*mode*/) {}
    // "Hey!" reaches the stage's crowd for that many seconds.
    virtual void cheer(double /*seconds*/) {}

    // The play state goes: the stage's timer and sound stop (on any stage).
    static void stop(StageParts& parts);

protected:
    PlayState& game;
    StageParts& parts;
};

// The stage objects of one play state over its stage record. The current one
// follows PlayState.curStage, which a script may change: each built-in stage's
// object is made the first time its name is current and kept with the play
// state, one base object serves every other name.
class StageSet {
public:
    explicit StageSet(PlayState& game) : game_(game) {}
    StageSet(const StageSet&) = delete;
    StageSet& operator=(const StageSet&) = delete;

    StageParts parts;

    StageBase& current() { return current_ && name_ == PlaySession::curStage ? *current_ : change(); }

private:
    StageBase& change();
    PlayState& game_;
    StageBase* current_ = nullptr;
    std::string name_;
    std::array<std::unique_ptr<StageBase>, 12> made_;  // the built-in stages, then the base
};
