/*
 * Tests reading an Attributes element into a LocAttributeList and writing one back through the
 * LocAttributeManager singleton, along with cloning, clearing, lookup by name and the
 * known-attribute factory. The expected results show that reading replaces the list's earlier
 * contents. Only elements named exactly "pivot" are kept, in document order. Writing reuses a
 * node's existing "pivot" elements in order, adds or removes them to match the list, and leaves
 * other elements in place. Each test holds a ScopedDataLocation member for its whole run.
 */
#include "game/locations/LocAttributeManager.h"
#include "game/locations/LocAttributePivot.h"

#include "engine/runtime/XmlFactory.h"
#include "support/ScopedDataLocation.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <vector>

namespace TarnelCore {
namespace {

using zyn::PointT;
using zyn::RefCounterPtr;

// Gets the pivot at index. at() throws std::out_of_range past the end, and the reference
// dynamic_cast throws std::bad_cast on another kind, so a wrong result fails the test instead of
// reading bad memory.
const LocAttributePivot & Pivot(const LocAttributeList & list, std::size_t index)
{
    return dynamic_cast<const LocAttributePivot &>(*list.at(index));
}

class LocAttributesTest : public ::testing::Test {
protected:
    zyn::test::ScopedDataLocation m_Singletons{false};
};

TEST_F(LocAttributesTest, ParseSkipsUnknownKindsAndKeepsOrder)
{
    // Five children give three entries. "Pivot" (wrong case) and "shine" are skipped. The bare
    // "<pivot/>" still counts and keeps the default point, as the third assertion shows.
    const auto attributes = zyn::test::ParseXml("<Attributes>"
                                                "<Pivot><Pivot>9, 9</Pivot></Pivot>"
                                                "<pivot><Pivot>10, 20.5</Pivot></pivot>"
                                                "<shine/>"
                                                "<pivot><Pivot>30,40</Pivot></pivot>"
                                                "<pivot/>"
                                                "</Attributes>");
    LocAttributeList list;
    // This entry is seeded first, yet the result holds 3 entries, not 4, so ParseList clears the
    // list before reading.
    list.push_back(std::make_unique<LocAttributePivot>());
    LocAttributeManager::Instance().ParseList(list, attributes.Get());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Pivot(list, 0).GetPivot(), PointT<float>(10, 20.5f));
    EXPECT_EQ(Pivot(list, 1).GetPivot(), PointT<float>(30, 40));
    EXPECT_EQ(Pivot(list, 2).GetPivot(), PointT<float>());
    // Lookup returns the index of a match or -1, and the name must match exactly, case included.
    EXPECT_EQ(FindLocAttribute("pivot", list), 0);
    EXPECT_EQ(FindLocAttribute("Pivot", list), -1);

    // A document with only a wrong-case element, and then a null node, both leave the list empty,
    // even though it held an entry beforehand.
    const auto capital = zyn::test::ParseXml("<Attributes><Pivot><Pivot>1,2</Pivot></Pivot></Attributes>");
    LocAttributeManager::Instance().ParseList(list, capital.Get());
    EXPECT_TRUE(list.empty());
    list.push_back(std::make_unique<LocAttributePivot>());
    LocAttributeManager::Instance().ParseList(list, nullptr);
    EXPECT_TRUE(list.empty());
}

TEST_F(LocAttributesTest, WrittenListReadsBackTheSame)
{
    const std::string settings = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>"
                                 "<Object17><Attributes><pivot><Pivot>12.5, -3</Pivot></pivot></Attributes></Object17>";
    const auto object = zyn::test::ParseXml(settings);
    LocAttributeList list;
    // Only the Attributes child is read; the surrounding Object17 element is not passed in.
    LocAttributeManager::Instance().ParseList(list, object->GetTiChildNode("Attributes").Get());

    RefCounterPtr<zyn::XmlNode> written;
    zyn::XmlFactory::CreateNewRoot("Object17", written);
    // The written tree is compared as saved text with the parsed input, so a pivot must be written
    // as "12.5, -3", with a comma and a space, to match.
    LocAttributeManager::Instance().WriteList(*written->CreateTiChildNode("Attributes"), list);
    EXPECT_EQ(zyn::test::SaveXml(*written), zyn::test::SaveXml(*object));

    // The clone is checked after the source is cleared from the list, so it stands on its own with
    // the same name and point.
    const std::unique_ptr<LocAttribute> copy = list[0]->Clone();
    EXPECT_EQ(copy->GetName(), "pivot");
    EXPECT_EQ(dynamic_cast<const LocAttributePivot &>(*copy).GetPivot(), PointT<float>(12.5f, -3));
    ClearLocAttributes(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(FindLocAttribute("pivot", list), -1);
}

// Every attribute has an element of its own, so a list with several of one kind reads back
// whole, whether the node is new or already holds elements from an earlier write (which are
// rewritten in order, their other content kept, and not duplicated). A shorter list leaves no
// elements of a longer one behind; elements that are no attribute stay.
TEST_F(LocAttributesTest, SeveralOfOneKindReadBackWhole)
{
    struct Case {
        const char * name;
        const char * before;
        std::vector<PointT<float>> pivots;
        const char * after;
    };
    const Case cases[] = {
        {"two into a new node", "<Attributes/>", {{1, 2}, {3, 4}},
         "<Attributes><pivot><Pivot>1, 2</Pivot></pivot><pivot><Pivot>3, 4</Pivot></pivot></Attributes>"},
        {"three into a node that holds one with an unknown key",
         "<Attributes><pivot><Note>x</Note></pivot></Attributes>",
         {{1, 2}, {3, 4}, {5, 6}},
         "<Attributes><pivot><Note>x</Note><Pivot>1, 2</Pivot></pivot><pivot><Pivot>3, 4</Pivot></pivot>"
         "<pivot><Pivot>5, 6</Pivot></pivot></Attributes>"},
        {"two over the same two",
         "<Attributes><pivot><Pivot>1, 2</Pivot></pivot><pivot><Pivot>3, 4</Pivot></pivot></Attributes>",
         {{7, 8}, {9, 10}},
         "<Attributes><pivot><Pivot>7, 8</Pivot></pivot><pivot><Pivot>9, 10</Pivot></pivot></Attributes>"},
        {"one over three beside an unknown element",
         "<Attributes><pivot><Pivot>1, 2</Pivot></pivot><shine/><pivot><Pivot>3, 4</Pivot></pivot>"
         "<pivot><Pivot>5, 6</Pivot></pivot></Attributes>",
         {{7, 8}},
         "<Attributes><pivot><Pivot>7, 8</Pivot></pivot><shine/></Attributes>"},
        {"none over two", "<Attributes><pivot><Pivot>1, 2</Pivot></pivot><pivot/></Attributes>", {},
         "<Attributes/>"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        LocAttributeList list;
        for (const PointT<float> & point : c.pivots) {
            auto pivot = std::make_unique<LocAttributePivot>();
            pivot->SetPivot(point);
            list.push_back(std::move(pivot));
        }
        // Each case writes into a freshly parsed "before" node. The expected "after" text is
        // parsed and saved the same way, so only structure and content are compared, not
        // whitespace.
        const RefCounterPtr<zyn::XmlNode> node = zyn::test::ParseXml(c.before);
        LocAttributeManager::Instance().WriteList(*node, list);
        EXPECT_EQ(zyn::test::SaveXml(*node), zyn::test::SaveXml(*zyn::test::ParseXml(c.after)));

        LocAttributeList read;
        // Reading the written node back must give every point in the order written, whatever the
        // node held before.
        LocAttributeManager::Instance().ParseList(read, node.Get());
        ASSERT_EQ(read.size(), c.pivots.size());
        for (std::size_t k = 0; k < read.size(); ++k) {
            EXPECT_EQ(Pivot(read, k).GetPivot(), c.pivots[k]) << k;
        }
    }
}

// The factory creates only the exact lowercase "pivot"; a wrong-case or empty name gives a null
// pointer.
TEST_F(LocAttributesTest, KnownFactory)
{
    LocKnownAttributeFactory factory;
    EXPECT_EQ(factory.Create("pivot")->GetName(), "pivot");
    EXPECT_FALSE(factory.Create("Pivot"));
    EXPECT_FALSE(factory.Create(""));
}

} // namespace
} // namespace TarnelCore
