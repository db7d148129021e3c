#include "play/SongPreload.h"

#include "Character.h"
#include "ClientPrefs.h"
#include "Paths.h"
#include "PlayState.h"
#include "StageData.h"
#include "StringTools.h"
#include "stages/StageBase.h"

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "haxe/Json.h"
#include "host/FrameHooks.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "openfl/utils/AssetCache.h"
#include "openfl/utils/Assets.h"
#include "openfl/utils/DecodeAhead.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace {

struct Loaded {
    std::vector<Paths::ImageFile> images, sounds;
};

struct State {
    std::unique_ptr<Paths::ImageRecorder> recorder;
    const FlxState* from = nullptr;  // the screen of the choice (compared, never used)
    std::string stage;
    std::map<std::string, Loaded> byStage;
    std::vector<std::string> images, sounds;
    bool hooked = false;
    bool holdSwitches = false;
    bool holding = false;
    std::chrono::steady_clock::time_point holdStart;
};

State& state() {
    static State s;
    return s;
}

// Files in the order first added, each once.
class FileList {
public:
    explicit FileList(std::vector<std::string>& out) : out_(out) { out_.clear(); }
    void add(const std::string& file) {
        if (seen_.insert(file).second) out_.push_back(file);
    }

private:
    std::vector<std::string>& out_;
    std::set<std::string> seen_;
};

// Kept by the build's clear at its start: no need to decode again.
bool imageCached(const Paths::ImageFile& f) {
    return Paths::currentTrackedAssets->exists(f.key) ||
           (openfl::Assets::cache && openfl::Assets::cache->hasBitmapData(f.key));
}
bool soundCached(const Paths::ImageFile& f) {
    return Paths::currentTrackedSounds->exists(f.key) && Paths::localTrackedAssets->contains(f.key);
}

// The JSON object of a content file of at most `maxBytes` (null when the file
// is larger, unreadable, not JSON or not an object).
Dynamic jsonObjectAt(const std::string& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) return Dynamic();
    auto text = Paths::readContent(path);
    if (!text) return Dynamic();
    try {
        Dynamic json = Json::parse(*text, path);
        return json.isAnon() ? json : Dynamic();
    } catch (const std::exception&) {
        return Dynamic();
    }
}

constexpr std::uintmax_t kMaxCharacterFile = 1 << 20;

// The parsed file of a character as Character finds it (null when unusable).
Dynamic characterFile(const std::string& name) {
    std::string key = "characters/" + name + ".json";
    std::string fallback = "assets/characters/" + Character::DEFAULT_CHARACTER + ".json";
    std::string path;
    if (Paths::isSafeKey(key)) {
        path = Paths::modFolders(key);
        if (!Paths::isContentFile(path)) path = "assets/" + key;
    }
    if (path.empty() || !Paths::isContentFile(path)) path = fallback;
    // A file far larger than a character's is left to the build.
    return jsonObjectAt(path, kMaxCharacterFile);
}

std::string iconKey(const std::string& character) {
    std::string name = "icons/" + character;
    if (!Paths::fileExists("images/" + name + ".png", Paths::AssetType::IMAGE)) name = "icons/icon-" + character;
    if (!Paths::fileExists("images/" + name + ".png", Paths::AssetType::IMAGE)) name = "icons/icon-face";
    return name;
}

// The event names of a chart's [time, [[name, value1, value2], ...]] rows;
// the values of its "Change Character" events (the characters the build makes).
void eventsOf(const Dynamic& rows, std::vector<std::string>& names, std::vector<std::string>& characters) {
    if (!rows.isArray()) return;
    for (int r = 0, n = rows.length(); r < n; ++r) {
        Dynamic items = rows.at(r).at(1);
        if (!items.isArray()) continue;
        for (int i = 0, m = items.length(); i < m; ++i) {
            Dynamic item = items.at(i);
            if (!item.isArray() || !item.at(0).isString()) continue;
            std::string name = item.at(0).str();
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
            if (name == "Change Character" && item.at(2).isString()) characters.push_back(item.at(2).str());
        }
    }
}

constexpr std::uintmax_t kMaxEventsFile = 8 << 20;

// The events of data/<song>/events.json, found as the build finds it.
Dynamic eventsFileRows(const std::string& songPath) {
    std::string key = songPath + "/events";
    std::string path = Paths::modsJson(key);
    if (!Paths::onDisk(path)) path = Paths::json(key);
    if (!Paths::onDisk(path) || !Paths::isContentFile(path)) return Dynamic();
    Dynamic json = jsonObjectAt(path, kMaxEventsFile);
    return json.isAnon() ? json.get("song").get("events") : Dynamic();
}

std::string stageOf(const Dynamic& song) {
    std::string stage = song.get("stage").asString();
    if (!stage.empty() && !Paths::isSafeKey(stage)) stage.clear();
    if (stage.empty()) stage = StageData::stageForSong(Paths::formatToSongPath(song.get("song").asString()));
    return stage;
}

// The switch to the play state waits for the workers, a few milliseconds a
// frame and kMaxHoldMs in all; what is not decoded by then is decoded by the
// build's loads.
constexpr double kHoldStepMs = 2;
constexpr double kMaxHoldMs = 130;

// A frame of the leaving wipe does little: while the workers are on the
// song's files it leaves them a few milliseconds of the frame (a paced loop
// sleeps them anyway).
constexpr double kWipeStepMs = 3;

void giveWorkersTime(double ms) {
    auto t0 = std::chrono::steady_clock::now();
    if (openfl::BitmapData::waitPreloaded(ms))
        Sound::waitPreloaded(std::max(
            0.0, ms - std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count()));
}

bool holdSwitch() {
    State& s = state();
    if (!s.holdSwitches || !s.recorder || !s.from || FlxG::state.get() != s.from || !FlxG::game ||
        !dynamic_cast<PlayState*>(FlxG::game->_requestedState.get()))
        return false;
    using Clock = std::chrono::steady_clock;
    auto msSince = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    if (!s.holding) {
        s.holding = true;
        s.holdStart = Clock::now();
    }
    if (msSince(s.holdStart) >= kMaxHoldMs) return false;
    // The build comes in a frame that finds the workers through, not in one
    // that waited for them.
    if (openfl::BitmapData::waitPreloaded(0) && Sound::waitPreloaded(0)) return false;
    auto t0 = Clock::now();
    if (openfl::BitmapData::waitPreloaded(kHoldStepMs)) Sound::waitPreloaded(std::max(0.0, kHoldStepMs - msSince(t0)));
    return true;
}

}  // namespace

void SongPreload::start() {
    finish();
    State& s = state();
    s.images.clear();
    s.sounds.clear();
    const Dynamic& song = PlayState::SONG;
    if (song.isNull()) return;
    std::vector<Paths::ImageFile> images, sounds;
    {
        Paths::QuietLookups quiet;
        auto image = [&images](const std::string& key) {
            if (Paths::isSafeKey(key))
                if (auto f = Paths::imageFile(key)) images.push_back(*f);
        };
        std::string name = song.get("song").asString();
        std::string path = Paths::formatToSongPath(name);
        if (!path.empty() && Paths::isSafeKey(path)) {
            if (song.get("needsVoices").asBool())
                if (auto f = Paths::soundFile("songs", path + "/Voices")) sounds.push_back(*f);
            if (auto f = Paths::soundFile("songs", path + "/Inst")) sounds.push_back(*f);
        }
        s.stage = stageOf(song);
        // The girlfriend as the build picks her.
        StageFiles::For on;
        on.girlfriend = song.get("gfVersion").asString();
        if (on.girlfriend.empty())
            on.girlfriend = path == "stress" ? std::string("pico-speaker") : StageBase::girlfriendOf(s.stage);
        std::vector<std::string> changed;
        eventsOf(song.get("events"), on.events, changed);
        if (!path.empty() && Paths::isSafeKey(path)) eventsOf(eventsFileRows(path), on.events, changed);
        std::vector<std::pair<std::string, bool>> singers = {
            {song.get("player2").asString(), true}, {song.get("player1").asString(), true}, {on.girlfriend, false}};
        for (const std::string& who : changed)
            if (Paths::isSafeKey(who)) singers.emplace_back(who, false);
        for (const auto& [who, withIcon] : singers) {
            if (who.empty()) continue;
            Dynamic file = characterFile(who);
            if (file.isNull()) continue;
            if (file.get("image").isString()) image(file.get("image").asString());
            if (!withIcon) continue;
            Dynamic icon = file.get("healthicon");
            std::string iconName = icon.isNull() ? std::string("bf") : icon.toString();
            if (Paths::isSafeKey("images/icons/icon-" + iconName)) image(iconKey(iconName));
        }
        // The scenery of a built-in stage.
        StageFiles scenery = StageBase::filesOf(s.stage, on);
        for (const std::string& key : scenery.images) image(key);
        // The HUD's pictures and sounds, as the build loads them.
        Dynamic stageFile = StageData::getStageFile(s.stage);
        bool pixel = !stageFile.isNull() && stageFile.get("isPixelStage").asBool();
        std::string pre = pixel ? "pixelUI/" : "", suf = pixel ? "-pixel" : "";
        auto skin = [&song](const char* field, const char* fallback) {
            Dynamic v = song.get(field);
            return v.isString() && !v.str().empty() ? v.str() : std::string(fallback);
        };
        std::string arrows = skin("arrowSkin", "NOTE_assets");
        if (pixel) {
            image("pixelUI/" + arrows);
            image("pixelUI/" + arrows + "ENDS");
        } else {
            image(arrows);
        }
        image(skin("splashSkin", "noteSplashes"));
        for (const char* key : {"timeBar", "healthBar"}) image(key);
        if (!name.empty()) image("cardSong/song-" + name);
        if (pixel)
            for (const char* key : {"pixelUI/ready-pixel", "pixelUI/set-pixel", "pixelUI/date-pixel"}) image(key);
        else
            for (const char* key : {"ready", "set", "go"}) image(key);
        for (const char* key : {"sick", "good", "bad", "shit", "combo"}) image(pre + key + suf);
        for (int i = 0; i < 10; ++i) image(pre + "num" + std::to_string(i) + suf);
        auto sound = [&sounds](const char* folder, const std::string& key) {
            if (Paths::isSafeKey(key))
                if (auto f = Paths::soundFile(folder, key)) sounds.push_back(*f);
        };
        for (const char* key : {"intro3", "intro2", "intro1", "introGo"}) sound("sounds", key + suf);
        for (const char* key : {"missnote1", "missnote2", "missnote3"}) sound("sounds", key);
        for (const std::string& key : scenery.sounds) sound("sounds", key);
        // The pixel dialogue box of the school songs.
        std::string lower = StringTools::toLowerCase(name);
        if (lower == "senpai" || lower == "roses" || lower == "thorns") {
            if (lower != "roses") sound("music", lower == "senpai" ? "Lunchbox" : "LunchboxScary");
            if (lower == "roses") sound("sounds", "ANGRY_TEXT_BOX");
            image(lower == "roses"    ? "weeb/pixelUI/dialogueBox-senpaiMad"
                  : lower == "senpai" ? "weeb/pixelUI/dialogueBox-pixel"
                                      : "weeb/pixelUI/dialogueBox-evil");
            if (lower == "thorns") image("weeb/spiritFaceForward");
            for (const char* key : {"weeb/senpaiPortrait", "weeb/bfPortrait", "weeb/pixelUI/hand_textbox"}) image(key);
            sound("sounds", "pixelText");
        }
        // The build's precache list.
        if (ClientPrefs::hitsoundVolume > 0) sound("sounds", "hitsound");
        // (the build forgets the pause screen's song before it lists the pause music)
        if (ClientPrefs::pauseMusic != "None") sound("music", Paths::formatToSongPath(ClientPrefs::pauseMusic));
        image("alphabet");
    }
    const Loaded& before = s.byStage[s.stage];
    images.insert(images.end(), before.images.begin(), before.images.end());
    sounds.insert(sounds.end(), before.sounds.begin(), before.sounds.end());
    FileList imageFiles(s.images), soundFiles(s.sounds);
    for (const auto& f : images)
        if (!imageCached(f)) imageFiles.add(f.file);
    for (const auto& f : sounds)
        if (!soundCached(f)) soundFiles.add(f.file);
    {
        openfl::DecodeHold hold;  // every worker made before any decodes
        openfl::BitmapData::preload(s.images);
        Sound::preload(s.sounds);
    }

    s.recorder = std::make_unique<Paths::ImageRecorder>();
    s.from = FlxG::state.get();
    s.holding = false;
    if (!s.hooked) {
        s.hooked = true;
        FrameHooks::setSwitchHold(holdSwitch);
        FrameHooks::addPostUpdate(FrameHooks::Order::AfterFrame, [](double) {
            State& st = state();
            if (st.recorder && FlxG::state.get() != st.from) finish();
            else if (st.recorder && st.holdSwitches) {
                // Once the workers are through, the HUD's texts are warmed in
                // a frame with time to spare (not while they decode: the
                // font's first use maps its file, which a worker kept off
                // the cores may hold up).
                if (openfl::BitmapData::waitPreloaded(0) && Sound::waitPreloaded(0)) PlayState::warmHudTexts();
                else giveWorkersTime(kWipeStepMs);
            }
        });
    }
}

void SongPreload::finish() {
    State& s = state();
    if (!s.recorder) return;
    Loaded loaded{std::move(s.recorder->images), std::move(s.recorder->sounds)};
    s.recorder.reset();
    s.from = nullptr;
    openfl::BitmapData::dropPreloaded();
    Sound::dropPreloaded();
    s.byStage[s.stage] = std::move(loaded);
}

bool SongPreload::active() { return state().recorder != nullptr; }

const std::vector<std::string>& SongPreload::images() { return state().images; }
const std::vector<std::string>& SongPreload::sounds() { return state().sounds; }

void SongPreload::holdSwitches(bool on) { state().holdSwitches = on; }

void SongPreload::forget() {
    finish();
    state().byStage.clear();
}
