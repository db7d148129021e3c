/*
 * Checks whole-file saving, reading, listing and deleting on a real folder that starts out holding
 * only a/b. A save is judged by the contents read back and by the folder listing, which shows
 * whether a temporary was left behind. The write hook receives the temporary's path during a save,
 * so a test can break the save midway or learn the name. It stays set after the call, so each test
 * that sets one puts the previous hook back.
 */
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include "core/ClassInfo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

class FileTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        // The process id keeps test runs side by side out of each other's folder. Tests within one
        // process share the name, so the folder is wiped before and after each.
        dir = (std::filesystem::temp_directory_path() / ("jivvin_file_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(FileSystem::createDirectory(dir + "/a/b"));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(FileTest, WriteReadListAndDelete) {
    File::saveContent(dir + "/a/z.txt", "zz");
    // The length 7 keeps the zero byte, where a plain C string would stop. The doubled slashes,
    // placed differently in the write and the read, must lead to the same file.
    File::saveContent(dir + "//a/m.txt", std::string("bin\0ary", 7));
    EXPECT_EQ(File::getContent(dir + "/a//m.txt"), std::string("bin\0ary", 7));
    EXPECT_EQ(File::getBytes(dir + "/a/z.txt"), (std::vector<uint8_t>{'z', 'z'}));
    File::saveContent(dir + "/a/z.txt", "new");
    EXPECT_EQ(File::getContent(dir + "/a/z.txt"), "new");
    // The listing is sorted, not in order of writing, and holds the folder b along with the files.
    EXPECT_EQ(FileSystem::readDirectory(dir + "/a")->items, (std::vector<std::string>{"b", "m.txt", "z.txt"}));
    EXPECT_TRUE(FileSystem::readDirectory(dir + "/missing")->empty());
    EXPECT_TRUE(FileSystem::exists(dir + "/a/b"));
    EXPECT_TRUE(FileSystem::isDirectory(dir + "/a/b"));
    EXPECT_FALSE(FileSystem::isDirectory(dir + "/a/z.txt"));
    // b is an empty folder, which a plain std::filesystem::remove would delete, so deleteFile has
    // to refuse it.
    EXPECT_FALSE(FileSystem::deleteFile(dir + "/a/b"));
    EXPECT_TRUE(FileSystem::deleteFile(dir + "/a/z.txt"));
    EXPECT_FALSE(FileSystem::exists(dir + "/a/z.txt"));
    EXPECT_FALSE(FileSystem::deleteFile(dir + "/a/z.txt"));
    EXPECT_FALSE(FileSystem::exists(""));
}

TEST_F(FileTest, FailuresRaiseAndLeaveOldContents) {
    EXPECT_THROW(File::getContent(dir + "/nope.txt"), RuntimeError);
    EXPECT_THROW(File::getContent(dir + "/a"), RuntimeError);
    EXPECT_EQ(File::tryGetContent(dir + "/nope.txt"), std::nullopt);
    EXPECT_THROW(File::saveContent(dir + "/no/such/dir/x.txt", "x"), RuntimeError);
    EXPECT_THROW(File::saveContent(dir + "/a/b", "x"), RuntimeError);  // a folder is in the way

    std::string target = dir + "/a/keep.txt";
    File::saveContent(target, "old");
    // Throwing here breaks the save before the temporary has replaced the target.
    auto prev = File::setWriteHook([](const std::string&) { throw RuntimeError("disk full"); });
    EXPECT_THROW(File::saveContent(target, "new contents"), RuntimeError);
    File::setWriteHook(prev);
    EXPECT_EQ(File::getContent(target), "old");
    EXPECT_EQ(FileSystem::readDirectory(dir + "/a")->items, (std::vector<std::string>{"b", "keep.txt"}));
}

// The temporary beside the target is always a new file: a link planted under
// the next names (a script can learn the process id) is never followed.
TEST_F(FileTest, TemporariesNeverFollowAPlantedName) {
    namespace fs = std::filesystem;
    std::string target = dir + "/a/save.txt";
    std::string outside = dir + "/outside.txt";
    File::saveContent(outside, "untouched");
    std::string temp;
    auto prev = File::setWriteHook([&temp](const std::string& t) { temp = t; });
    File::saveContent(target, "first");
    File::setWriteHook(prev);
    size_t underscore = temp.rfind('_');
    ASSERT_NE(underscore, std::string::npos) << temp;
    unsigned n = static_cast<unsigned>(std::stoul(temp.substr(underscore + 1)));
    std::string stem = temp.substr(0, underscore + 1);
    // The temporary's name ends in an underscore and a counter, so coming names can be worked out:
    // after _5, links are planted at _6 to _8, and the dangling one below at _9.
    for (unsigned next = n + 1; next <= n + 3; ++next) fs::create_symlink(outside, stem + std::to_string(next));
    // Opening a dangling link in the usual creating way would make nowhere.txt, so its absence
    // afterwards shows the link was not followed.
    fs::create_symlink(dir + "/nowhere.txt", stem + std::to_string(n + 4));
    File::saveContent(target, "second");
    EXPECT_EQ(File::getContent(outside), "untouched");
    EXPECT_FALSE(fs::exists(dir + "/nowhere.txt"));
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(File::getContent(target), "second");
}

// A failed write says why, in the system's words.
TEST_F(FileTest, AFailedWriteNamesTheReason) {
    struct Case {
        std::string path;
        int err;
    };
    const Case cases[] = {
        {dir + "/no/such/dir/x.txt", ENOENT},
        {dir + "/a/b", EISDIR},  // a folder is in the way of the rename
        {dir + "/a/", EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            File::saveContent(c.path, "x");
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            std::string want = "Could not write file " + c.path + ": " + std::strerror(c.err);
            EXPECT_EQ(std::string(e.what()), want);
        }
    }
    // A save that fails at the rename already has its temporary on disk, and that must be gone
    // too.
    EXPECT_EQ(FileSystem::readDirectory(dir + "/a")->items, (std::vector<std::string>{"b"}));
}

}  // namespace
