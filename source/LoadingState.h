#pragma once
// The road into the play state (and a few other screens), and a loading
// screen that scripts can create by name.
//
// getNextState consumes StageData.forceNextDirectory (empty or null means
// "shared"), makes it the current asset level, stops the music when asked and
// returns the target unchanged; loadAndSwitchState switches to it through the
// leaving wipe. No loading screen is shown on this road.
//
// The loading screen ("LoadingState" by name) preloads "shared" and its extra
// library, counted by a MultiCallback with its intro timer (1.5 s after the
// "songs" library is ready), then switches to its target. A library the asset
// system does not know, or a "songs" library that cannot be had, is traced and
// the screen goes on to its target.
#include "MusicBeatState.h"

#include "core/Map.h"
#include "core/Reflect.h"

#include <memory>

class FlxSprite;
class Future;
class Sound;

// Joins several completions into one: add() hands out named sub-callbacks
// ("<n>:<id>"); `callback` runs once when the last outstanding one fires. A
// sub-callback fired again only logs. With a log id, progress is traced.
class MultiCallback : public Object {
    REFLECT_CLASS_DECL(MultiCallback)
public:
    explicit MultiCallback(std::function<void()> callback, const Dynamic& logId = Dynamic());
    ~MultiCallback() override;

    std::function<void()> callback;
    Dynamic logId;  // null: nothing is logged
    int length = 0;
    int numRemaining = 0;
    Map<std::string, Dynamic> unfired = newMap<std::string, Dynamic>();
    Array<std::string> fired = newArray<std::string>();

    // id null or absent: "untitled".
    Dynamic add(const Dynamic& id = Dynamic());
    void log(const std::string& message);
    Array<std::string> getFired() const;
    Array<std::string> getUnfired() const;

private:
    void fire(const std::string& fullId);
    // Sub-callbacks may outlive the counter; they check this first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class LoadingState : public MusicBeatState {
    REFLECT_CLASS_DECL(LoadingState)
public:
    explicit LoadingState(const Ref<FlxState>& target = nullptr, bool stopMusic = false,
                          const std::string& directory = "");

    Ref<FlxState> target;
    bool stopMusic = false;
    std::string directory;
    Ref<MultiCallback> callbacks;
    double targetShit = 0;
    Ref<FlxSprite> jivvay;
    Ref<FlxSprite> loadBar;

    static double MIN_TIME;

    static void loadAndSwitchState(const Ref<FlxState>& target, bool stopMusic = false);
    static Dynamic getNextState(const Dynamic& target, bool stopMusic = false);
    static Ref<Sound> getSongPath();
    static Ref<Sound> getVocalPath();
    static Ref<Future> initSongsManifest();

    void checkLibrary(const std::string& library);
    void checkLoadSong(const std::string& path);
    void onLoad();

    void create() override;
    void update(double elapsed) override;
    void destroy() override;

private:
    void leaveForTarget();
    bool left_ = false;
};
