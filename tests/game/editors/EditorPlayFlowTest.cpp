// The test play reached from the chart editor: a test mod's chart from a
// chosen section, played with keys at the notes' times, and the way back.
#include "EditorPlayFixture.h"

namespace {

TEST_F(EditorPlayTest, PlaysTheShownSectionWithTheModsNoteScriptAndComesBackToTheSameChart) {
    enterScratch();
    std::filesystem::create_directories("mods");
    std::filesystem::copy(std::string(JIVVIN_SOURCE_DIR) + "/tests/data/mods/jivvin-test-mod", "mods/jivvin-test-mod",
                          std::filesystem::copy_options::recursive);
    Paths::currentModDirectory = "jivvin-test-mod";
    Dynamic song = chart("tutorial");
    ASSERT_EQ(song.get("notes").at(1).get("sectionNotes").at(0).at(3).asString(), "Glow Note");
    open(song);
    key(FlxKey::D);
    ASSERT_EQ(ChartingState::curSec, 1);
    int sections = song.get("notes").length();
    std::string before = Json::stringify(song);

    skipWipes();
    traces.clear();
    key(FlxKey::ESCAPE);
    Ref<EditorPlayState> p = running();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->startPos, 2400);
    EXPECT_EQ(EditorPlayState::instance, p);
    EXPECT_TRUE(traced("Lua file loaded succesfully:mods/jivvin-test-mod/custom_notetypes/Glow Note.lua"));
    // Rows before the section are absent; the note type's script tinted its notes.
    std::vector<Ref<Note>> all = allNotes(*p);
    ASSERT_FALSE(all.empty());
    int glow = 0;
    for (const Ref<Note>& n : all) {
        EXPECT_GE(n->strumTime, 2400);
        if (n->noteType.asString() == "Glow Note") {
            ++glow;
            EXPECT_EQ(n->color.value, 0xFFFF66FFu);
        } else {
            EXPECT_NE(n->color.value, 0xFFFF66FFu);
        }
    }
    EXPECT_EQ(glow, 2 * 7);  // two heads with six hold pieces each
    // The count-in: one beat before the section, the music still paused.
    EXPECT_TRUE(p->startingSong);
    EXPECT_NEAR(Conductor::songPosition, 2400 - 600, 20);
    EXPECT_FALSE(FlxG::sound->music->get_playing());

    // The opponent sings its notes by itself.
    runTo(2410);
    EXPECT_FALSE(p->startingSong);
    EXPECT_EQ(strumAnim(p->opponentStrums, 0), "confirm");
    EXPECT_EQ(p->songHits, 0);
    EXPECT_EQ(p->songMisses, 0);

    // The player's section: one note of each grade, holding the holds.
    struct Hit {
        double time;
        int lane;
        double offset;
        const char* grade;
        const char* digits;
    };
    const Hit hits[] = {{7200, 0, 0, "sick", "001"},
                        {8250, 1, 62, "good", "002"},
                        {9150, 3, -104, "bad", "003"},
                        {9600, 3, 145, "shit", "004"}};
    int splashesBefore = 0;
    for (const Hit& h : hits) {
        if (h.time == 9600) {
            runTo(9540);  // the last piece of the earlier hold is played
            up(3);
        }
        if (h.time == 7200) splashesBefore = livingSplashes(*p);
        runTo(h.time + h.offset);
        down(h.lane);
        SCOPED_TRACE(h.time);
        double judged = p->lastPressSongPosition;
        EXPECT_NEAR(judged, h.time + h.offset, 6);
        EXPECT_EQ(p->judge(std::abs(h.time - judged))->name, h.grade);
        EXPECT_EQ(lastRating(*p), h.grade);
        EXPECT_EQ(shownDigits(*p), h.digits);
        EXPECT_EQ(strumAnim(p->playerStrums, h.lane), "confirm");
        if (h.time == 7200) {
            EXPECT_EQ(livingSplashes(*p), splashesBefore + 1);
        }
        if (h.time == 8250) {
            runTo(8160);  // (already past) the first hold is over
            up(0);
        }
        if (h.time == 9150) {
            runTo(9220);
            up(1);
        }
    }
    runTo(10300);
    EXPECT_EQ(p->songHits, 4);
    EXPECT_EQ(p->songMisses, 0);
    EXPECT_EQ(p->combo, 4);
    EXPECT_EQ(p->scoreTxt->text, "Hits: 4 | Misses: 0");
    EXPECT_EQ(p->sectionTxt->text, "Section: " + std::to_string(p->curSection));

    // Esc: back to a new chart editor at the same section, on the same chart.
    up(3);
    skipWipes();
    key(FlxKey::ESCAPE);
    step(2);
    Ref<ChartingState> back(dynamic_cast<ChartingState*>(FlxG::state.get()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->_song, song);
    EXPECT_EQ(PlayState::SONG, song);
    EXPECT_EQ(ChartingState::curSec, 1);
    EXPECT_FALSE(EditorPlayState::instance);
    // The test play only read it (the editor keeps its one trailing empty section).
    EXPECT_EQ(song.get("notes").length(), sections);
    EXPECT_EQ(Json::stringify(song), before);
}

}  // namespace
