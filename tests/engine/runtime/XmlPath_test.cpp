/*
 * Tests XmlPath, a path of elements split at "/". It covers splitting into the root element and
 * sub-paths taken from the front or the back, suffix matching by whole elements, and ordering as
 * plain text.
 */
#include "engine/runtime/XmlPath.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

TEST(XmlPathTest, Pieces)
{
    const XmlPath path("a/b/c");
    EXPECT_EQ(path.RootElement(), "a");
    EXPECT_EQ(XmlPath("abc").RootElement(), "abc");
    // A leading slash gives an empty first element.
    EXPECT_EQ(XmlPath("/x").RootElement(), "");

    EXPECT_EQ(path.SubPath(1).String(), "b/c");
    EXPECT_EQ(path.SubPath(2).String(), "c");
    // Skipping every element, or keeping none, gives an empty path.
    EXPECT_EQ(path.SubPath(3).String(), "");
    EXPECT_EQ(path.ParentPath(1).String(), "a/b");
    EXPECT_EQ(path.ParentPath(2).String(), "a");
    EXPECT_EQ(path.ParentPath(3).String(), "");
    EXPECT_EQ(path.BackSubPath(1).String(), "c");
    EXPECT_EQ(path.BackSubPath(2).String(), "b/c");
    // A count above the 3 elements returns the whole path.
    EXPECT_EQ(path.BackSubPath(5).String(), "a/b/c");
    // The doubled slash keeps its empty element, so the rest starts with "/".
    EXPECT_EQ(XmlPath("a//b").SubPath(1).String(), "/b");
    EXPECT_EQ(XmlPath("a/").BackSubPath(1).String(), "");
}

TEST(XmlPathTest, EndsWith)
{
    const XmlPath path("a/b/c");
    EXPECT_TRUE(path.IsEndsWith("b/c"));
    EXPECT_TRUE(path.IsEndsWith("c"));
    EXPECT_TRUE(path.IsEndsWith("a/b/c"));
    EXPECT_FALSE(path.IsEndsWith("x/b/c"));
    EXPECT_FALSE(path.IsEndsWith(""));
    // A suffix must match whole elements: "/c" and "bc" fail, and so does the empty suffix.
    EXPECT_FALSE(path.IsEndsWith("/c"));
    EXPECT_FALSE(path.IsEndsWith("bc"));
}

TEST(XmlPathTest, ComparesAsText)
{
    EXPECT_EQ(XmlPath("a/b"), XmlPath(std::string("a/b")));
    EXPECT_LT(XmlPath("a/b"), XmlPath("a/c"));
    // Comparison runs over characters, so "b" sorts after "a/z" whatever the element count.
    EXPECT_FALSE(XmlPath("b") < XmlPath("a/z"));
}

} // namespace
} // namespace zyn
