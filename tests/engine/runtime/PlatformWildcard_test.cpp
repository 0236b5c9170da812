/*
 * Tests platform ids: their names, parsing a name back, and an override that only PlatformId(true)
 * reports and -1 clears. Also tests the "{os}" wildcard, which Replace turns into "_" plus the
 * platform name and Remove deletes, each in a single pass over the text.
 */
#include "engine/runtime/PlatformWildcard.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

// Leaves no override behind for other tests.
class PlatformTest : public ::testing::Test {
protected:
    // Passing -1 clears the override, as the override test shows.
    void TearDown() override { OverridePlatform(static_cast<e_Platform>(-1)); }
};

TEST_F(PlatformTest, NamesAndParsing)
{
    EXPECT_EQ(PlatformId(true), e_Platform::PC);
    // PC has the value 0.
    EXPECT_EQ(static_cast<int>(PlatformId(true)), 0);
    EXPECT_EQ(PlatformIdString(e_Platform::PC), "PC");
    EXPECT_EQ(PlatformIdString(e_Platform::iOS), "iOS");
    EXPECT_EQ(PlatformIdString(e_Platform::Android), "Android");
    // A value outside the known platforms is named "PC".
    EXPECT_EQ(PlatformIdString(static_cast<e_Platform>(7)), "PC");

    EXPECT_EQ(PlatformIdFromString("Android"), e_Platform::Android);
    EXPECT_EQ(PlatformIdFromString("iOS"), e_Platform::iOS);
    // With the override set, a failed parse returns iOS and is distinguishable from a parsed "PC".
    OverridePlatform(e_Platform::iOS);
    // Case-sensitive and whole: anything else is the current platform.
    EXPECT_EQ(PlatformIdFromString("pc"), e_Platform::iOS);
    EXPECT_EQ(PlatformIdFromString("PC "), e_Platform::iOS);
    EXPECT_EQ(PlatformIdFromString("PC"), e_Platform::PC);
}

TEST_F(PlatformTest, OverrideAppliesOnlyWhenAskedFor)
{
    OverridePlatform(e_Platform::Android);
    EXPECT_EQ(PlatformId(true), e_Platform::Android);
    // Passing false ignores the override.
    EXPECT_EQ(PlatformId(false), e_Platform::PC);
    OverridePlatform(static_cast<e_Platform>(-1));
    EXPECT_EQ(PlatformId(true), e_Platform::PC);
}

TEST_F(PlatformTest, Wildcard)
{
    EXPECT_TRUE(PlatformWildcard::IsWildcard("Window{os}/Width"));
    // Only the lowercase "{os}" is a wildcard.
    EXPECT_FALSE(PlatformWildcard::IsWildcard("Window{OS}"));
    EXPECT_EQ(PlatformWildcard::Replace("{os}{os}", e_Platform::PC), "_PC_PC");
    EXPECT_EQ(PlatformWildcard::Replace("a{os}/b", e_Platform::Android), "a_Android/b");
    // The single pass replaces only the inner "{os}"; the outer braces stay as text.
    EXPECT_EQ(PlatformWildcard::Replace("{o{os}s}", e_Platform::iOS), "{o_iOSs}");
    EXPECT_EQ(PlatformWildcard::Remove("a{os}/b{os}"), "a/b");
    // Removing may join pieces into a new wildcard; it is left as text.
    EXPECT_EQ(PlatformWildcard::Remove("{o{os}s}"), "{os}");
}

} // namespace
} // namespace zyn
