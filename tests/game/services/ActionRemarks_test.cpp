#include "game/services/ActionRemarks.h"

#include "engine/runtime/Random.h"
#include "engine/runtime/XmlNode.h"

#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using Ids = std::vector<std::string>;

ActionRemarks Loaded(const std::string & children)
{
    const zyn::RefCounterPtr<zyn::XmlNode> root = zyn::test::ParseXml("<Remarks>" + children + "</Remarks>");
    ActionRemarks remarks{{"stale", {"old"}}};
    LoadActionRemarks(remarks, root.Get());
    return remarks;
}

std::string Entry(const std::string & action, const std::string & ids)
{
    return "<Remarks><Action>" + action + "</Action><Ids>" + ids + "</Ids></Remarks>";
}

// Pieces are trimmed, ":" turns back into ","; empty pieces go, an entry left without any
// goes, and a later entry of an action replaces an earlier one.
TEST(ActionRemarksTest, LoadingDropsEmptyPiecesAndEntries)
{
    EXPECT_EQ(Loaded(Entry("", "a,,b")), (ActionRemarks{{"", Ids{"a", "b"}}}));
    EXPECT_EQ(Loaded(Entry("key", " hello:face1 , bye: face2:Wide ")),
              (ActionRemarks{{"key", Ids{"hello,face1", "bye, face2,Wide"}}}));
    EXPECT_EQ(Loaded(Entry("", " , ,") + Entry("key", "")), ActionRemarks());
    EXPECT_EQ(Loaded(Entry("key", "a") + Entry("key", "b")), (ActionRemarks{{"key", Ids{"b"}}}));
    EXPECT_EQ(Loaded("<Remarks><Ids>x</Ids></Remarks>"), (ActionRemarks{{"", Ids{"x"}}}));
    ActionRemarks remarks{{"stale", {"old"}}};
    LoadActionRemarks(remarks, nullptr);
    EXPECT_TRUE(remarks.empty());
}

// Saving writes ":" inside a remark line and "," between them, skips empty lists, and
// loads back the same.
TEST(ActionRemarksTest, SavedRemarksLoadBackTheSame)
{
    const ActionRemarks remarks{{"", Ids{"hello,face1", "bye"}}, {"key", Ids{"a,b,Wide,ding"}}, {"rope", Ids{}}};
    const zyn::RefCounterPtr<zyn::XmlNode> root = zyn::test::NewXmlRoot("Remarks");
    SaveActionRemarks(*root, remarks);
    EXPECT_EQ(root->GetChildrenCount(false), 2u);
    EXPECT_EQ(root->GetFirstChild()->GetString("Ids", std::string()), "hello:face1,bye");
    ActionRemarks loaded;
    LoadActionRemarks(loaded, root.Get());
    ActionRemarks expected = remarks;
    expected.erase("rope");
    EXPECT_EQ(loaded, expected);
}

// The pick draws from the action's list with the engine's generator: every entry comes up;
// an action without remarks gives "".
TEST(ActionRemarksTest, ThePickDrawsFromTheActionsList)
{
    const ActionRemarks remarks{{"", Ids{"a", "b", "c"}}, {"empty", Ids{}}};
    zyn::Random::Seed(3);
    std::set<std::string> picked;
    for (int draw = 0; draw < 30; ++draw) {
        picked.insert(PickActionRemark("", remarks));
    }
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(PickActionRemark("empty", remarks), "");
    EXPECT_EQ(PickActionRemark("rope", remarks), "");
}

} // namespace
} // namespace TarnelCore
