#pragma once
// The chart editor's test play, headless: reached from the editor with Esc,
// or built directly on a chart; the song clock, key presses at chosen music
// times, and readers for what the play shows.
#include "ChartEditorFixture.h"

#include "JivvinLua.h"
#include "editors/EditorLua.h"
#include "editors/EditorPlayState.h"

#include "flixel/graphics/FlxGraphic.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/FlxTimerManager.h"
#include "haxe/Json.h"

class EditorPlayTest : public ChartEditorTest {
protected:
    void TearDown() override {
        ChartEditorTest::TearDown();
        EditorPlayState::instance = nullptr;
        EditorLua::Function_Stop = 1;
        EditorLua::Function_Continue = 0;
    }

    static Ref<EditorPlayState> running() {
        return Ref<EditorPlayState>(dynamic_cast<EditorPlayState*>(FlxG::state.get()));
    }
    // The test play made directly on a chart, from startPos, just created.
    Ref<EditorPlayState> build(const Dynamic& song, double startPos) {
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        PlayState::SONG = song;
        skipWipes();
        FlxG::game = make<FlxGame>(1280, 720, [startPos] { return Ref<FlxState>(make<EditorPlayState>(startPos)); });
        step();
        return running();
    }
    // Built and past its count-in.
    Ref<EditorPlayState> begin(const Dynamic& song, double startPos = 0) {
        Ref<EditorPlayState> p = build(song, startPos);
        for (int i = 0; i < 200 && p && p->startingSong; ++i) step();
        return p;
    }
    // A chart of the tutorial's music with these rows in its first section
    // ([time, lane, sustain, type]); the player's section unless told.
    static Dynamic chartWith(const std::vector<DynArray>& rows, bool mustHit = true, int sections = 4) {
        Dynamic song = blankChart(sections, 100, "Tutorial");
        song.get("notes").at(0).set("mustHitSection", mustHit);
        for (const DynArray& r : rows) notesFrom(song, 0)->pushDyn(Dynamic(r));
        return song;
    }

    static double musicTime() { return FlxG::sound->music->get_time(); }
    // Steps until the instrumental reaches ms (finely over the last frame).
    static void runTo(double ms) {
        for (int i = 0; i < 100000 && musicTime() < ms - 17; ++i) step();
        for (int i = 0; i < 100000 && musicTime() < ms; ++i) step(1, 0.001);
    }
    // Steps until the song clock reaches ms (also during the count-in).
    static void clockTo(double ms) {
        for (int i = 0; i < 100000 && Conductor::songPosition < ms - 17; ++i) step();
        for (int i = 0; i < 100000 && Conductor::songPosition < ms; ++i) step(1, 0.001);
    }
    int laneKey(int lane) const { return (*(*running()->keysArray)[lane])[0]; }
    void down(int lane) {
        InputInjector::keyDown(laneKey(lane));
        step(1, 0.001);
    }
    void up(int lane) {
        InputInjector::keyUp(laneKey(lane));
        step(1, 0.001);
    }
    void tap(int lane) {
        down(lane);
        up(lane);
    }

    static std::string imageOf(const FlxSprite& s) { return s.graphic ? s.graphic->key : ""; }
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    // The newest rating picture's grade ("sick", ...), or "".
    static std::string lastRating(const EditorPlayState& p) {
        for (int i = p.comboGroup->get_length() - 1; i >= 0; --i) {
            Ref<FlxSprite> s = p.comboGroup->memberAt(i);
            if (!s || s->destroyed) continue;
            for (const char* g : {"sick", "good", "bad", "shit"})
                if (endsWith(imageOf(*s), std::string("/") + g + ".png")) return g;
        }
        return "";
    }
    // The newest digit pictures (right below the receptors), left to right.
    static std::string shownDigits(EditorPlayState& p) {
        std::string out;
        double rightOf = 1e9;
        for (int i = p.indexOf(p.strumLineNotes) - 1; i >= 0; --i) {
            auto* s = dynamic_cast<FlxSprite*>(p.members->at(i).get());
            if (!s || s->destroyed || s->x >= rightOf) break;
            std::string key = imageOf(*s);
            size_t at = key.rfind("/num");
            if (at == std::string::npos || key.size() != at + 9 || !endsWith(key, ".png")) break;
            out.insert(out.begin(), key[at + 4]);
            rightOf = s->x;
        }
        return out;
    }
    static int livingSplashes(const EditorPlayState& p) {
        int n = 0;
        for (const auto& b : p.grpNoteSplashes->members->items) n += b && b->alive && b->exists && b->visible;
        return n;
    }
    static std::string strumAnim(const Ref<FlxTypedGroup<StrumNote>>& g, int i) {
        Ref<StrumNote> s = g->memberAt(i);
        return s ? s->curAnimName() : "";
    }
    // Every note the play holds (waiting or on screen).
    static std::vector<Ref<Note>> allNotes(const EditorPlayState& p) {
        std::vector<Ref<Note>> out(p.unspawnNotes->items.begin(), p.unspawnNotes->items.end());
        for (const auto& b : p.notes->members->items)
            if (b && !b->destroyed) out.emplace_back(static_cast<Note*>(b.get()));
        return out;
    }
};
