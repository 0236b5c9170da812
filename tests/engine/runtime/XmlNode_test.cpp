/*
 * Tests XmlNode over whole documents. It covers path lookup that backtracks over same-named
 * siblings or substitutes the platform wildcard, writing, rendering of text, navigation, errors
 * for missing children, attributes, duplication and removal. It also checks that nodes keep
 * working after their elements are removed or their root is dropped. Each case builds its document
 * from text with ParseXml, or from an empty root with NewRoot, and then checks the reads and
 * SaveXml.
 */
#include "engine/runtime/XmlNode.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/runtime/XmlFactory.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::ParseXml;
using test::SaveXml;

// Creates an empty document whose root element has the given name; the returned root node holds
// the document.
RefCounterPtr<XmlNode> NewRoot(const std::string & name = "root")
{
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot(name, root);
    return root;
}

TEST(XmlNodeTest, LookupBacktracksOverSameNamedSiblings)
{
    // For "a/b" each "a" is tried in turn: the first has no b, so the second one's "x" is found,
    // while "a/c" stops at the first "a".
    const auto root = ParseXml("<r><a><c>first</c></a><a><b>x</b></a><a><b>y</b></a></r>");
    EXPECT_EQ(root->GetString("a/b", "none"), "x");
    EXPECT_EQ(root->GetString("a/c", "none"), "first");

    RefCounterPtr<XmlNode> found;
    ASSERT_TRUE(root->GetChild("a/b", found));
    EXPECT_EQ(found->GetPath(), "r/a/b");
    // An empty element of the path ends the walk where it is.
    ASSERT_TRUE(root->GetChild("a//b", found));
    EXPECT_EQ(found->GetName(), "a");
    // An element holding elements renders its inner markup as its text.
    EXPECT_EQ(found->GetString(), "<c>first</c>");
    ASSERT_TRUE(root->GetChild("", found));
    EXPECT_EQ(found->GetName(), "r");

    RefCounterPtr<XmlNode> untouched = root;
    // A failed lookup returns false and leaves the output pointer as it was.
    EXPECT_FALSE(root->GetChild("a/x", untouched));
    EXPECT_EQ(untouched, root);
}

// Looks up a path with the platform wildcard under each platform, in documents holding
// the platform-specific element, the generic one, both or neither.
TEST(XmlNodeTest, PlatformWildcardFallsBackToTheGenericElement)
{
    struct Case {
        e_Platform platform;
        const char * document;
        const char * expected;
        bool missing;
    };
    const Case cases[] = {
        {e_Platform::PC, "<r><Window_PC><Width>1</Width></Window_PC><Window><Width>2</Width></Window></r>", "1", false},
        {e_Platform::PC, "<r><Window_iOS><Width>3</Width></Window_iOS><Window><Width>2</Width></Window></r>", "2", false},
        {e_Platform::PC, "<r><Window_PC/><Window><Width>2</Width></Window></r>", "2", false},
        {e_Platform::PC, "<r><Window_iOS><Width>3</Width></Window_iOS></r>", "default", true},
        {e_Platform::iOS, "<r><Window_iOS><Width>3</Width></Window_iOS><Window><Width>2</Width></Window></r>", "3", false},
        {e_Platform::Android, "<r><Window_iOS><Width>3</Width></Window_iOS><Window><Width>2</Width></Window></r>", "2", false},
    };
    for (const Case & c : cases) {
        OverridePlatform(c.platform);
        const auto root = ParseXml(c.document);
        // missing starts as the opposite of the expected value, so the check below proves that
        // GetString wrote it.
        bool missing = !c.missing;
        // "{os}" is tried first with the current platform's suffix, then without one. An empty
        // Window_PC has no Width, so the generic Window answers, and Window_iOS is never read
        // under PC or Android.
        EXPECT_EQ(root->GetString("Window{os}/Width", "default", &missing), c.expected) << c.document;
        EXPECT_EQ(missing, c.missing) << c.document;
        RefCounterPtr<XmlNode> child;
        EXPECT_EQ(root->GetChild("Window{os}/Width", child), !c.missing) << c.document;
    }
    OverridePlatform(static_cast<e_Platform>(-1));

    // Writing never substitutes the wildcard.
    const auto root = NewRoot();
    root->SetString("a{os}", "x");
    EXPECT_EQ(root->GetFirstChild()->GetName(), "a{os}");
}

TEST(XmlNodeTest, SetStringReusesAndAddChildAppends)
{
    const auto root = NewRoot();
    root->SetString("a/b", "1");
    // The second write reuses a/b rather than adding one, so there are two elements in all, a and
    // b.
    root->SetString("a/b", "2");
    EXPECT_EQ(root->GetChildrenCount(true), 2u);
    EXPECT_EQ(root->GetString("a/b", ""), "2");

    RefCounterPtr<XmlNode> added;
    // AddChild appends a new "a" holding a new "b", so the root now has two direct children; path
    // reads still find the first b.
    root->AddChild("a/b", added);
    added->SetString("3");
    EXPECT_EQ(root->GetChildrenCount(false), 2u);
    EXPECT_EQ(root->GetString("a/b", ""), "2");
    EXPECT_EQ(added->GetPath(), "root/a/b");

    RefCounterPtr<XmlNode> second = root->GetFirstChild()->GetNextSibling();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetString("b", ""), "3");
    EXPECT_FALSE(second->GetNextSibling());

    // An empty text removes the content altogether.
    second->SetString("", false);
    EXPECT_EQ(second->GetChildrenCount(false), 0u);
    EXPECT_TRUE(second->IsEmpty());
    // A node with no content at all is empty but not a pure folder node.
    EXPECT_FALSE(second->IsPureFolderNode());
}

TEST(XmlNodeTest, TextRendersInlineMarkupAfterCondensingBlanks)
{
    const auto root = ParseXml("<r><t>  Hello   <b> dear  <i>you</i></b> \n over  there<!-- note --></t>"
                               "<e></e><f><x/></f><g>&lt;&amp;&#233;</g></r>");
    RefCounterPtr<XmlNode> text;
    root->GetExistingChild("t", text);
    // Runs of blanks shrink to one and blanks at the ends of each text piece go.
    EXPECT_EQ(text->GetString(), "Hello<b>dear<i>you</i></b>over there");
    EXPECT_FALSE(text->IsEmpty());
    EXPECT_FALSE(text->IsPureFolderNode());
    // The entities decode, and &#233; becomes its two UTF-8 bytes.
    EXPECT_EQ(root->GetString("g", ""), "<&\xC3\xA9");

    RefCounterPtr<XmlNode> node;
    root->GetExistingChild("e", node);
    EXPECT_TRUE(node->IsEmpty());
    EXPECT_FALSE(node->IsPureFolderNode());
    root->GetExistingChild("f", node);
    EXPECT_FALSE(node->IsEmpty());
    // f holds only an element, so it is a pure folder node and not empty; its empty child x
    // renders as "<x></x>".
    EXPECT_TRUE(node->IsPureFolderNode());
    EXPECT_EQ(node->GetString(), "<x></x>");
}

TEST(XmlNodeTest, NavigationAndCounts)
{
    const auto root = ParseXml("<r><a><x/><y/><z/></a><b><x/><y>t</y><z/></b></r>");
    // 2 children plus 3 under each gives 8; the text inside y is not counted, while false counts
    // direct children only.
    EXPECT_EQ(root->GetChildrenCount(true), 8u);
    EXPECT_EQ(root->GetChildrenCount(false), 2u);

    RefCounterPtr<XmlNode> y;
    root->GetExistingChild("b/y", y);
    EXPECT_EQ(y->GetPath(), "r/b/y");
    EXPECT_EQ(y->GetRoot(), root);
    EXPECT_EQ(root->GetRoot(), root);

    RefCounterPtr<XmlNode> parent;
    ASSERT_TRUE(y->GetParent(parent));
    EXPECT_EQ(parent->GetName(), "b");
    RefCounterPtr<XmlNode> unchanged = y;
    // The root has no parent, so the call returns false and the output keeps y.
    EXPECT_FALSE(root->GetParent(unchanged));
    EXPECT_EQ(unchanged, y);
    EXPECT_FALSE(y->GetFirstChild());
}

TEST(XmlNodeTest, MissingChildErrors)
{
    const auto root = ParseXml("<r><a/></r>");
    RefCounterPtr<XmlNode> a;
    root->GetExistingChild("a", a);
    // The message names the asking node's path, r/a, and the whole path that failed, not just the
    // missing b.
    EXPECT_EQ(test::ThrownMessage([&] { a->GetExistingString("b/c"); }),
              "XML node error: r/a. Missing or invalid child: b/c");
    RefCounterPtr<XmlNode> out;
    EXPECT_THROW(a->GetExistingChild("b/c", out), Exception);
    // The throw leaves the output pointer null.
    EXPECT_FALSE(out);
    // An empty path names the node itself, whose text is empty.
    EXPECT_EQ(a->GetExistingString(""), "");
}

TEST(XmlNodeTest, Attributes)
{
    const auto root = ParseXml("<r><a id=\"7\" name='x &amp; y'/><b/></r>");
    RefCounterPtr<XmlNode> a;
    root->GetExistingChild("a", a);
    const XmlNodeAttributes attributes = a->Attributes();
    bool missing = true;
    EXPECT_FALSE(attributes.IsEmpty());
    EXPECT_EQ(attributes.GetString("name", "d", &missing), "x & y");
    EXPECT_FALSE(missing);
    EXPECT_EQ(attributes.GetString("other", "d", &missing), "d");
    EXPECT_TRUE(missing);

    RefCounterPtr<XmlNode> b;
    root->GetExistingChild("b", b);
    EXPECT_TRUE(b->Attributes().IsEmpty());
    // The attributes keep the document alive.
    const XmlNodeAttributes kept = root->GetFirstChild()->Attributes();
    // Both child nodes are dropped before kept is read.
    a.Reset();
    b.Reset();
    EXPECT_EQ(kept.GetString("id", ""), "7");
}

TEST(XmlNodeTest, DuplicateToCopiesElementsOrText)
{
    const auto source = ParseXml("<s a=\"1\"><x>1</x><x>2<q/></x>dropped<y><z>deep</z></y></s>");
    const auto target = NewRoot("t");
    target->SetString("old");
    // The child elements of source are appended after the target's own text. The loose text
    // "dropped" and the attribute are not copied, and the second x loses its "2" because it holds
    // an element.
    source->DuplicateTo(*target);
    EXPECT_EQ(target->GetString(), "old<x>1</x><x><q></q></x><y><z>deep</z></y>");
    EXPECT_TRUE(target->Attributes().IsEmpty());

    // A leaf copies its text.
    RefCounterPtr<XmlNode> leaf;
    source->GetExistingChild("y/z", leaf);
    // A leaf's text replaces all of the target's content.
    leaf->DuplicateTo(*target);
    EXPECT_EQ(target->GetString(), "deep");
}

TEST(XmlNodeTest, DuplicateIntoOwnSubtreeCopiesTheOriginalOnce)
{
    const auto root = ParseXml("<r><a><b>1</b></a></r>");
    RefCounterPtr<XmlNode> a;
    root->GetExistingChild("a", a);
    RefCounterPtr<XmlNode> b;
    a->GetExistingChild("b", b);
    // a is copied as it stood before the call, so b gains exactly one copy of b rather than an
    // endless nesting.
    a->DuplicateTo(*b);
    EXPECT_EQ(root->GetString(), "<a><b>1<b>1</b></b></a>");
    // Copying root into itself doubles its single child: 1 becomes 2.
    root->DuplicateTo(*root);
    EXPECT_EQ(root->GetChildrenCount(false), 2u);
}

TEST(XmlNodeTest, RemoveChildByPathAndByNode)
{
    const auto root = ParseXml("<r><a><b>1</b></a><a><b>2</b></a><c/></r>");
    // Only the first match, the b of the first a, is removed.
    root->RemoveChild("a/b");
    EXPECT_EQ(root->GetString(), "<a></a><a><b>2</b></a><c></c>");
    root->RemoveChild("nothing");
    root->RemoveChild("");
    root->RemoveChild("/");
    // A missing name, an empty path and "/" all remove nothing, leaving a, a, b and c.
    EXPECT_EQ(root->GetChildrenCount(true), 4u);

    RefCounterPtr<XmlNode> c;
    root->GetExistingChild("c", c);
    RefCounterPtr<XmlNode> secondA = root->GetFirstChild()->GetNextSibling();
    // Only elements below the node are removed.
    secondA->RemoveChild(*c);
    // A node cannot remove itself either.
    secondA->RemoveChild(*secondA);
    EXPECT_EQ(root->GetChildrenCount(true), 4u);
    root->RemoveChild(*c);
    EXPECT_EQ(root->GetString(), "<a></a><a><b>2</b></a>");

    root->RemoveAllChildren();
    EXPECT_TRUE(root->IsEmpty());
}

// Removing content that live nodes stand for must not free their elements: they keep
// working (detached from the document) while the document lives. Run under AddressSanitizer.
TEST(XmlNodeTest, NodesOfRemovedElementsStayUsable)
{
    const auto root = ParseXml("<r><a><b><c>deep</c></b></a><t>text<x>y</x></t></r>");
    RefCounterPtr<XmlNode> a;
    RefCounterPtr<XmlNode> c;
    RefCounterPtr<XmlNode> x;
    root->GetExistingChild("a", a);
    root->GetExistingChild("a/b/c", c);
    root->GetExistingChild("t/x", x);

    root->RemoveChild("a");
    EXPECT_FALSE(root->GetChild("a", a));
    // a refers to the removed element, which the document keeps; writing through c shows up in a,
    // since they share the subtree.
    EXPECT_EQ(a->GetString("b/c", ""), "deep");
    EXPECT_EQ(c->GetString(), "deep");
    c->SetString("changed");
    EXPECT_EQ(a->GetString("b/c", ""), "changed");
    RefCounterPtr<XmlNode> detachedParent;
    EXPECT_FALSE(a->GetParent(detachedParent));

    root->SetString("t", "replaced");
    // Replacing t's content drops x from the document, but the node x still reads "y".
    EXPECT_EQ(x->GetString(), "y");
    EXPECT_EQ(root->GetString("t", ""), "replaced");

    root->RemoveAllChildren();
    // The detached a still holds b and c, while the root saves as an empty element.
    EXPECT_EQ(a->GetChildrenCount(true), 2u);
    EXPECT_EQ(SaveXml(*root), "<r />\n");
}

TEST(XmlNodeTest, CopyOfRootSharesTheDocument)
{
    auto original = ParseXml("<r><a>1</a></r>");
    RefCounterPtr<XmlNode> copy = new XmlNode(*original);
    RefCounterPtr<XmlNode> child;
    original->GetExistingChild("a", child);
    // Dropping original leaves the document alive through copy and child.
    original.Reset();
    child->SetString("2");
    EXPECT_EQ(copy->GetString("a", ""), "2");
    // The copy is a root node of its own and saves the document.
    EXPECT_EQ(SaveXml(*copy), "<r>\n    <a>2</a>\n</r>\n");
    copy.Reset();
    // With both root nodes gone, child still knows its path and root.
    EXPECT_EQ(child->GetPath(), "r/a");
    EXPECT_EQ(child->GetRoot()->GetName(), "r");

    // A copy of an inner node stands for the same element.
    const XmlNode inner(*child);
    EXPECT_EQ(inner.GetString(), "2");
    // Only a root can be saved; saving the copy of an inner node throws.
    EXPECT_THROW(SaveXml(inner), Exception);
}

TEST(XmlNodeTest, SavedTextsReadBack)
{
    const auto root = NewRoot();
    // Blanks at both ends and "]]>" twice; written with the third argument true, the text must
    // still read back unchanged.
    const std::string text = "  a ]]> b <x> ]]]]>> ";
    root->SetString("c", text, true);
    root->SetString("p", " plain <x> & \"q\" ");
    // Text that looks like a character reference stays text.
    root->SetString("e", "&#x41; &#xZZ\n\tx");
    const auto reloaded = ParseXml(SaveXml(*root));
    EXPECT_EQ(reloaded->GetString("c", ""), text);
    EXPECT_EQ(reloaded->GetString("e", ""), "&#x41; &#xZZ\n\tx");
    // Plain text keeps the blanks it was saved with.
    EXPECT_EQ(reloaded->GetString("p", ""), " plain <x> & \"q\" ");
}

} // namespace
} // namespace zyn
