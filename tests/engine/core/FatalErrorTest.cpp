#include "core/Trace.h"

#include <gtest/gtest.h>

// Without a display handler the error text goes to standard error and the
// process ends with exit code -1 (255 as the parent sees it).
TEST(FatalErrorDeathTest, WritesToStandardErrorAndExitsWithMinusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setFatalHandler(nullptr);
            fatalError("chart is broken");
        },
        ::testing::ExitedWithCode(255), "Error: chart is broken");
}
