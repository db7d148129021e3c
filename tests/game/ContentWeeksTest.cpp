// Every built-in week through the game's own loaders: the registry lists them in order,
// every song of a week has a chart for each difficulty the week names, its tracks
// decode, its singers build with frames, and what its stage, dialogue and events name
// is there. Then the first song of each week is played on bot play to its end with no
// trace line about a missing file.
#include "PlayStateFixture.h"

#include "Boyfriend.h"
#include "Character.h"
#include "LoadingState.h"
#include "StageData.h"
#include "WeekData.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/text/FontCache.h"
#include "haxe/Json.h"
#include "openfl/media/Sound.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

// Order counts: the registry test compares this list element by element with the game's week list.
// The same names also become the suffixes of the parameterized tests below, so they must be unique
// and made of letters, digits or underscores.
const std::vector<std::string> kWeeks = {"tutorial", "week1", "week2", "week3", "week4", "week5", "week6", "week7"};

// Event names are matched exactly, case and spaces included, against the first value of a chart
// event. A song that uses an event whose name is absent here fails the content test, so a new
// built-in event needs an entry.
const std::set<std::string> kBuiltInEvents = {"Hey!",
                                              "Set GF Speed",
                                              "Add Camera Zoom",
                                              "Play Animation",
                                              "Camera Follow Pos",
                                              "Alt Idle Animation",
                                              "Screen Shake",
                                              "Change Character",
                                              "BG Freaks Expression",
                                              "Change Scroll Speed",
                                              "Set Property",
                                              "Dadbattle Spotlight",
                                              "Philly Glow",
                                              "Kill Henchmen",
                                              "Trigger BG Ghouls"};

// The songs whose story intro is the pixel dialogue box.
const std::set<std::string> kPixelDialogueSongs = {"senpai", "roses", "thorns"};

// A trace line that tells of a file the game looked for and did not find or could not use.
bool aboutMissingFile(const std::string& line) {
    // Plain case-sensitive substring search against the wording of the trace messages. If one of
    // those messages is reworded, its fragment has to follow, or the line is no longer counted.
    for (const char* s : {"returning null", "Could not load", "not found", "could not be read", "keeping what decoded",
                          "no usable file", "No speaker chart", "Refusing", "not valid JSON", "is not a JSON"})
        if (line.find(s) != std::string::npos) return true;
    return false;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Cuts spaces, tabs and line ends from both sides. For "  a b " the first kept index is 2 and the
// last is 4, so 4 - 2 + 1 = 3 characters remain. Blank text has no such index and gives an empty
// string.
std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// The difficulty names of a week, as the menus read its text.
std::vector<std::string> difficultiesOf(const WeekData& w) {
    std::vector<std::string> out;
    std::string text = trimmed(w.difficulties), cur;
    // The added comma closes the last name, so the loop needs no extra step after it. "Easy, Hard"
    // gives "Easy" and "Hard"; "Easy,,Hard" gives the same, since blank pieces are dropped.
    for (char c : text + ",") {
        if (c != ',') {
            cur += c;
            continue;
        }
        if (!trimmed(cur).empty()) out.push_back(trimmed(cur));
        cur.clear();
    }
    if (out.empty()) out.push_back("Hard");
    return out;
}

// Fallback used when a chart leaves gfVersion null or empty. Stage names must match exactly; an
// unlisted one, the empty name included, gets "gf".
std::string girlfriendFor(const std::string& stage) {
    if (stage == "limo") return "gf-car";
    if (stage == "mall" || stage == "mallEvil") return "gf-christmas";
    if (stage == "school" || stage == "schoolEvil") return "gf-pixel";
    if (stage == "tank") return "gf-tankmen";
    return "gf";
}

// Fixture shared by the registry, song and playthrough tests. It clears the mod directory, the
// current level and the global mod list after the base setup, so each test starts its lookups from
// the same path state.
class ContentWeeks : public PlayStateTest {
protected:
    void SetUp() override {
        PlayStateTest::SetUp();
        Paths::currentModDirectory = "";
        Paths::currentLevel = nullptr;
        Paths::globalMods = newArray<std::string>();
    }
    // Trace lines about missing files written since the last call.
    std::vector<std::string> missingSince(size_t& from) {
        // The counter is the caller's own position in the trace list and is moved to the end here.
        // A call therefore consumes the lines it looks at, and the next call with that counter
        // sees only lines traced afterwards.
        std::vector<std::string> out;
        for (; from < traces.size(); ++from)
            if (aboutMissingFile(traces[from])) out.push_back(traces[from]);
        return out;
    }
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

}  // namespace

TEST_F(ContentWeeks, RegistryListsEveryBuiltInWeekInOrderInBothModes) {
    for (bool story : {true, false}) {
        WeekData::reloadWeekFiles(story);
        std::vector<std::string> names(WeekData::weeksList->items.begin(), WeekData::weeksList->items.end());
        EXPECT_EQ(names, kWeeks) << (story ? "story mode" : "freeplay");
    }
}

// Walks the weeks, then their songs, then what each song's chart refers to. A failed ASSERT ends
// the whole test and leaves later songs unchecked, while a failed EXPECT is recorded and the walk
// goes on.
TEST_F(ContentWeeks, EverySongOfEveryWeekLoadsWithWhatItNames) {
    WeekData::reloadWeekFiles(true);
    size_t seen = 0;
    for (const std::string& weekName : kWeeks) {
        ASSERT_TRUE(WeekData::weeksLoaded->exists(weekName)) << weekName;
        Ref<WeekData> week = WeekData::weeksLoaded->get(weekName);
        SCOPED_TRACE("week " + weekName);
        // menu pictures and characters
        EXPECT_TRUE(Paths::fileExists("images/storymenu/" + weekName + ".png", Paths::AssetType::IMAGE));
        if (!week->weekBackground.empty()) {
            EXPECT_TRUE(Paths::fileExists("images/menubackgrounds/menu_" + week->weekBackground + ".png",
                                          Paths::AssetType::IMAGE));
        }
        ASSERT_EQ(week->weekCharacters->length(), 3);
        for (const std::string& c : week->weekCharacters->items) {
            if (!c.empty()) {
                EXPECT_TRUE(FileSystem::exists("assets/images/menucharacters/" + c + ".json")) << c;
            }
        }
        std::vector<std::string> diffs = difficultiesOf(*week);
        ASSERT_GT(week->songs->length(), 0);
        for (int i = 0; i < week->songs->length(); ++i) {
            Dynamic row = week->songs->at(i);
            std::string name = row.at(0).asString();
            // The title is turned into its folder form once. The chart, event and dialogue paths
            // below use the folder, while the card picture and the audio calls take the title as
            // written.
            std::string folder = Paths::formatToSongPath(name);
            SCOPED_TRACE("song " + name);
            EXPECT_TRUE(
                Paths::fileExists("images/icons/icon-" + row.at(1).asString() + ".png", Paths::AssetType::IMAGE));
            EXPECT_TRUE(Paths::fileExists("images/cardSong/song-" + name + ".png", Paths::AssetType::IMAGE));

            Dynamic song;
            for (const std::string& d : diffs) {
                // "Hard" is the chart with no suffix; another difficulty adds a dash and its own
                // path form to the file name, inside the same folder.
                std::string suffix = d == "Hard" ? "" : "-" + Paths::formatToSongPath(d);
                Dynamic s;
                ASSERT_NO_THROW(s = Song::loadFromJson(folder + suffix, folder)) << d;
                ASSERT_FALSE(s.isNull()) << d;
                EXPECT_EQ(Paths::formatToSongPath(s.get("song").asString()), folder) << d;
                ASSERT_GT(s.get("notes").length(), 4) << d;
                // The unsuffixed chart is kept for the rest of the loop: the voices flag, stage,
                // singers and events are read from it. A week without "Hard" leaves it null and
                // stops at the assertion that follows.
                if (d == "Hard") song = s;
            }
            ASSERT_FALSE(song.isNull()) << "no chart without a suffix";

            size_t from = traces.size();
            Ref<Sound> inst = Paths::inst(name);
            ASSERT_TRUE(inst && inst->buffer) << "Inst";
            // Sound lengths are in milliseconds: the instrumental must last over ten seconds, and
            // the voices, where the chart asks for them, must end within half a second of it.
            EXPECT_GT(inst->get_length(), 10000);
            if (song.get("needsVoices").asBool()) {
                Ref<Sound> voices = Paths::voices(name);
                ASSERT_TRUE(voices && voices->buffer) << "Voices";
                EXPECT_NEAR(voices->get_length(), inst->get_length(), 500);
            }

            std::string stage = song.get("stage").asString();
            ASSERT_FALSE(StageData::getStageFile(stage).isNull()) << "stage " << stage;

            std::string gfName = song.get("gfVersion").isNull() ? "" : song.get("gfVersion").asString();
            if (gfName.empty()) gfName = girlfriendFor(stage);
            std::set<std::string> characterFiles;
            // Builds a singer in its role and checks its file, frames, basic animations and icon.
            // The lambda returns a value, so it can hold EXPECT checks but no ASSERT, which would
            // need a void return.
            auto build = [&](const std::string& who, bool player) {
                EXPECT_TRUE(FileSystem::exists("assets/characters/" + who + ".json")) << who;
                characterFiles.insert(who);
                Ref<Character> c = player ? Ref<Character>(make<Boyfriend>(0, 0, who)) : make<Character>(0, 0, who);
                EXPECT_TRUE(c->frames) << who;
                EXPECT_TRUE(c->animation->exists("idle") || c->animation->exists("danceLeft") ||
                            c->animation->exists("shoot1"))
                    << who;
                const std::string icon = "images/icons/icon-" + c->healthIcon.toString() + ".png";
                EXPECT_TRUE(Paths::fileExists(icon, Paths::AssetType::IMAGE))
                    << who << " icon " << c->healthIcon.toString();
                return c;
            };
            PlayState::SONG = song;  // the speaker reads its chart from the song's folder
            Ref<Character> boyfriend = build(song.get("player1").asString(), true);
            Ref<Character> dad = build(song.get("player2").asString(), false);
            Ref<Character> gf = build(gfName, false);
            PlayState::SONG = nullptr;

            // what the story intros of the song play on its singers and load
            struct IntroNeed {
                const char* song;
                const char* who;
                const char* anim;
            };
            // Rows are matched by the song's folder form, and a song may have several: "stress"
            // checks both "bfCatch" and "singUPmiss" on the boyfriend. A singer other than "bf"
            // means the girlfriend.
            const IntroNeed needs[] = {{"monster", "bf", "scared"}, {"monster", "gf", "scared"},
                                       {"ugh", "bf", "singUP"},     {"guns", "gf", "sad"},
                                       {"stress", "bf", "bfCatch"}, {"stress", "bf", "singUPmiss"}};
            for (const IntroNeed& n : needs) {
                if (folder != n.song) continue;
                Ref<Character> c = std::string(n.who) == "bf" ? boyfriend : gf;
                EXPECT_TRUE(c->animation->exists(n.anim)) << "intro needs " << n.anim << " on " << c->curCharacter;
            }
            if (folder == "ugh" || folder == "guns" || folder == "stress") {
                EXPECT_TRUE(Paths::fileExists("images/cutscenes/" + folder + ".xml", Paths::AssetType::TEXT));
            }

            // the chart's events and the song's events file
            std::vector<Dynamic> events;
            // Each list entry holds its events as an array at index 1, so one entry can carry
            // several. They are flattened into one vector, where an event is its name followed by
            // two values.
            auto collect = [&](const Dynamic& list) {
                for (int k = 0; k < list.length(); ++k) {
                    Dynamic items = list.at(k).at(1);
                    for (int j = 0; j < items.length(); ++j) events.push_back(items.at(j));
                }
            };
            collect(song.get("events"));
            if (FileSystem::exists("assets/data/" + folder + "/events.json"))
                collect(Song::loadFromJson("events", folder).get("events"));
            for (const Dynamic& e : events) {
                std::string ev = e.at(0).asString(), v1 = e.at(1).asString(), v2 = e.at(2).asString();
                EXPECT_TRUE(kBuiltInEvents.count(ev)) << "event " << ev;
                if (ev == "Play Animation") {
                    // The target is in the second value. Trimmed and lowered, " GF " finds the
                    // girlfriend; text outside the four names, empty included, falls to the
                    // opponent.
                    std::string t = lower(trimmed(v2));
                    Ref<Character> target = t == "bf" || t == "boyfriend"    ? boyfriend
                                            : t == "gf" || t == "girlfriend" ? gf
                                                                             : dad;
                    EXPECT_TRUE(target->animation->exists(v1)) << ev << " " << v1 << " on " << target->curCharacter;
                }
                if (ev == "Hey!") {
                    std::string who = lower(trimmed(v1));
                    // "Hey!" without a clear single target needs both singers: an empty first
                    // value leaves both flags false, so the boyfriend must have "hey" and the
                    // girlfriend "cheer". "1" asks for the girlfriend alone.
                    bool onlyBf = who == "bf" || who == "boyfriend" || who == "0";
                    bool onlyGf = who == "gf" || who == "girlfriend" || who == "1";
                    if (!onlyGf) {
                        EXPECT_TRUE(boyfriend->animation->exists("hey")) << ev << " on " << boyfriend->curCharacter;
                    }
                    if (!onlyBf) {
                        EXPECT_TRUE(gf->animation->exists("cheer")) << ev << " on " << gf->curCharacter;
                    }
                }
                if (ev == "Change Character") {
                    EXPECT_TRUE(FileSystem::exists("assets/characters/" + v2 + ".json")) << ev << " " << v2;
                }
            }

            // the song's dialogue
            if (FileSystem::exists("assets/data/" + folder + "/dialogue.json")) {
                Dynamic d = Json::parse(File::getContent("assets/data/" + folder + "/dialogue.json"));
                Dynamic lines = d.get("dialogue");
                ASSERT_GT(lines.length(), 0) << "dialogue";
                for (int k = 0; k < lines.length(); ++k) {
                    std::string p = lines.at(k).get("portrait").asString();
                    std::string file = "assets/images/dialogue/" + p + ".json";
                    ASSERT_TRUE(FileSystem::exists(file)) << "portrait " << p;
                    Dynamic portrait = Json::parse(File::getContent(file));
                    EXPECT_TRUE(Paths::fileExists("images/dialogue/" + portrait.get("image").asString() + ".png",
                                                  Paths::AssetType::IMAGE))
                        << p;
                    std::set<std::string> expressions;
                    Dynamic anims = portrait.get("animations");
                    for (int j = 0; j < anims.length(); ++j) expressions.insert(anims.at(j).get("anim").asString());
                    EXPECT_TRUE(expressions.count(lines.at(k).get("expression").asString()))
                        << p << " " << lines.at(k).get("expression").asString();
                }
            }
            std::string pixelLines = "data/" + folder + "/" + folder + "Dialogue.txt";
            if (kPixelDialogueSongs.count(folder)) {
                ASSERT_TRUE(FileSystem::exists("assets/" + pixelLines)) << pixelLines;
                Array<std::string> lines = CoolUtil::coolTextFile("assets/" + pixelLines);
                ASSERT_GT(lines->length(), 1);
                for (const std::string& l : lines->items) {
                    ASSERT_GE(l.size(), 3u);
                    EXPECT_EQ(l[0], ':') << l;
                    // Takes the text between the first two colons. In ":dad:Hello" the second
                    // colon is at 4, so substr(1, 3) gives "dad".
                    std::string who = l.substr(1, l.find(':', 1) - 1);
                    EXPECT_TRUE(who == "dad" || who == "bf") << l;
                }
            }
            EXPECT_EQ(missingSince(from), std::vector<std::string>{}) << joined(missingSince(from));
            ++seen;
        }
    }
    // A floor on the number of songs that reached the end of the loop, so shortened week lists
    // cannot pass unnoticed.
    EXPECT_GE(seen, 22u);
}

class ContentWeekFirstSong : public ContentWeeks, public ::testing::WithParamInterface<std::string> {};

TEST_P(ContentWeekFirstSong, PlaysOnBotPlayFromTheCountdownToItsEnd) {
    WeekData::reloadWeekFiles(false);
    ASSERT_TRUE(WeekData::weeksLoaded->exists(GetParam()));
    Ref<WeekData> week = WeekData::weeksLoaded->get(GetParam());
    std::string name = week->songs->at(0).at(0).asString();
    SCOPED_TRACE(name);
    setting("botplay", true);
    // as the menus hand a song over: the chart, then the asset level its stage names
    Dynamic song = Song::loadFromJson(Paths::formatToSongPath(name), Paths::formatToSongPath(name));
    LoadingState::getNextState(Dynamic(), false);
    size_t from = traces.size();
    Ref<PlayState> play = start(song);
    ASSERT_TRUE(play);
    ASSERT_TRUE(play->countdown.startedCountdown);
    // Collected before the first step. The references keep each of the player's notes alive and
    // readable after the song, whatever the play state does with its own lists.
    std::vector<Ref<Note>> mine;
    for (const auto& n : play->lanes.unspawnNotes->items)
        if (n->mustPress) mine.push_back(n);
    ASSERT_GT(mine.size(), 20u);
    int frames = 0;
    // The cap is 60 * 240 = 14400 steps, so a song that never ends fails the check after the loop
    // instead of hanging the run.
    while (!play->flow.endingSong && frames < 60 * 240) {
        step();
        ++frames;
    }
    EXPECT_TRUE(play->flow.endingSong) << "the song did not end";
    EXPECT_EQ(play->score.songMisses, 0);
    // Zero misses is one half of the result; each player note must also carry its hit flag, so a
    // note passed over without being counted fails too.
    EXPECT_TRUE(std::all_of(mine.begin(), mine.end(), [](const Ref<Note>& n) { return n->wasGoodHit; }));
    std::vector<std::string> missing = missingSince(from);
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

// Runs the playthrough once per week and uses the week name as the test's suffix, such as "week1",
// in place of an index.
INSTANTIATE_TEST_SUITE_P(EveryWeek, ContentWeekFirstSong, ::testing::ValuesIn(kWeeks),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The pixel dialogue's font lays text out through the engine's font code.
TEST(ContentFonts, PixelFontLaysOutPrintableText) {
    fonts::Style style;
    style.fontFile = fonts::resolve("assets/fonts/pixel.ttf");
    ASSERT_EQ(style.fontFile, "assets/fonts/pixel.ttf");
    style.size = 32;
    // The 24 characters must fit a width of 768 on one line. The lower bounds on width and line
    // height fail a layout whose glyphs have no real size.
    fonts::Layout l = fonts::layout(style, fonts::decodeUtf8("Then sing. Sing with me!"), 768);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_GT(l.textWidth, 200);
    EXPECT_GT(l.lineHeight, 20);
}

// The tutorial's dialogue tells a new player the default keys: the note keys and the pause key.
TEST(ContentDialogue, TheTutorialNamesTheKeys) {
    Dynamic d = Json::parse(File::getContent("assets/data/tutorial/dialogue.json"));
    Dynamic lines = d.get("dialogue");
    ASSERT_GT(lines.length(), 0);
    // The texts are joined with a newline between them, so a key phrase must stand whole inside
    // one dialogue line; the search is also case-sensitive.
    std::string all;
    for (int k = 0; k < lines.length(); ++k) all += lines.at(k).get("text").asString() + "\n";
    for (const char* keys : {"arrow keys", "A, S, W, D", "Enter"}) EXPECT_NE(all.find(keys), std::string::npos) << keys;
}
