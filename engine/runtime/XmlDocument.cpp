/*
 * Owns one document's TinyXML tree and counts the nodes standing for each element. Children are
 * deleted outright unless a registered element lies within; such subtrees are unlinked and kept in
 * m_Detached until the document dies. Readers' lookups are checked against an optional schema,
 * with each element's description cached and each unknown pair logged once.
 */
#include "engine/runtime/XmlDocument.h"

#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/XmlSchema.h"

#include <algorithm>

namespace zyn::impl {
namespace {

// TinyXML can only unlink a child by deleting it. Its sibling and parent links are
// protected members; pointers to them, formed through a derived class, let the document
// unlink a subtree that must stay alive.
struct TreeLinks : TiXmlNode {
    // A pointer to a protected member formed in the derived class has TiXmlNode member type, so it
    // applies to any TiXmlNode.
    static constexpr TiXmlNode * TiXmlNode::*c_Parent = &TreeLinks::parent;
    static constexpr TiXmlNode * TiXmlNode::*c_FirstChild = &TreeLinks::firstChild;
    static constexpr TiXmlNode * TiXmlNode::*c_LastChild = &TreeLinks::lastChild;
    static constexpr TiXmlNode * TiXmlNode::*c_Prev = &TreeLinks::prev;
    static constexpr TiXmlNode * TiXmlNode::*c_Next = &TreeLinks::next;
};

void Unlink(TiXmlNode & child)
{
    TiXmlNode * parent = child.Parent();
    // The child must have a parent, whose first or last link is rewritten when the child has no
    // predecessor or successor.
    TiXmlNode * prev = child.*TreeLinks::c_Prev;
    TiXmlNode * next = child.*TreeLinks::c_Next;
    if (prev) {
        prev->*TreeLinks::c_Next = next;
    } else {
        parent->*TreeLinks::c_FirstChild = next;
    }
    if (next) {
        next->*TreeLinks::c_Prev = prev;
    } else {
        parent->*TreeLinks::c_LastChild = prev;
    }
    // Clearing the child's own links keeps the kept subtree from pointing into the tree it left.
    child.*TreeLinks::c_Parent = nullptr;
    child.*TreeLinks::c_Prev = nullptr;
    child.*TreeLinks::c_Next = nullptr;
}

bool IsWithin(const TiXmlNode * node, const TiXmlNode & subtree)
{
    for (; node; node = node->Parent()) {
        if (node == &subtree) {
            return true;
        }
    }
    return false;
}

} // namespace

XmlDocument::XmlDocument(const std::string & name) : m_Tree(name)
{
}

XmlDocument::~XmlDocument() = default;

void XmlDocument::RegisterNode(const TiXmlElement * element)
{
    // An element registered twice needs two unregisters before it stops counting as live.
    ++m_LiveNodes[element];
}

void XmlDocument::UnregisterNode(const TiXmlElement * element)
{
    const auto found = m_LiveNodes.find(element);
    if (found != m_LiveNodes.end() && --found->second == 0) {
        m_LiveNodes.erase(found);
    }
}

bool XmlDocument::HasLiveNodeWithin(const TiXmlNode & subtree) const
{
    for (const auto & live : m_LiveNodes) {
        // Walks each live element's ancestors, so the cost grows with the live count times the
        // depth.
        if (IsWithin(live.first, subtree)) {
            return true;
        }
    }
    return false;
}

void XmlDocument::DestroyChild(TiXmlNode & child)
{
    m_Described.clear();
    TiXmlNode * parent = child.Parent();
    // A node without a parent is left as it is.
    if (!parent) {
        return;
    }
    // Only elements have nodes standing for them, and only elements hold elements.
    if (!child.ToElement() || !HasLiveNodeWithin(child)) {
        parent->RemoveChild(&child);
        return;
    }
    Unlink(child);
    m_Detached.emplace_back(&child);
}

void XmlDocument::DestroyAllChildren(TiXmlNode & parent)
{
    // Removing from the end means each removal leaves LastChild pointing at the next child to go.
    while (TiXmlNode * child = parent.LastChild()) {
        DestroyChild(*child);
    }
}

void XmlDocument::SetSchema(const XmlSchema & schema, const std::string & name)
{
    m_pSchema = &schema;
    m_SchemaName = name;
}

void XmlDocument::CheckLookup(const TiXmlElement & element, const std::string & path)
{
    auto described = m_Described.find(&element);
    if (described == m_Described.end()) {
        // The schema is used without a null check, so call only after SetSchema; a null
        // description means the element is not checked.
        described = m_Described.emplace(&element, m_pSchema->DescribeAt(element)).first;
    }
    if (!described->second) {
        return;
    }
    const auto [parent, child] = m_pSchema->UnknownStep(*described->second, element.ValueStr(), path);
    // One error per parent and child pair for the document's life.
    if (child.empty() || !m_ReportedLookups.emplace(parent, child).second) {
        return;
    }
    WriteFrameworkRecord(e_LogRecord::Error, m_SchemaName + ": a reader asks for the element " + child + " of " +
                                                 parent +
                                                 ", which the document's schema does not describe; add it there.");
}

} // namespace zyn::impl
