// A chart of many notes builds over several frames: the game neither updates
// nor draws the play state meanwhile, the notes come out as a one-frame build
// makes them, scripts see them all from onCreatePost on, and a played song
// scores the same.
#include "PlayStateFixture.h"
#include "lua/LuaFixture.h"

#include "core/Anon.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// The notes of "bopeebo" replaced by `count` rows from `fromMs` on, one in
// four held, every seventh of the given note type and one without a usable
// time.
Dynamic manyNotes(int count, double fromMs = 0, const std::string& type = "No Animation") {
    Dynamic song = Song::loadFromJson("bopeebo", "bopeebo");
    double sectionMs = 4 * 60000 / song.get("bpm").asFloat();
    int perSection = 64;
    auto list = newDynArray();
    for (int made = 0, s = 0; made < count; ++s) {
        auto sec = newAnon();
        sec->set("sectionBeats", 4);
        sec->set("mustHitSection", s % 2 == 1);
        auto rows = newDynArray();
        for (int n = 0; n < perSection && made < count; ++n, ++made) {
            double t = fromMs + s * sectionMs + (perSection - 1 - n) * sectionMs / perSection;  // rows out of order
            auto row = newDynArray({t, (n * 3 + s) % 8, n % 4 == 0 ? 300.0 : 0.0});
            if (n % 7 == 3) row->push(Dynamic(type));
            rows->push(Dynamic(row));
        }
        if (s == 1) rows->push(Dynamic(newDynArray({std::nan(""), 1, 0.0})));
        sec->set("sectionNotes", Dynamic(rows));
        list->push(Dynamic(sec));
    }
    song.set("notes", Dynamic(list));
    return song;
}

std::vector<std::string> describe(const Array<Ref<Note>>& notes) {
    std::vector<std::string> out;
    for (const Ref<Note>& n : notes->items)
        out.push_back(std::to_string(n->strumTime) + " " + std::to_string(n->noteData) + " " +
                      std::to_string(n->isSustainNote) + std::to_string(n->mustPress) + std::to_string(n->noAnimation) +
                      " " + n->noteType.asString() + " " +
                      (n->prevNote ? std::to_string(n->prevNote->strumTime) : "-") + " " + std::to_string(n->x) + " " +
                      std::to_string(n->scale->y) + " " + n->curAnimName());
    return out;
}

class PlayStateBuildTest : public PlayStateTest {
protected:
    void TearDown() override {
        PlayState::buildNotesPerFrame = 1500;
        PlayStateTest::TearDown();
    }
    // Makes the game with the play state as its first screen and steps it once.
    Ref<PlayState> firstFrame(const Dynamic& song) {
        PlayState::SONG = song;
        Ref<PlayState> made;
        FlxG::game = make<FlxGame>(1280, 720, [&made] {
            made = make<PlayState>();
            return Ref<FlxState>(made);
        });
        step();
        return made;
    }
};

TEST_F(PlayStateBuildTest, ManyNotesBuildOverFramesToTheNotesOfAOneFrameBuild) {
    PlayState::buildNotesPerFrame = INT_MAX;
    Ref<PlayState> whole = start(manyNotes(1200));
    ASSERT_FALSE(whole->building());
    const std::vector<std::string> expected = describe(whole->lanes.unspawnNotes);
    const std::vector<std::string> expectedTraces = traces;
    const double expectedPosition = Conductor::songPosition;
    const int objects = whole->lanes.unspawnNotes->length() + whole->lanes.notes->get_length();
    ASSERT_GT(objects, 2000);
    whole = nullptr;
    FlxG::game->_state->destroy();
    FlxG::game = nullptr;
    traces.clear();

    PlayState::buildNotesPerFrame = 125;  // 500 a step at 60 updates a second
    Ref<PlayState> p = firstFrame(manyNotes(1200));
    ASSERT_EQ(PlayState::buildNotesPerStep(), 500);
    ASSERT_TRUE(p->building());
    EXPECT_EQ(FlxG::game->_state, p);
    // Neither updated nor finished: no countdown, no song clock, notes unsorted and unfinished.
    EXPECT_FALSE(p->flow.generatedMusic);
    EXPECT_FALSE(p->flow.startingSong);
    EXPECT_EQ(Conductor::songPosition, -5000);
    EXPECT_LT(p->lanes.unspawnNotes->length(), 600);
    int frames = 1;
    bool allMadeWhileBuilding = false;  // the last notes and the rest of the build take a frame each
    while (p->building() && frames < 100) {
        step();
        ++frames;
        if (p->building()) {
            EXPECT_EQ(Conductor::songPosition, -5000);
            allMadeWhileBuilding = allMadeWhileBuilding || p->lanes.unspawnNotes->length() == objects;
        }
    }
    EXPECT_TRUE(allMadeWhileBuilding);
    ASSERT_FALSE(p->building());
    EXPECT_GE(frames, objects / 500);
    EXPECT_LE(frames, objects / 500 + 2);
    EXPECT_TRUE(p->flow.generatedMusic);
    EXPECT_TRUE(p->flow.startingSong);
    // The frame that finished the build did not update it either; the next one does as a one-frame build's did.
    EXPECT_EQ(p->lanes.notes->get_length(), 0);
    step();
    EXPECT_EQ(Conductor::songPosition, expectedPosition);
    EXPECT_EQ(describe(p->lanes.unspawnNotes), expected);
    EXPECT_EQ(traces, expectedTraces);
}

TEST_F(PlayStateBuildTest, AStateLeftWhileBuildingStopsBuilding) {
    PlayState::buildNotesPerFrame = 75;
    Ref<PlayState> p = firstFrame(manyNotes(800));
    ASSERT_TRUE(p->building());
    step();
    FlxG::switchState(make<FlxState>());
    step();
    EXPECT_NE(FlxG::game->_state, p);
    EXPECT_FALSE(p->building());
    EXPECT_TRUE(p->lanes.unspawnNotes->empty());
    // A later play state builds as usual.
    PlayState::buildNotesPerFrame = 1500;
    Ref<PlayState> again = start(chart("tutorial"));
    EXPECT_FALSE(again->building());
    EXPECT_GT(again->lanes.unspawnNotes->length(), 0);
}

// The whole song unplayed in practice mode (every note of the player missed):
// the same score, misses and health whether the chart was built in one frame
// or over many.
TEST_F(PlayStateBuildTest, ASongBuiltOverFramesScoresAsBuiltInOne) {
    setting("practice", true);
    auto play = [this](int perFrame) {
        PlayState::buildNotesPerFrame = perFrame;
        Ref<PlayState> p = start(manyNotes(900, 0, "Hurt Note"));
        for (int i = 0; i < 60 * 90 && FlxG::game->_state.get() == p.get() && !p->flow.endingSong; ++i) step();
        EXPECT_TRUE(p->flow.endingSong);
        EXPECT_GT(p->score.songMisses, 300);
        std::string out = std::to_string(p->score.songScore) + " " + std::to_string(p->score.songHits) + " " +
                          std::to_string(p->score.songMisses) + " " + std::to_string(p->health) + " " +
                          std::to_string(p->score.ratingPercent);
        FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        return out;
    };
    std::string once = play(INT_MAX);
    std::string spread = play(100);
    EXPECT_EQ(spread, once);
}

}  // namespace

// Scripts: onCreate runs before any note exists; the note-type scripts and
// onCreatePost see every note, sorted, with its type applied.
TEST_F(LuaTest, ScriptsSeeEveryNoteSortedFromOnCreatePostOn) {
    PlayState::buildNotesPerFrame = 100;
    const std::string count = R"(
        local function look()
            local n = getProperty('unspawnNotes.length')
            local sorted, typed, lastTime = true, 0, -1e9
            for i = 0, n - 1 do
                local t = getPropertyFromGroup('unspawnNotes', i, 'strumTime')
                if t < lastTime then sorted = false end
                lastTime = t
                if getPropertyFromGroup('unspawnNotes', i, 'noAnimation') then typed = typed + 1 end
            end
            return n, sorted, typed
        end
    )";
    write("mods/scripts/watch.lua", count + R"(
        function onCreate() atCreate = getProperty('unspawnNotes.length') end
        function onCreatePost() atPost, sortedAtPost, typedAtPost = look() end
    )");
    write("mods/custom_notetypes/Typed.lua", count + R"(
        function onCreate() atTypeScript = getProperty('unspawnNotes.length') end
    )");
    // Notes from 4 s on: the first update spawns none.
    Dynamic song = manyNotes(1000, 4000, "Typed");
    Dynamic first = song.get("notes").at(0).get("sectionNotes");
    for (int i = 0; i < 10; ++i)
        if (auto* rows = first.asArray()) rows->getDyn(i).asArray()->pushDyn(Dynamic("No Animation"));
    Ref<PlayState> p = start(song);
    PlayState::buildNotesPerFrame = 1500;
    ASSERT_FALSE(p->building());
    ASSERT_EQ(p->lanes.notes->get_length(), 0);
    int total = p->lanes.unspawnNotes->length();
    ASSERT_GT(total, 1200);
    int typed = 0;
    for (const Ref<Note>& n : p->lanes.unspawnNotes->items) typed += n->noAnimation;
    ASSERT_GT(typed, 0);

    Ref<JivvinLua> watch, typeScript;
    for (const auto& h : p->hub().luaArray->items) {
        if (h->scriptName == "mods/scripts/watch.lua") watch = h;
        if (h->scriptName == "mods/custom_notetypes/Typed.lua") typeScript = h;
    }
    ASSERT_TRUE(watch && typeScript);
    auto global = [](const Ref<JivvinLua>& h, const char* name) {
        lua_State* L = h->state();
        lua_getglobal(L, name);
        Dynamic out = JivvinLua::resultIsAllowed(L, -1) ? JivvinLua::getResult(L, -1) : Dynamic();
        lua_pop(L, 1);
        return out;
    };
    EXPECT_EQ(global(watch, "atCreate").asInt(), 0);
    EXPECT_EQ(global(typeScript, "atTypeScript").asInt(), total);
    EXPECT_EQ(global(watch, "atPost").asInt(), total);
    EXPECT_TRUE(global(watch, "sortedAtPost") == true);
    EXPECT_EQ(global(watch, "typedAtPost").asInt(), typed);
}
