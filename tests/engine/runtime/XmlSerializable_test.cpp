/*
 * Checks that an XmlSerializable writes a nested object as one child node, that a second save
 * replaces that child rather than adding another, and that loading finds it again. Score writes
 * two values and reads them back with fallbacks of -1 and "?". Player nests a Score, saving it
 * through SaveChild and reading it through LoadChild.
 */
#include "engine/runtime/XmlSerializable.h"

#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

struct Score : XmlSerializable {
    int points = 0;
    std::string name;

    void Save(XmlNode & node) const override
    {
        node.SetValue("Points", points);
        node.SetValue("Name", name);
    }
    void Load(const XmlNode & node) override
    {
        // These fallbacks apply when a value is absent, as the Best_PC case below expects for
        // Name.
        points = node.GetValue("Points", -1);
        name = node.GetValue("Name", std::string("?"));
    }
};

// A player record holding its best score.
struct Player : XmlSerializable {
    Score best;

    void Save(XmlNode & node) const override { SaveChild(node, "Best", best); }
    // Saves under "Best" but loads under "Best{os}". The test below shows that this name prefers
    // Best_PC over Best and still finds a plain Best, and that the missing-child error quotes the
    // name as written.
    void Load(const XmlNode & node) override { LoadChild(node, "Best{os}", best); }
};

TEST(XmlSerializableTest, ChildrenAreReplacedOnSaveAndFoundOnLoad)
{
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot("Players", root);
    Player player;
    player.best.points = 120;
    player.best.name = "Ann";
    player.Save(*root);
    player.best.points = 130;
    player.Save(*root);
    // The second save replaces the first Best child, so one child holds 130.
    EXPECT_EQ(root->GetChildrenCount(false), 1u);
    EXPECT_EQ(root->GetString(), "<Best><Points>130</Points><Name>Ann</Name></Best>");

    Player loaded;
    loaded.Load(*test::ParseXml(test::SaveXml(*root)));
    EXPECT_EQ(loaded.best.points, 130);
    EXPECT_EQ(loaded.best.name, "Ann");

    // The platform's own child wins when there is one.
    loaded.Load(*test::ParseXml("<p><Best><Points>1</Points></Best><Best_PC><Points>2</Points></Best_PC></p>"));
    EXPECT_EQ(loaded.best.points, 2);
    // Name is not merged in from Best; the chosen Best_PC child lacks it, so the fallback shows.
    EXPECT_EQ(loaded.best.name, "?");

    EXPECT_EQ(test::ThrownMessage([&] { loaded.Load(*test::ParseXml("<p><Other/></p>")); }),
              "XML node error: p. Missing or invalid child: Best{os}");
}

} // namespace
} // namespace zyn
