/*
 * Pins how the library prefix is cut from an asset id: "a:b:c" gives "b:c", an id without a colon
 * comes back whole, "lib:" leaves nothing.
 */
#include "sys/FileSystem.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(FileSystemTest, WithoutLibraryCutsAtTheFirstColon) {
    struct Case {
        std::string_view id, path;
    };
    for (const Case& c :
         {Case{"shared:assets/shared/x.png", "assets/shared/x.png"}, Case{"assets/x.png", "assets/x.png"},
          Case{"a:b:c", "b:c"}, Case{":x", "x"}, Case{"lib:", ""}, Case{"", ""}})
        EXPECT_EQ(FileSystem::withoutLibrary(c.id), c.path) << c.id;
}

}  // namespace
