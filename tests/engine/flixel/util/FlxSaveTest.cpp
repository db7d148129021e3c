/*
 * Exercises saving and loading of a player record on the real file system, under a temporary
 * folder that an environment variable points the saves to. A save is bound to a name and folder,
 * its data record is filled, and flush writes it out; the tests then bind a second object to the
 * same names to see what reached the disk. Failures are provoked with damaged files and with hooks
 * that make reads or writes throw. The rule behind most cases is that a good file on disk survives
 * whatever goes wrong.
 */
#include "flixel/util/FlxSave.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Gives each test an empty save folder and collects trace lines. The environment variable, the
// trace sink and the folder belong to the whole process or the disk, so TearDown puts back or
// removes all three.
class FlxSaveTest : public ::testing::Test {
protected:
    std::string root, oldEnv;
    bool hadEnv = false;
    std::vector<std::string> traces;
    TraceSink oldSink;

    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root = (std::filesystem::temp_directory_path() / ("jivvin_save_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(root);
        // An unset variable and one set to nothing are different, so whether it existed is kept
        // apart from its text; TearDown then either restores or unsets it.
        if (const char* e = std::getenv("JIVVIN_SAVE_DIR")) hadEnv = true, oldEnv = e;
        ::setenv("JIVVIN_SAVE_DIR", root.c_str(), 1);
        oldSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, which is destroyed after the test, so it must
        // be taken out again.
        setTraceSink(oldSink);
        if (hadEnv) ::setenv("JIVVIN_SAVE_DIR", oldEnv.c_str(), 1);
        else ::unsetenv("JIVVIN_SAVE_DIR");
        std::filesystem::remove_all(root);
    }
    // Makes a new object each time, so reading through it shows the file's content and not an
    // earlier object's memory. It uses EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    static Ref<FlxSave> bound(const std::string& name = "jivvin", const std::string& folder = "marblefox77") {
        auto s = make<FlxSave>();
        EXPECT_TRUE(s->bind(name, folder));
        return s;
    }
};

TEST_F(FlxSaveTest, EveryValueKindRoundTrips) {
    auto save = bound();
    Dynamic d = save->data;
    auto scores = newMap<std::string, int>();
    scores->set("tutorial-hard", 12345);
    auto controls = newMap<std::string, Array<int>>();
    controls->set("note_left", newArray<int>({65, 37}));
    auto hsv = newArray<Array<int>>({newArray<int>({0, 0, 0}), newArray<int>({10, -20, 30})});
    auto settings = newMap<std::string, Dynamic>();
    settings->set("scrollspeed", Dynamic(1.0));
    settings->set("botplay", Dynamic(false));
    auto byInt = newMap<int, Dynamic>();
    byInt->set(3, Dynamic("three"));
    auto odd = newAnon();
    // An ordinary record may have a key that looks like one of the format's own container markers.
    // It must come back as a record with that key, not be taken for a map.
    odd->set("$map", Dynamic(1));
    odd->set("plain", Dynamic(2.5));
    d.set("int", Dynamic(7));
    // A float without a fraction must stay a float after loading; written as a bare 2 it would be
    // indistinguishable from an int.
    d.set("wholeFloat", Dynamic(2.0));
    d.set("float", Dynamic(0.1));
    // JSON has no literal for NaN or the infinities, so these need a form of their own in the
    // file.
    d.set("nan", Dynamic(std::nan("")));
    d.set("inf", Dynamic(-HUGE_VAL));
    d.set("text", Dynamic("line\n\"q\" \xC3\xA9"));
    d.set("none", Dynamic());
    d.set("flag", Dynamic(true));
    d.set("songScores", Dynamic(scores));
    d.set("customControls", Dynamic(controls));
    d.set("arrowHSV", Dynamic(hsv));
    d.set("gameplaySettings", Dynamic(settings));
    d.set("byInt", Dynamic(byInt));
    d.set("odd", Dynamic(odd));
    d.set("mixed", Dynamic(newDynArray({1, 1.5, "x", newDynArray(), newAnon()})));
    ASSERT_TRUE(save->flush());

    Dynamic r = bound()->data;
    EXPECT_TRUE(r.get("int").isInt());
    EXPECT_TRUE(r.get("wholeFloat").isFloat());
    // Compared exactly: the number has to be written with enough digits to give back the same
    // double.
    EXPECT_EQ(r.get("float").asFloat(), 0.1);
    EXPECT_TRUE(std::isnan(r.get("nan").asFloat()));
    EXPECT_EQ(r.get("inf").asFloat(), -HUGE_VAL);
    EXPECT_EQ(r.get("text").str(), "line\n\"q\" \xC3\xA9");
    // A member holding null is kept as present, unlike an absent one; both would read as null, so
    // has is what tells them apart.
    EXPECT_TRUE(r.has("none") && r.get("none").isNull());
    EXPECT_FALSE(r.has("absent"));
    EXPECT_TRUE(r.get("flag").isBool());
    // The cast asks for the exact key and value types, so the file must carry them; a map of
    // loosely typed values would give null here.
    auto* s2 = r.get("songScores").as<MapOf<std::string, int>>();
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->get("tutorial-hard"), 12345);
    auto* c2 = r.get("customControls").as<MapOf<std::string, Array<int>>>();
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->get("note_left")->items, (std::vector<int>{65, 37}));
    auto* h2 = r.get("arrowHSV").as<ArrayOf<Array<int>>>();
    ASSERT_NE(h2, nullptr);
    EXPECT_EQ(h2->at(1)->items, (std::vector<int>{10, -20, 30}));
    auto* g2 = r.get("gameplaySettings").as<MapOf<std::string, Dynamic>>();
    ASSERT_NE(g2, nullptr);
    EXPECT_TRUE(g2->get("scrollspeed").isFloat());
    auto* b2 = r.get("byInt").as<MapOf<int, Dynamic>>();
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b2->get(3).str(), "three");
    EXPECT_EQ(r.get("odd").get("$map").asInt(), 1);
    EXPECT_EQ(r.get("mixed").toString(), "[1,1.5,x,[],{}]");
    EXPECT_TRUE(r.get("mixed").at(0).isInt());
    // Typed members converted from the loaded record share its containers.
    using Scores = Map<std::string, int>;
    auto member = fromDynamic<Scores>(r.get("songScores"));
    // The same pointer, not a copy: changes made through the typed member show up in the record
    // and are written by the next flush.
    EXPECT_EQ(member.get(), s2);
}

TEST_F(FlxSaveTest, FlushWritesLiveContainersAndKeepsOldFileOnFailure) {
    auto save = bound();
    auto list = newArray<int>({1});
    save->data.set("list", Dynamic(list));
    ASSERT_TRUE(save->flush());
    list->push(2);  // the record holds the live list
    ASSERT_TRUE(save->flush());
    EXPECT_EQ(bound()->data.get("list").toString(), "[1,2]");

    list->push(3);
    // Stands in for a full disk: it leaves half a file under the temporary name and then throws.
    // Since flush writes there first, the real file is untouched.
    auto prev = File::setWriteHook([](const std::string& temp) {
        FILE* f = std::fopen(temp.c_str(), "wb");  // a torn write: half the data
        std::fputs("{\"format\":", f);
        std::fclose(f);
        throw RuntimeError("No space left on device");
    });
    EXPECT_FALSE(save->flush());
    // The hook is global, so it is taken out before anything else writes.
    File::setWriteHook(prev);
    ASSERT_FALSE(traces.empty());
    EXPECT_NE(traces.back().find("No space left on device"), std::string::npos);
    // The live list already holds 3, but the failed flush must leave the last good content on
    // disk.
    EXPECT_EQ(bound()->data.get("list").toString(), "[1,2]");
}

TEST_F(FlxSaveTest, AListSharedAlongManyPathsIsRefusedAndKeepsTheOldFile) {
    auto save = bound();
    save->data.set("n", 1);
    ASSERT_TRUE(save->flush());
    // Each level holds the one below twice: written out it doubles per level.
    DynArray t = newDynArray();
    // Just 40 small arrays in memory, since each level refers to the same lower one twice. Saving
    // follows each reference separately, so the output would double at every level.
    for (int i = 0; i < 40; ++i) t = newDynArray({Dynamic(t), Dynamic(t)});
    save->data.set("t", Dynamic(t));
    EXPECT_FALSE(save->flush());  // without a bound: 2^40 leaves
    ASSERT_FALSE(traces.empty());
    EXPECT_NE(traces.back().find("too large to save"), std::string::npos) << traces.back();
    // The refusal covers the whole record: the file still has n from the earlier flush and nothing
    // of t.
    EXPECT_EQ(bound()->data.get("n").asInt(), 1);
    EXPECT_TRUE(bound()->data.get("t").isNull());
}

TEST_F(FlxSaveTest, CorruptFileIsMovedAsideAndSaveStartsEmpty) {
    // The inputs fail at different depths: text cut off midway, text that is no JSON, a bare
    // number, a foreign format name, data that is a list where a record is needed, and a container
    // with an unknown element type.
    for (const char* junk :
         {"{\"format\":\"jivvin-save\",\"version\":1,\"data\":{\"a\":", "not json", "0e85", "{\"format\":\"other\"}",
          "{\"format\":\"jivvin-save\",\"version\":1,\"data\":[1]}",
          "{\"format\":\"jivvin-save\",\"version\":1,\"data\":{\"x\":{\"$array\":\"zz\",\"items\":[]}}}"}) {
        // Starts each round with an empty folder, so the single name found later can only be the
        // file that was moved aside.
        std::filesystem::remove_all(root);
        ASSERT_TRUE(FileSystem::createDirectory(root + "/f"));
        File::saveContent(root + "/f/s.sav", junk);
        traces.clear();
        auto save = bound("s", "f");
        EXPECT_EQ(save->data.asAnon()->size(), 0u) << junk;
        auto names = FileSystem::readDirectory(root + "/f");
        ASSERT_EQ(names->length(), 1) << junk;
        EXPECT_TRUE(names->at(0).starts_with("s.sav.corrupt-")) << names->at(0);
        // The damaged bytes are kept exactly as they were under the new name, so the player's data
        // is not lost by the move.
        EXPECT_EQ(File::getContent(root + "/f/" + names->at(0)), junk);
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_NE(traces[0].find("could not be read"), std::string::npos) << traces[0];
        // The slot works normally afterwards.
        save->data.set("ok", Dynamic(1));
        EXPECT_TRUE(save->flush());
        EXPECT_EQ(bound("s", "f")->data.get("ok").asInt(), 1);
    }
}

TEST_F(FlxSaveTest, AFlushRemovesTheLeftoversOfKilledFlushes) {
    auto save = bound("s", "f");
    save->data.set("v", Dynamic(1));
    ASSERT_TRUE(save->flush());
    // Temporary files a killed flush left (of a process that no longer runs),
    // one of a process that still runs (this one's parent), and others' files.
    std::string dir = root + "/f/";
    // Near the top of the 32-bit range and far above the process ids Linux gives out.
    pid_t gone = 0x7ffffff0;
    for (const std::string& name : std::vector<std::string>{
             "s.sav.tmp" + std::to_string(gone) + "_1", "s.sav.tmp" + std::to_string(gone) + "_27",
             "s.sav.tmp" + std::to_string(::getppid()) + "_3", "s.sav.tmpx_1", "t.sav.tmp1_1", "s.sav.corrupt-12"})
        File::saveContent(dir + name, "{\"format\":");
    save->data.set("v", Dynamic(2));
    ASSERT_TRUE(save->flush());
    auto names = FileSystem::readDirectory(root + "/f");
    std::vector<std::string> left(names->items.begin(), names->items.end());
    // Just the two files of the dead process are gone. The parent's file stays because its owner
    // may still be writing it; the others stay because one has no process id in its name, one
    // belongs to another save and one is a damaged file set aside.
    EXPECT_EQ(left,
              (std::vector<std::string>{"s.sav", "s.sav.corrupt-12", "s.sav.tmp" + std::to_string(::getppid()) + "_3",
                                        "s.sav.tmpx_1", "t.sav.tmp1_1"}));
    EXPECT_EQ(bound("s", "f")->data.get("v").asInt(), 2);
}

TEST_F(FlxSaveTest, AnUnreadableSaveIsLeftAloneAndNotOverwritten) {
    ASSERT_TRUE(FileSystem::createDirectory(root + "/f"));
    const std::string good = FlxSave::encode(
        Dynamic(make<Anon>(std::initializer_list<std::pair<std::string, Dynamic>>{{"progress", 7}})));
    File::saveContent(root + "/f/s.sav", good);
    // A read error says nothing about the content, which may be perfectly good, so this case must
    // not be treated like a corrupt file.
    auto prev = File::setReadHook([](const std::string& path) {
        if (path.ends_with("s.sav")) throw RuntimeError("Input/output error");
    });
    traces.clear();
    auto save = bound("s", "f");
    File::setReadHook(prev);
    EXPECT_EQ(save->data.asAnon()->size(), 0u);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("could not be read (Input/output error)"), std::string::npos) << traces[0];
    save->data.set("progress", Dynamic(0));
    // The save started empty only because reading failed. Writing or erasing now would replace
    // real progress with nothing, so both are refused for as long as it is bound this way.
    EXPECT_FALSE(save->flush());
    EXPECT_FALSE(save->erase());
    save->close();
    // Nothing was moved aside or written over.
    EXPECT_EQ(FileSystem::readDirectory(root + "/f")->length(), 1);
    EXPECT_EQ(File::getContent(root + "/f/s.sav"), good);
    // Once reading works again, a new bind gets the old progress back.
    EXPECT_EQ(bound("s", "f")->data.get("progress").asInt(), 7);
    // A folder where the file should be is unreadable too, and stays.
    ASSERT_TRUE(FileSystem::createDirectory(root + "/g/s.sav"));
    auto blocked = bound("s", "g");
    EXPECT_FALSE(blocked->flush());
    EXPECT_TRUE(FileSystem::isDirectory(root + "/g/s.sav"));
}

TEST_F(FlxSaveTest, NamesStayInsideTheRootAndLifecycle) {
    auto save = bound("../../evil/x", "../up");
    // Each slash turns into a dash and so does a leading dot: ../up becomes -.-up. Neither name
    // can then climb out of the root or add folders of its own.
    EXPECT_EQ(save->file(), root + "/-.-up/-.-..-evil-x.sav");
    save->data.set("v", Dynamic(1));
    EXPECT_TRUE(save->flush());
    EXPECT_TRUE(FileSystem::exists(save->file()));

    auto empty = make<FlxSave>();
    // An empty name is refused, and the object stays unbound: writes to its data have no effect
    // and flush returns false.
    EXPECT_FALSE(empty->bind(""));
    empty->data.set("x", Dynamic(1));  // ignored
    EXPECT_TRUE(empty->data.get("x").isNull());
    EXPECT_FALSE(empty->flush());

    EXPECT_TRUE(save->erase());
    EXPECT_FALSE(FileSystem::exists(save->file()));
    // Erasing deletes the file and empties the record but keeps the binding, which is why a value
    // set afterwards can still be saved by close.
    EXPECT_EQ(save->data.asAnon()->size(), 0u);

    save->data.set("w", Dynamic(2));
    std::string file = save->file();
    save->close();  // flushes, then unbinds
    EXPECT_FALSE(save->isBound());
    EXPECT_FALSE(save->flush());
    EXPECT_EQ(bound("../../evil/x", "../up")->data.get("w").asInt(), 2);

    // The engine's default save is reachable by name, to read: it is the
    // player's, so binding or flushing it by name is refused
    // (core/ScriptReach.h). Another save binds and flushes by name.
    Dynamic g = Classes::find("flixel.FlxG")->getStatic("save");
    EXPECT_EQ(g.as<FlxSave>(), FlxG::save.get());
    EXPECT_TRUE(g.get("data").isAnon());
    // The refusal is an exception and not a false result, so a script cannot mistake it for an
    // ordinary failed save.
    EXPECT_THROW(g.get("bind")({Dynamic("unit"), Dynamic("tests")}), ScriptRefusal);
    EXPECT_THROW(g.get("flush")({}), ScriptRefusal);
    Dynamic other = Classes::find("flixel.util.FlxSave")->create(Args());
    EXPECT_TRUE(other.get("bind")({Dynamic("unit"), Dynamic("tests")}).asBool());
    other.get("data").set("k", Dynamic(5));
    EXPECT_TRUE(other.get("flush")({}).asBool());
    // The second argument of bind is the folder and the first the file name, so the data lands in
    // tests/unit.sav below the root.
    EXPECT_TRUE(FileSystem::exists(root + "/tests/unit.sav"));
    FlxG::save->destroy();
}

}  // namespace
