/*
 * Holds a counter that joins several completions, and a loading screen driven by it. The screen's
 * create() asks for the "songs" library; on success it builds the counter, registers the intro
 * timer and the libraries, and the last sub-callback to fire runs onLoad(), which leaves for the
 * target. On failure the screen leaves at once without a counter. update() merely reads the
 * counter to move the bar. The static loadAndSwitchState() bypasses all of this and switches
 * directly.
 */
#include "LoadingState.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "PlayState.h"
#include "StageData.h"
#include "play/SongPreload.h"

#include "core/Function.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxTimer.h"
#include "lime/app/Future.h"
#include "openfl/utils/AssetLibrary.h"
#include "openfl/utils/AssetManifest.h"
#include "openfl/utils/Assets.h"
#include "Controls.h"

#include <cmath>

// ---- MultiCallback ----

MultiCallback::MultiCallback(std::function<void()> cb, const Dynamic& id) : callback(std::move(cb)), logId(id) {}

// Turns sub-callbacks that are still held elsewhere, by a timer or a future for example, into
// calls that do nothing.
MultiCallback::~MultiCallback() { *alive_ = false; }

// Takes the number before raising `length`, so the first id "introComplete" becomes
// "0:introComplete" and two equal ids still get different keys.
Dynamic MultiCallback::add(const Dynamic& id) {
    std::string fullId = std::to_string(length) + ":" + (id.isNull() ? std::string("untitled") : id.asString());
    ++length;
    ++numRemaining;
    // The function holds a weak flag and a plain pointer instead of a reference to the counter.
    // `unfired` stores the function, so a strong reference would form a cycle and keep the counter
    // alive.
    std::weak_ptr<bool> alive = alive_;
    MultiCallback* self = this;
    Dynamic fn = makeFunction([alive, self, fullId](const Args&) {
        if (auto a = alive.lock(); a && *a) self->fire(fullId);
        return Dynamic();
    });
    unfired->set(fullId, fn);
    return fn;
}

void MultiCallback::fire(const std::string& fullId) {
    // Membership in `unfired` is what makes a second call harmless: `numRemaining` drops once per
    // id.
    if (!unfired->exists(fullId)) {
        log("already fired " + fullId);
        return;
    }
    unfired->remove(fullId);
    fired->push(fullId);
    --numRemaining;
    log("fired " + fullId + ", " + std::to_string(numRemaining) + " remaining");
    // Zero means that everything handed out so far has fired, not that no more will be added. A
    // user who adds in several steps must keep one sub-callback open until the last add, as
    // LoadingState::create() does with its intro timer.
    if (numRemaining == 0) {
        log("all callbacks fired");
        Ref<MultiCallback> keep(this);  // the callback may drop the counter
        if (callback) callback();
    }
}

void MultiCallback::log(const std::string& message) {
    if (!logId.isNull()) traceAt("source/LoadingState", 315, logId.asString() + ": " + message);
}

// Returns a new array, so editing the result does not disturb the counter's own list.
Array<std::string> MultiCallback::getFired() const { return newArray<std::string>(fired->items); }

Array<std::string> MultiCallback::getUnfired() const { return newArray<std::string>(unfired->keys()); }

// fire() is not listed, so by name a sub-callback is fired by calling the function that add()
// returned.
REFLECT_CLASS(MultiCallback, Object, "MultiCallback") {
    c.field("callback", &MultiCallback::callback);
    c.field("logId", &MultiCallback::logId);
    c.field("length", &MultiCallback::length);
    c.field("numRemaining", &MultiCallback::numRemaining);
    c.field("unfired", &MultiCallback::unfired);
    c.field("fired", &MultiCallback::fired);
    c.method("add", &MultiCallback::add, {Dynamic()});
    c.method("log", &MultiCallback::log);
    c.method("getFired", &MultiCallback::getFired);
    c.method("getUnfired", &MultiCallback::getUnfired);
    c.ctor<std::function<void()>, Dynamic>({Dynamic()});
}

// ---- LoadingState ----

double LoadingState::MIN_TIME = 1.0;

LoadingState::LoadingState(const Ref<FlxState>& nextState, bool stop, const std::string& dir)
    : target(nextState), stopMusic(stop), directory(dir) {}

Dynamic LoadingState::getNextState(const Dynamic& nextState, bool stop) {
    Dynamic next = StageData::forceNextDirectory;
    // The forced directory serves one switch; left in place, it would also apply to the next one.
    StageData::forceNextDirectory = Dynamic();
    std::string dir = next.isNull() ? "" : next.asString();
    if (dir.empty()) dir = "shared";
    // Happens before the caller switches, so the target is entered with its asset level already
    // set.
    Paths::setCurrentLevel(dir);
    traceAt("source/LoadingState", 162, "Setting asset folder to " + dir);
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic(); stop && m) m->stop();
    return nextState;
}

void LoadingState::loadAndSwitchState(const Ref<FlxState>& nextState, bool stop) {
    Ref<FlxState> next = getNextState(Dynamic(nextState), stop).asRef<FlxState>();
    // The song's files decode while the wipe plays.
    if (dynamic_cast<PlayState*>(next.get())) SongPreload::start();
    MusicBeatState::switchState(next);
}

// Null while no song is set; otherwise the instrumental is looked up by the "song" field.
Ref<Sound> LoadingState::getSongPath() {
    return PlayState::SONG.isNull() ? nullptr : Paths::inst(PlayState::SONG.get("song").asString());
}

Ref<Sound> LoadingState::getVocalPath() {
    return PlayState::SONG.isNull() ? nullptr : Paths::voices(PlayState::SONG.get("song").asString());
}

// Does its work at once and reports through a future that already holds the library or the error
// text, so callers handle failures in onError instead of catching exceptions.
Ref<Future> LoadingState::initSongsManifest() {
    const std::string id = "songs";
    if (auto lib = openfl::Assets::getLibrary(id)) return Future::withValue(Dynamic(lib));
    if (!openfl::Assets::libraryPaths->exists(id))
        return Future::withError(Dynamic("There is no asset library with an ID of \"" + id + "\""));
    std::string path = openfl::Assets::libraryPaths->get(id);
    std::string root;
    // The folder of the manifest file becomes the root: "a/b/songs.json" gives "a/b", and a path
    // without a slash leaves it empty.
    if (size_t slash = path.find_last_of('/'); slash != std::string::npos) root = path.substr(0, slash);
    Ref<openfl::AssetManifest> manifest = openfl::AssetManifest::loadFromFile(path, root);
    if (!manifest) return Future::withError(Dynamic("Cannot parse asset manifest for library \"" + id + "\""));
    Ref<openfl::AssetLibrary> lib = openfl::AssetLibrary::fromManifest(*manifest);
    if (!lib) return Future::withError(Dynamic("Cannot open library \"" + id + "\""));
    return Future::withValue(Dynamic(lib));
}

// Adds to the count only when there is something to wait for; a library already loaded returns
// early. Beyond the two early exits `callbacks` must exist, so create() makes the counter first.
void LoadingState::checkLibrary(const std::string& library) {
    traceAt("source/LoadingState", 101, openfl::Assets::hasLibrary(library) ? "true" : "false");
    if (openfl::Assets::getLibrary(library)) return;
    // Thrown before add(), because a sub-callback registered for an unknown library would never
    // fire and the count would never reach zero.
    if (!openfl::Assets::libraryPaths->exists(library)) throw RuntimeError("Missing library: " + library);
    // Registered before the load starts, so a load that completes immediately is still counted.
    Dynamic done = callbacks->add("library:" + library);
    openfl::Assets::loadLibrary(library)->onComplete([done](const Dynamic&) { done({}); });
}

// Does nothing when the sound is cached or when no counter exists yet.
void LoadingState::checkLoadSong(const std::string& path) {
    if (openfl::Assets::cache->hasSound(path) || !callbacks) return;
    Dynamic done = callbacks->add("song:" + path);
    openfl::Assets::loadSound(path)->onComplete([done](const Dynamic&) { done({}); });
}

// Runs when the counter reaches zero. The music plays on until this moment and is stopped only if
// the constructor was asked to.
void LoadingState::onLoad() {
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic(); stopMusic && m) m->stop();
    leaveForTarget();
}

void LoadingState::leaveForTarget() {
    // Both the error path and onLoad() end here, and onLoad() can also be called by name. The flag
    // is set before switching, so a repeated or nested call cannot start a second switch.
    if (left_) return;
    left_ = true;
    if (target) MusicBeatState::switchState(target);
    else TRACE("The loading screen has no screen to go on to");
}

void LoadingState::create() {
    auto bg = make<FlxSprite>(0, 0);
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor(0xFFCAFF4D));
    add(bg);

    jivvay = make<FlxSprite>(0, 0);
    jivvay->loadGraphic(Dynamic(Paths::getPath("images/jivvay.png", Paths::AssetType::IMAGE)));
    // A width of 0 keeps the picture's proportions. The hitbox must be refreshed before
    // screenCenter(), which positions by the sprite's width and height.
    jivvay->setGraphicSize(0, FlxG::height);
    jivvay->updateHitbox();
    jivvay->antialiasing = ClientPrefs::globalAntialiasing;
    add(jivvay);
    jivvay->scrollFactor->set(0, 0);
    jivvay->screenCenter();

    // The bar is 10 pixels high and starts 20 above the lower edge, which leaves a 10 pixel gap
    // beneath it.
    loadBar = make<FlxSprite>(0, FlxG::height - 20);
    loadBar->makeGraphic(FlxG::width, 10, FlxColor(0xFFFF16D2));
    loadBar->screenCenter(FlxAxes::X);
    loadBar->antialiasing = ClientPrefs::globalAntialiasing;
    add(loadBar);

    LoadingState* self = this;
    Ref<Future> songs = initSongsManifest();
    songs->onError([self](const Dynamic& error) {
        // Nothing to wait for: the target loads what it needs as it builds.
        TRACE(error.asString());
        self->leaveForTarget();
    });
    songs->onComplete([self](const Dynamic&) {
        self->callbacks = make<MultiCallback>([self] { self->onLoad(); });
        // Registered first to hold the count above zero while libraries are added. If all
        // libraries are already loaded it is the sole entry, and the screen leaves when the 1.5 s
        // timer ends.
        Dynamic introComplete = self->callbacks->add("introComplete");
        // An unknown library must not end the screen: the error is caught here so the timer below
        // still starts. A throw for "shared" also skips the extra library.
        try {
            self->checkLibrary("shared");
            if (!self->directory.empty() && self->directory != "shared") self->checkLibrary(self->directory);
        } catch (const RuntimeError& e) {
            TRACE(e.what());
        }
        if (FlxG::camera) FlxG::camera->fade(FlxG::camera->bgColor, 0.5, true);
        // The timer holds the sub-callback, not the screen, so once the counter is gone a late
        // tick has no effect.
        make<FlxTimer>()->start(1.5, [introComplete](Ref<FlxTimer>) { introComplete({}); });
    });
}

void LoadingState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    if (jivvay) {
        // Closes a tenth of the gap to 88% of the screen width per frame, regardless of elapsed
        // time. At 1280 the goal is 1126.4, so a width of 1280 becomes 1264.
        double goal = 0.88 * FlxG::width;
        jivvay->setGraphicSize(std::trunc(goal + 0.9 * (jivvay->width - goal)));
        // Writes the new size back to `width`, which the next frame's step starts from; without it
        // the easing would stand still.
        jivvay->updateHitbox();
        Ref<Controls> c = get_controls();
        if (c && c->get_ACCEPT()) {
            // Accept widens the picture by 60 pixels, and the easing above pulls it back over the
            // following frames.
            jivvay->setGraphicSize(std::trunc(jivvay->width + 60));
            jivvay->updateHitbox();
        }
    }
    // A length of zero would divide by zero below. With 3 callbacks and 1 remaining the goal is
    // 0.67, and the bar covers half the remaining distance per frame: from 0 towards 1 it goes
    // 0.5, 0.75, 0.875.
    if (callbacks && callbacks->length > 0 && loadBar) {
        targetShit = 1.0 - static_cast<double>(callbacks->numRemaining) / callbacks->length;
        loadBar->scale->x += 0.5 * (targetShit - loadBar->scale->x);
    }
}

void LoadingState::destroy() {
    MusicBeatState::destroy();
    // Releases the counter, so loads finishing after the screen is gone do not call onLoad() on
    // it.
    callbacks = nullptr;
}

// Created by name without arguments, the screen has no target, keeps the music and loads just
// "shared".
REFLECT_CLASS(LoadingState, MusicBeatState, "LoadingState") {
    c.field("target", &LoadingState::target);
    c.field("stopMusic", &LoadingState::stopMusic);
    c.field("directory", &LoadingState::directory);
    c.field("callbacks", &LoadingState::callbacks);
    c.field("targetShit", &LoadingState::targetShit);
    c.field("jivvay", &LoadingState::jivvay);
    c.field("loadBar", &LoadingState::loadBar);
    c.staticField("MIN_TIME", &LoadingState::MIN_TIME);
    c.staticMethod("loadAndSwitchState", &LoadingState::loadAndSwitchState, {false});
    c.staticMethod("getNextState", &LoadingState::getNextState, {false});
    c.staticMethod("getSongPath", &LoadingState::getSongPath);
    c.staticMethod("getVocalPath", &LoadingState::getVocalPath);
    c.staticMethod("initSongsManifest", &LoadingState::initSongsManifest);
    c.method("checkLibrary", &LoadingState::checkLibrary);
    c.method("checkLoadSong", &LoadingState::checkLoadSong);
    c.method("onLoad", &LoadingState::onLoad);
    c.ctor<Ref<FlxState>, bool, std::string>({Dynamic(), false, ""});
}
