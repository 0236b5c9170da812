#include "support/LocationData.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

namespace TarnelCore {
namespace {

// The documents the tests write are XML that an outside parser accepts as it stands.
TEST(LocationFixturesTest, XmllintAcceptsEveryDocument)
{
    zyn::test::LocationDataFolder data;
    zyn::test::WriteGardenLocation(data);
    ASSERT_GE(data.WrittenFiles().size(), 6u);
    for (const std::string & path : data.WrittenFiles()) {
        EXPECT_EQ(zyn::test::RunCommand("xmllint --noout '" + path + "'"), 0) << path;
    }
    // The checker does refuse a document that is not well-formed.
    data.WriteDocument("xml/locations/torn.xml", "<Location><Group></Location>");
    EXPECT_NE(zyn::test::RunCommand("xmllint --noout '" + data.WrittenFiles().back() + "' 2>/dev/null"), 0);
}

} // namespace
} // namespace TarnelCore
