/*
 * Tests SettingsNode, which answers key lookups from an ordered list of XML data nodes. The
 * fixture joins screens/Main ahead of screens/Defaults, so a key takes its value from the first
 * element that has it, then from an attached fallback object, and only then from the caller's
 * default. Typed getters parse the text and report through usedDefault whether the default was
 * returned. An optional preprocessor can drop children and rewrite values.
 */
#include "engine/resources/SettingsNode.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/PlatformWildcard.h"

#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using test::ParseXml;

// Speed and Ratio hold non-numeric text for the parse failures. Height and Height_PC exercise
// "{os}". Buttons and Depth exist only in Defaults.
const char c_Screen[] =
    "<screens><Main mode=\"x\"><Width>800</Width><Speed>fast</Speed><Height>1</Height><Height_PC>2</Height_PC>"
    "<Ratio>abc</Ratio></Main>"
    "<Defaults><Width>640</Width><Depth>32</Depth><Buttons><Ok>OK</Ok></Buttons></Defaults></screens>";

class SettingsNodeTest : public ::testing::Test {
protected:
    SettingsNodeTest() : m_Root(ParseXml(c_Screen))
    {
        m_Root->GetChild("Main", m_Main);
        m_Root->GetChild("Defaults", m_Defaults);
        // Main is listed first, so its values take precedence over Defaults.
        m_Node = new SettingsNode(SettingsNode::DataNodes{m_Main, m_Defaults}, nullptr);
    }

    RefCounterPtr<XmlNode> m_Root;
    RefCounterPtr<XmlNode> m_Main;
    RefCounterPtr<XmlNode> m_Defaults;
    RefCounterPtr<SettingsNode> m_Node;
};

TEST_F(SettingsNodeTest, EmptyNodeAnswersDefaults)
{
    RefCounterPtr<SettingsNode> empty = new SettingsNode();
    bool usedDefault = false;
    EXPECT_EQ(empty->GetString("Width", "d", &usedDefault), "d");
    EXPECT_TRUE(usedDefault);
    RefCounterPtr<SettingsNode> child;
    EXPECT_FALSE(empty->GetChild("Width", true, child));
    EXPECT_EQ(empty->GetName(), "");
    EXPECT_EQ(empty->GetPath().String(), "");
    EXPECT_EQ(empty->GetChildrenCount(true), 0u);
    EXPECT_FALSE(empty->IsWithData());
    EXPECT_TRUE(empty->Attributes().IsEmpty());
    // Asking an empty node for a required key throws a message that names the key and the empty
    // node.
    EXPECT_EQ(test::ThrownMessage([&] { empty->GetExistingString("Width"); }),
              "No child 'Width' because settings node is empty.");
}

TEST_F(SettingsNodeTest, FirstDataNodeThatHasTheKeyWins)
{
    bool usedDefault = true;
    // Width exists in both elements, and the first data node's 800 wins.
    EXPECT_EQ(m_Node->GetString("Width", "", &usedDefault), "800");
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(m_Node->GetString("Depth", ""), "32");
    EXPECT_EQ(m_Node->GetInt("Depth", 0), 32);
    EXPECT_EQ(m_Node->GetString("Height{os}", ""), "2");
    EXPECT_EQ(m_Node->GetName(), "Main");
    EXPECT_EQ(m_Node->GetPath().String(), "screens/Main");
    EXPECT_EQ(m_Node->Attributes().GetString("mode", ""), "x");
    EXPECT_NE(test::ThrownMessage([&] { m_Node->GetExistingString("Missing"); }).find("Missing or invalid child: Missing"),
              std::string::npos);

    float ratio = 0;
    usedDefault = false;
    // Non-numeric text is treated like a missing key: the default is returned and usedDefault is
    // set.
    ratio = m_Node->GetFloat("Ratio", 1.5f, &usedDefault);
    EXPECT_EQ(ratio, 1.5f);
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(m_Node->GetFloat("Width", 0.0f, &usedDefault), 800.0f);
    EXPECT_FALSE(usedDefault);
    EXPECT_TRUE(m_Node->GetValue<bool>("NoSuchFlag", true));
}

// A float that must exist: a key that is missing or not a number throws the invalid-child
// text naming the key.
TEST_F(SettingsNodeTest, ExistingFloatNeedsANumber)
{
    EXPECT_EQ(m_Node->GetExistingFloat("Width"), 800.0f);
    EXPECT_EQ(m_Node->GetExistingFloat("Depth"), 32.0f);
    // A non-numeric key, a word and a missing key all throw the same text, prefixed with the node
    // path screens/Main.
    for (const char * key : {"Ratio", "Speed", "Missing"}) {
        EXPECT_EQ(test::ThrownMessage([&] { m_Node->GetExistingFloat(key); }),
                  std::string("XML node error: screens/Main. Missing or invalid child: ") + key);
    }
}

TEST_F(SettingsNodeTest, PlatformKeyFallsBackToThePlainKey)
{
    // With only the plain Height element, "{os}" falls back to it.
    RefCounterPtr<XmlNode> root = ParseXml("<r><Height>1</Height></r>");
    RefCounterPtr<SettingsNode> node = new SettingsNode(SettingsNode::DataNodes{root}, nullptr);
    EXPECT_EQ(node->GetString("Height{os}", ""), "1");
}

TEST_F(SettingsNodeTest, ChildrenComeFromTheMainDataNodeUnlessAnyIsAllowed)
{
    RefCounterPtr<SettingsNode> buttons;
    // Passing false searches only the first data node, where there is no Buttons; true also
    // searches Defaults, and the child's path shows which element it came from.
    EXPECT_FALSE(m_Node->GetChild("Buttons", false, buttons));
    ASSERT_TRUE(m_Node->GetChild("Buttons", true, buttons));
    EXPECT_EQ(buttons->GetString("Ok", ""), "OK");
    EXPECT_EQ(buttons->GetPath().String(), "screens/Defaults/Buttons");

    RefCounterPtr<SettingsNode> width;
    ASSERT_TRUE(m_Node->GetChild("Width", false, width));
    EXPECT_EQ(width->GetDataNodes().size(), 2u);  // from both elements, the main one first
    EXPECT_EQ(width->GetString("", ""), "800");
    // The Existing variant throws where GetChild would return false.
    EXPECT_THROW(m_Node->GetExistingChild("Nothing", true, width), Exception);
}

TEST_F(SettingsNodeTest, SimpleFallbackAnswersItsOwnerOnly)
{
    // The constructor adds one key/value pair, the same as a first AddFallback call.
    RefCounterPtr<SettingsNodeSimpleFallback> fallback = new SettingsNodeSimpleFallback("Pace", "2");
    fallback->AddFallback("Size{os}", "pc-size");
    fallback->AddFallback("Other{os}", "plain");
    fallback->AddFallback("Other", "plain wins");
    // Attaching records this node as the owner.
    m_Node->SetFallback(fallback.Get());
    EXPECT_EQ(fallback->GetOwner(), m_Node.Get());

    bool usedDefault = true;
    EXPECT_EQ(m_Node->GetString("Pace", "d", &usedDefault), "2");
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(m_Node->GetString("Speed", "d"), "fast");  // elements come before the fallback
    // "Other{os}" is looked up as Other_PC and then Other, and the stored key "Other{os}" is not
    // consulted, so "plain wins" is returned until Other_PC is added.
    EXPECT_EQ(m_Node->GetString("Other{os}", "d"), "plain wins");
    fallback->AddFallback("Other_PC", "pc");
    EXPECT_EQ(m_Node->GetString("Other{os}", "d"), "pc");

    RefCounterPtr<SettingsNode> child;
    ASSERT_TRUE(m_Node->GetChild("Buttons", true, child));
    // A child carries the same fallback pointer, but the fallback answers only its owner, so the
    // child gets the default.
    EXPECT_EQ(child->GetFallback(), fallback.Get());
    EXPECT_EQ(child->GetString("Pace", "d", &usedDefault), "d");
    EXPECT_TRUE(usedDefault);

    RefCounterPtr<SettingsNodeSimpleFallback> other = new SettingsNodeSimpleFallback();
    m_Node->SetFallback(other.Get());
    // Attaching another fallback clears the old one's owner.
    EXPECT_EQ(fallback->GetOwner(), nullptr);
}

class RecordingPreprocessor : public SettingsNodePreprocessor {
public:
    // Keeps every child except those with skip="yes".
    bool FilterChild(const XmlNode & child) override { return child.Attributes().GetString("skip", "") != "yes"; }
    void ProcessValue(const XmlNode & mainNode, const XmlNode & valueNode, std::string & value) override
    {
        // Prefixes the value with "<main node name>/<value node name>:", making each rewrite
        // visible in the results.
        value = mainNode.GetName() + "/" + valueNode.GetName() + ":" + value;
    }
};

TEST_F(SettingsNodeTest, EnumerationAndPreprocessing)
{
    RefCounterPtr<XmlNode> root = ParseXml(
        "<list><!-- a --><A>1</A><B skip=\"yes\">2</B><!-- b --><C skip=\"no\">3</C><D><E/></D></list>");
    RefCounterPtr<SettingsNode> node = new SettingsNode(SettingsNode::DataNodes{root}, nullptr);
    EXPECT_EQ(node->GetChildrenCount(false), 4u);
    EXPECT_EQ(node->GetChildrenCount(true), 5u);

    auto names = [&] {
        RefCounterPtr<SettingsNodeEnumerator> enumerator;
        node->EnumChildren(enumerator);
        // GetCount is 4 in both calls, although after filtering Next yields only three children.
        EXPECT_EQ(enumerator->GetCount(), 4u);
        std::string result;
        RefCounterPtr<SettingsNode> child;
        while (enumerator->Next(child)) {
            result += child->GetName() + "=" + child->GetString("", "") + ";";
        }
        return result;
    };
    // An element with children yields its inner markup as its value, with <E/> written out as
    // <E></E>.
    EXPECT_EQ(names(), "A=1;B=2;C=3;D=<E></E>;");

    node->SetPreprocessor(new RecordingPreprocessor());
    // Filtered by attributes, and values rewritten only where an element carries attributes.
    EXPECT_EQ(names(), "A=1;C=C/C:3;D=<E></E>;");
    // A has no attributes, so its value is unchanged. C, read through the node, has list as its
    // main node, giving "list/C:3"; during enumeration C is its own main node.
    EXPECT_EQ(node->GetString("A", ""), "1");
    EXPECT_EQ(node->GetString("C", ""), "list/C:3");
}

} // namespace
} // namespace zyn
