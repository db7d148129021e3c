// The game started from a folder without its content stops at once with a
// line saying what is missing, instead of opening on a black screen.
#include "Main.h"

#include "core/Trace.h"
#include "openfl/utils/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(MissingContentDeathTest, NoAssetsFolderOrNoManifestIsAFatalError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Fixed folders, made again by the death tests' children (which run this
    // body from the start); only the children enter them.
    fs::path scratch = fs::path(JIVVIN_BINARY_DIR) / "no-content";
    fs::remove_all(scratch);
    fs::create_directories(scratch / "empty");
    fs::create_directories(scratch / "no-manifest" / "assets" / "images");
    auto stopsWith = [](const fs::path& folder, const char* pattern) {
        EXPECT_EXIT(
            {
                setFatalHandler(nullptr);
                fs::current_path(folder);
                openfl::Assets::setRoot("./");
                Main::requireContent();
            },
            ::testing::ExitedWithCode(255), pattern);
    };
    stopsWith(scratch / "empty", "Error: The game's content is missing: there is no assets/ folder in /");
    stopsWith(scratch / "no-manifest", "Error: The game's content is missing: there is no asset manifest for /");
    fs::remove_all(scratch);
    // From the project's folder the game goes on.
    openfl::Assets::setRoot("./");
    Main::requireContent();
}
