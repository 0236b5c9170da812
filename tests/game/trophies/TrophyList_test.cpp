#include "game/trophies/TrophyList.h"

#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using zyn::RefCounterPtr;

class TrophyLog : public TrophyListEventSink {
public:
    void OnTrophyListChanged(TrophyList & list) override
    {
        lines.push_back("Changed " + std::to_string(list.GetCollectedTrophies().size()));
    }
    void OnTrophyCollected(TrophyList &, const std::string & id) override { lines.push_back("Collected " + id); }

    std::vector<std::string> lines;
};

class TrophyListTest : public ::testing::Test {
protected:
    TrophyListTest() : list(new TrophyList) { list->AddSink(log); }
    ~TrophyListTest() override { list->RemoveSink(log); }

    RefCounterPtr<TrophyList> list;
    TrophyLog log;
};

TEST_F(TrophyListTest, CollectingOnceSignalsChangeThenCollection)
{
    EXPECT_TRUE(list->CollectTrophy("Poet"));
    EXPECT_FALSE(list->CollectTrophy("Poet"));
    list->CollectAllTrophies();
    list->CollectAllTrophies();
    EXPECT_THAT(list->GetCollectedTrophies(), ElementsAre("Poet", "GearUp"));
    list->ResetTrophies();
    EXPECT_TRUE(list->GetCollectedTrophies().empty());
    EXPECT_THAT(log.lines, ElementsAre("Changed 1", "Collected Poet", "Changed 0"));
}

TEST_F(TrophyListTest, SavedTextLoadsBackInOrder)
{
    list->CollectTrophy("b");
    list->CollectTrophy("a");
    RefCounterPtr<zyn::XmlNode> root;
    zyn::XmlFactory::CreateNewRoot("Trophies", root);
    list->Save(*root);
    list->Save(*root);
    EXPECT_EQ(root->GetChildrenCount(false), 1u);
    EXPECT_EQ(root->GetString("CollectedTrophies", "?"), "b,a");

    root->SetString("CollectedTrophies", " x , y,x");
    log.lines.clear();
    list->Load(root.Get());
    EXPECT_THAT(list->GetCollectedTrophies(), ElementsAre("x", "y"));
    list->Load(nullptr);
    EXPECT_TRUE(list->GetCollectedTrophies().empty());
    EXPECT_THAT(log.lines, ElementsAre("Changed 2"));

    list->Save(*root);
    EXPECT_EQ(root->GetString("CollectedTrophies", "?"), "");
}

} // namespace
} // namespace TarnelCore
