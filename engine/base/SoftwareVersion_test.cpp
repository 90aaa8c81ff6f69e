#include "engine/base/SoftwareVersion.h"

#include <gtest/gtest.h>

TEST(SoftwareVersion, ANewRecordHasNoNumbers) {
    const SoftwareVersion version;
    EXPECT_EQ(version.GetVersionType(), 0);
    for (const int which : {1, 2, 3})
        EXPECT_FALSE(version.GetVersionNumber(which)) << which;
    EXPECT_TRUE(version.GetVersionNumber(0));
    EXPECT_TRUE(version.GetVersionNumber(4));
    EXPECT_TRUE(SoftwareVersion{.versionNumber2 = 5}.GetVersionNumber(2));
}
