/*
 * Tests the Ti accessors of XmlNode and its typed reads and writes. It covers first-child lookup
 * by name, appending a child and setting texts, required integer reads that throw, and points that
 * are written and then read back. The texts are checked after a save-and-parse round trip through
 * test::SaveXml and test::ParseXml.
 */
#include "engine/runtime/XmlNode.h"

#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlValue.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

TEST(XmlNodeTiTest, ChildByNameCreateAndText)
{
    const auto root = test::ParseXml("<r><a>1</a><b/><a>2</a></r>");
    // With two children named "a", the first one is returned; a name that no child has gives a
    // null pointer.
    EXPECT_EQ(root->GetTiChildNode("a")->GetString(), "1");
    EXPECT_FALSE(root->GetTiChildNode("c"));

    // The new child goes after the existing ones, so the saved order ends with "a=3".
    RefCounterPtr<XmlNode> added = root->CreateTiChildNode("a");
    added->SetTiText("3");
    root->GetTiChildNode("b")->SetTiText("x < y");
    // This changes the first "a", so the result begins "a=;", and the "<" written into b reads
    // back as plain text.
    root->GetTiChildNode("a")->SetTiText("");
    const auto saved = test::ParseXml(test::SaveXml(*root));
    std::string texts;
    for (auto child = saved->GetFirstChild(); child; child = child->GetNextSibling()) {
        texts += child->GetName() + "=" + child->GetString() + ";";
    }
    EXPECT_EQ(texts, "a=;b=x < y;a=2;a=3;");
}

TEST(XmlNodeTiTest, RequiredIntegerRead)
{
    // " 42" reads as 42 despite its blank. "many" is no number, 2147483648 is one past the largest
    // int, and "missing" is absent, so each of the three throws the same message naming the node
    // and the child.
    const auto root = test::ParseXml("<r><n> 42</n><word>many</word><big>2147483648</big></r>");
    EXPECT_EQ(root->GetExistingValue<int>("n"), 42);
    for (const char * path : {"word", "big", "missing"}) {
        EXPECT_EQ(test::ThrownMessage([&] { root->GetExistingValue<int>(path); }),
                  std::string("XML node error: r. Missing or invalid child: ") + path);
    }
}

TEST(XmlNodeTiTest, PointsReadBackWhatIsWritten)
{
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot("r", root);
    for (const PointT<float> & point : {PointT<float>(12.5f, -3), PointT<float>(0, 0), PointT<float>(1e-5f, 99999.5f)}) {
        root->SetValue("Pivot", point);
        const PointT<float> read = root->GetValue("Pivot", PointT<float>(7, 7));
        EXPECT_FLOAT_EQ(read.x, point.x) << root->GetString("Pivot", "");
        EXPECT_FLOAT_EQ(read.y, point.y) << root->GetString("Pivot", "");
    }
    root->SetValue("Pivot", PointT<float>(1360, 800));
    // A point's text is its coordinates joined by ", ", with no fraction written for whole values.
    EXPECT_EQ(root->GetString("Pivot", ""), "1360, 800");
}

} // namespace
} // namespace zyn
