/*
 * Checks the names of the e_Platform values, parsing them from text, the process-wide platform
 * override and the "{os}" wildcard. The fixture's destructor clears the override with -1, so it
 * cannot leak into later tests.
 */
#include "engine/resources/PlatformId.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

class PlatformIdTest : public ::testing::Test {
protected:
    ~PlatformIdTest() override { OverridePlatform(static_cast<e_Platform>(-1)); }
};

TEST_F(PlatformIdTest, NamesAndParsingAreExactAndCaseSensitive)
{
    EXPECT_EQ(PlatformIdString(e_Platform::PC), "PC");
    EXPECT_EQ(PlatformIdString(e_Platform::iOS), "iOS");
    EXPECT_EQ(PlatformIdString(e_Platform::Android), "Android");
    // A value outside the enumeration is named "PC".
    EXPECT_EQ(PlatformIdString(static_cast<e_Platform>(7)), "PC");

    EXPECT_EQ(PlatformIdFromString("Android"), e_Platform::Android);
    EXPECT_EQ(PlatformIdFromString("iOS"), e_Platform::iOS);
    OverridePlatform(e_Platform::iOS);
    // An unknown text (the comparison is case-sensitive) gives the current platform.
    EXPECT_EQ(PlatformIdFromString("pc"), e_Platform::iOS);
}

TEST_F(PlatformIdTest, OverrideAppliesOnlyWhenAllowedAndMinusOneRemovesIt)
{
    // With no override, the platform under test is PC.
    EXPECT_EQ(PlatformId(true), e_Platform::PC);
    OverridePlatform(e_Platform::Android);
    EXPECT_EQ(PlatformId(true), e_Platform::Android);
    // PlatformId(false) ignores the override and reports the real platform.
    EXPECT_EQ(PlatformId(false), e_Platform::PC);
    OverridePlatform(static_cast<e_Platform>(-1));
    EXPECT_EQ(PlatformId(true), e_Platform::PC);
}

TEST_F(PlatformIdTest, WildcardIsReplacedOrRemovedEverywhere)
{
    EXPECT_TRUE(PlatformWildcard::IsWildcard("menu{os}.xml"));
    EXPECT_FALSE(PlatformWildcard::IsWildcard("menu{OS}.xml"));
    // Each occurrence becomes an underscore followed by the platform name.
    EXPECT_EQ(PlatformWildcard::Replace("{os}{os}", e_Platform::PC), "_PC_PC");
    EXPECT_EQ(PlatformWildcard::Replace("a{os}b", e_Platform::Android), "a_Androidb");
    // Remove drops every occurrence together with its underscore slot, leaving nothing between the
    // parts.
    EXPECT_EQ(PlatformWildcard::Remove("x{os}y{os}"), "xy");
}

} // namespace
} // namespace zyn
