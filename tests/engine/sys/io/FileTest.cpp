#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include "core/ClassInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

class FileTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() / ("jivvin_file_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(FileSystem::createDirectory(dir + "/a/b"));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(FileTest, WriteReadListAndDelete) {
    File::saveContent(dir + "/a/z.txt", "zz");
    File::saveContent(dir + "//a/m.txt", std::string("bin\0ary", 7));
    EXPECT_EQ(File::getContent(dir + "/a//m.txt"), std::string("bin\0ary", 7));
    EXPECT_EQ(File::getBytes(dir + "/a/z.txt"), (std::vector<uint8_t>{'z', 'z'}));
    File::saveContent(dir + "/a/z.txt", "new");
    EXPECT_EQ(File::getContent(dir + "/a/z.txt"), "new");
    EXPECT_EQ(FileSystem::readDirectory(dir + "/a")->items, (std::vector<std::string>{"b", "m.txt", "z.txt"}));
    EXPECT_TRUE(FileSystem::readDirectory(dir + "/missing")->empty());
    EXPECT_TRUE(FileSystem::exists(dir + "/a/b"));
    EXPECT_TRUE(FileSystem::isDirectory(dir + "/a/b"));
    EXPECT_FALSE(FileSystem::isDirectory(dir + "/a/z.txt"));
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
    auto prev = File::setWriteHook([](const std::string&) { throw RuntimeError("disk full"); });
    EXPECT_THROW(File::saveContent(target, "new contents"), RuntimeError);
    File::setWriteHook(prev);
    EXPECT_EQ(File::getContent(target), "old");
    EXPECT_EQ(FileSystem::readDirectory(dir + "/a")->items, (std::vector<std::string>{"b", "keep.txt"}));
}

}  // namespace
