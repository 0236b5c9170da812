#include "game/locations/LocAttributeManager.h"
#include "game/locations/LocAttributePivot.h"

#include "engine/runtime/XmlFactory.h"
#include "support/ScopedDataLocation.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

namespace TarnelCore {
namespace {

using zyn::PointT;
using zyn::RefCounterPtr;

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
    const auto attributes = zyn::test::ParseXml("<Attributes>"
                                                "<Pivot><Pivot>9, 9</Pivot></Pivot>"
                                                "<pivot><Pivot>10, 20.5</Pivot></pivot>"
                                                "<shine/>"
                                                "<pivot><Pivot>30,40</Pivot></pivot>"
                                                "<pivot/>"
                                                "</Attributes>");
    LocAttributeList list;
    list.push_back(std::make_unique<LocAttributePivot>());
    LocAttributeManager::Instance().ParseList(list, attributes.Get());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Pivot(list, 0).GetPivot(), PointT<float>(10, 20.5f));
    EXPECT_EQ(Pivot(list, 1).GetPivot(), PointT<float>(30, 40));
    EXPECT_EQ(Pivot(list, 2).GetPivot(), PointT<float>());
    EXPECT_EQ(FindLocAttribute("pivot", list), 0);
    EXPECT_EQ(FindLocAttribute("Pivot", list), -1);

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
    LocAttributeManager::Instance().ParseList(list, object->GetTiChildNode("Attributes").Get());

    RefCounterPtr<zyn::XmlNode> written;
    zyn::XmlFactory::CreateNewRoot("Object17", written);
    LocAttributeManager::Instance().WriteList(*written->CreateTiChildNode("Attributes"), list);
    EXPECT_EQ(zyn::test::SaveXml(*written), zyn::test::SaveXml(*object));

    const std::unique_ptr<LocAttribute> copy = list[0]->Clone();
    EXPECT_EQ(copy->GetName(), "pivot");
    EXPECT_EQ(dynamic_cast<const LocAttributePivot &>(*copy).GetPivot(), PointT<float>(12.5f, -3));
    ClearLocAttributes(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(FindLocAttribute("pivot", list), -1);
}

TEST_F(LocAttributesTest, KnownFactory)
{
    LocKnownAttributeFactory factory;
    EXPECT_EQ(factory.Create("pivot")->GetName(), "pivot");
    EXPECT_FALSE(factory.Create("Pivot"));
    EXPECT_FALSE(factory.Create(""));
}

} // namespace
} // namespace TarnelCore
