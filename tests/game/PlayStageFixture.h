#pragma once
// The built-in stages with a song of the content set that plays on each, and
// helpers to start one and walk what its scenery put on the screen.
#include "PlayStateFixture.h"

#include "flixel/graphics/FlxGraphic.h"
#include "flixel/math/FlxRandom.h"

#include <string>
#include <vector>

struct BuiltInStage {
    const char* stage;
    const char* song;
    int layers;  // scenery layers behind the singers, low quality off
    int lowQualityLayers;
};

inline const std::vector<BuiltInStage>& builtInStages() {
    static const std::vector<BuiltInStage> stages = {
        {"stage", "bopeebo", 5, 2},       {"spooky", "spookeez", 1, 1},
        {"philly", "pico", 6, 4},         {"limo", "satin-panties", 9, 2},
        {"mall", "cocoa", 7, 5},          {"mallEvil", "winter-horrorland", 3, 3},
        {"school", "senpai", 7, 4},       {"schoolEvil", "thorns", 2, 1},
        {"tank", "ugh", 11, 5},           {"stageGrumb", "whos-the-best", 7, 7},
        {"stageWho", "videogames", 1, 1},
    };
    return stages;
}

inline void PrintTo(const BuiltInStage& s, std::ostream* os) { *os << s.stage << " (" << s.song << ")"; }

inline std::string stageTestName(const ::testing::TestParamInfo<BuiltInStage>& info) { return info.param.stage; }

class PlayStageTest : public PlayStateTest {
protected:
    // The play state of a song, built with a fixed random seed.
    Ref<PlayState> startSong(const std::string& song, std::function<void(PlayState&)> before = {}) {
        FlxG::random->set_initialSeed(4242);
        return start(chart(song), before);
    }
    // What the scenery added behind the girlfriend's group, in drawing order.
    static std::vector<Ref<FlxBasic>> layersBehindSingers(PlayState& ps) {
        std::vector<Ref<FlxBasic>> out;
        for (const Ref<FlxBasic>& b : ps.members->items) {
            if (b.get() == ps.singers.gfGroup.get()) break;
            if (b) out.push_back(b);
        }
        return out;
    }
    // The image key a stage sprite shows ("" for none).
    static std::string imageOf(const FlxBasic* b) {
        auto* s = dynamic_cast<const FlxSprite*>(b);
        return s && s->graphic ? s->graphic->key : std::string();
    }
    // Steps until the song position reaches ms (at most limit frames).
    static void stepTo(double ms, double dt = 1.0 / 60, int limit = 60 * 120) {
        for (int i = 0; i < limit && Conductor::songPosition < ms; ++i) step(1, dt);
    }
    bool traced(const std::string& part) const {
        for (const auto& t : traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
};
