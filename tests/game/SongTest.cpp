/*
 * Writes small chart files into the content folder and checks what Song makes of them.
 * Song::loadFromJson turns a chart name and a song name into a path under data/, reads the file
 * and returns the inner "song" record, which the tests read back as a Dynamic. On the way it
 * rewrites older chart shapes and hands the chart's stage on to the static
 * StageData::forceNextDirectory. Other cases check the errors raised for bad input, and that Song
 * and Section can be created by name with their defaults.
 */
#include "ContentDir.h"
#include "Section.h"
#include "Song.h"
#include "StageData.h"
#include "haxe/Json.h"

namespace {

class SongTest : public ContentDir {
protected:
    // The names go into the path as they stand, so callers pass the lower-case, dashed form that
    // the loader makes from display names.
    void chart(const std::string& song, const std::string& name, const std::string& body) {
        write("assets/data/" + song + "/" + name + ".json", body);
    }
    static std::string json(const Dynamic& d) { return Json::stringify(d); }
};

TEST_F(SongTest, LoadsByDisplayNamesIgnoringStrayText) {
    // The text after the last closing brace holds brackets but no brace, so that brace still marks
    // where the JSON ends.
    chart("philly-nice", "philly-nice-hard",
          "  \n{\"song\": {\"song\": \"Philly Nice\", \"bpm\": 175, \"notes\": [], \"events\": [], "
          "\"validScore\": false, \"stage\": \"philly\"}}\n;garbage x]] \r\n ");
    Dynamic song = Song::loadFromJson("Philly Nice-Hard", "Philly Nice");
    EXPECT_EQ(song.get("song").asString(), "Philly Nice");
    EXPECT_EQ(song.get("bpm").asInt(), 175);
    // The file says false, so this true was set by the loader.
    EXPECT_TRUE(song.get("validScore").asBool());
    EXPECT_TRUE(song.get("gfVersion").isNull());
    // A copy in the mods root wins over the base file.
    write("mods/data/philly-nice/philly-nice-hard.json", R"({"song": {"song": "Modded", "notes": []}})");
    EXPECT_EQ(Song::loadFromJson("philly-nice-hard", "philly-nice").get("song").asString(), "Modded");
    // Each call gives a fresh record.
    EXPECT_NE(Song::loadFromJson("philly-nice-hard", "philly-nice").asObject(),
              Song::loadFromJson("philly-nice-hard", "philly-nice").asObject());
}

TEST_F(SongTest, GirlfriendNameConversion) {
    chart("a", "a", R"({"song": {"notes": [], "events": [], "player3": "gf-car"}})");
    chart("b", "b", R"({"song": {"notes": [], "events": [], "player3": "gf-car", "gfVersion": "gf"}})");
    Dynamic a = Song::loadFromJson("a", "a");
    // Without a gfVersion the value of player3 moves over. The player3 key stays and holds null,
    // hence both has() and isNull() below.
    EXPECT_EQ(a.get("gfVersion").asString(), "gf-car");
    EXPECT_TRUE(a.has("player3"));
    EXPECT_TRUE(a.get("player3").isNull());
    Dynamic b = Song::loadFromJson("b", "b");
    // A gfVersion in the chart stops the conversion, and player3 then keeps its value.
    EXPECT_EQ(b.get("gfVersion").asString(), "gf");
    EXPECT_EQ(b.get("player3").asString(), "gf-car");
}

TEST_F(SongTest, LegacyEventRowsMoveToEvents) {
    // With no "events" key, rows with a negative second value are taken as events. The null
    // section must be passed over without upsetting the indexes of its neighbours.
    chart("old", "old", R"({"song": {"notes": [
        {"sectionNotes": [[1000, -1, "Hey!", "BF", "0.6"], [1000, -1, "Play Animation", "hey", "Dad"], [1000, 2, 0]]},
        null,
        {"sectionNotes": [[500, -1], [600, 0, 0], [700, -0.5, "Ev", "1", "2"], []]}]}})");
    Dynamic song = Song::loadFromJson("old", "old");
    // Each moved row becomes its own entry, so the two rows at 1000 are not merged. The order is
    // that of the chart, not of time: 500 follows 1000. Values that a short row such as [500, -1]
    // lacks come out as null.
    EXPECT_EQ(json(song.get("events")),
              R"([[1000,[["Hey!","BF","0.6"]]],[1000,[["Play Animation","hey","Dad"]]],[500,[[null,null,null]]],)"
              R"([700,[["Ev","1","2"]]]])");
    EXPECT_EQ(json(song.get("notes").at(0).get("sectionNotes")), "[[1000,2,0]]");
    // Lane 0 is not negative and stays, -0.5 is and goes, and the empty row is kept.
    EXPECT_EQ(json(song.get("notes").at(2).get("sectionNotes")), "[[600,0,0],[]]");

    // A chart that has "events", even empty, keeps its negative-lane rows.
    chart("kept", "kept", R"({"song": {"events": [], "notes": [{"sectionNotes": [[1, -1, "x", "", ""]]}]}})");
    Dynamic kept = Song::loadFromJson("kept", "kept");
    EXPECT_EQ(kept.get("events").length(), 0);
    EXPECT_EQ(kept.get("notes").at(0).get("sectionNotes").length(), 1);
}

TEST_F(SongTest, EventsFileLeavesTheStageDirectoryAlone) {
    write("assets/stages/spooky.json", R"({"directory": "week2"})");
    chart("song", "events", R"({"song": {"events": [[0, [["Hey!", "", ""]]]]}})");
    // A marker value: the exact name "events" skips the stage step, so it must survive the load.
    StageData::forceNextDirectory = "untouched";
    Dynamic events = Song::loadFromJson("events", "song");
    EXPECT_EQ(events.get("events").length(), 1);
    EXPECT_EQ(StageData::forceNextDirectory.asString(), "untouched");
    // Another case of the same name reads the same file but runs the stage step.
    chart("song", "spooky", R"({"song": {"notes": [], "stage": "spooky"}})");
    write("assets/data/song/events.json", R"({"song": {"notes": [], "events": [], "stage": "spooky"}})");
    Song::loadFromJson("Events", "song");
    EXPECT_EQ(StageData::forceNextDirectory.asString(), "week2");
    // The field is static, so "week2" would otherwise carry over into later tests.
    StageData::forceNextDirectory = Dynamic();
}

TEST_F(SongTest, BadChartsRaiseCatchableErrors) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "no closing brace"},
        {"cut", "{\"song\": {\"notes\": [", "no closing brace"},
        {"malformed", "{\"song\": {notes: }}", "malformed"},
        {"nosong", "{\"chart\": {}}", "no \"song\" object"},
        {"nonotes", "{\"song\": {\"bpm\": 100}}", "no \"notes\" list"},
        {"norows", "{\"song\": {\"notes\": [{\"mustHitSection\": true}]}}", "no \"sectionNotes\" list"},
    };
    for (const auto& c : cases) {
        chart("bad", c.name, c.text);
        try {
            Song::loadFromJson(c.name, "bad");
            ADD_FAILURE() << c.name << " loaded";
        } catch (const RuntimeError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(std::string("data/bad/") + c.name + ".json"), std::string::npos) << what;
            // "malformed" is only a label that turns the phrase check off. The file path is still
            // required in the message for that case.
            if (std::string(c.message) != "malformed") {
                EXPECT_NE(what.find(c.message), std::string::npos) << what;
            }
        }
    }
    EXPECT_THROW(Song::loadFromJson("absent", "nowhere"), RuntimeError);
    // This is valid JSON, but its top level is a list and holds no "song" object.
    EXPECT_THROW(Song::parseJSONshit("[1, 2]"), RuntimeError);
}

TEST_F(SongTest, ParseSetsValidScoreAndTypedMirrorsExist) {
    Dynamic s = Song::parseJSONshit(R"({"song": {"validScore": false, "notes": []}, "extra": 1})");
    EXPECT_TRUE(s.get("validScore").asBool());

    Dynamic song = Classes::find("Song")->create({Dynamic("Test"), newDynArray(), Dynamic(150)});
    EXPECT_EQ(song.get("song").asString(), "Test");
    EXPECT_DOUBLE_EQ(song.get("bpm").asFloat(), 150);
    // No argument set this field or the three after it, so they show the constructor's defaults.
    EXPECT_TRUE(song.get("needsVoices").asBool());
    EXPECT_EQ(song.get("player2").asString(), "dad");
    EXPECT_EQ(song.get("gfVersion").asString(), "gf");
    EXPECT_DOUBLE_EQ(song.get("speed").asFloat(), 1);

    Dynamic section = Classes::find("Section")->create({});
    EXPECT_TRUE(traced("test created section: 4"));
    EXPECT_DOUBLE_EQ(section.get("sectionBeats").asFloat(), 4);
    EXPECT_TRUE(section.get("mustHitSection").asBool());
    EXPECT_EQ(section.get("sectionNotes").length(), 0);
    EXPECT_EQ(Classes::find("Section")->getStatic("COPYCAT").asInt(), 0);
}

}  // namespace
