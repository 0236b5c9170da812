/*
 * Implements XmlNode on top of TinyXML elements. Each node holds a pointer to one TiXmlElement and
 * references to its root node and the shared document, and it registers that element with the
 * document for as long as the node object lives. Reads resolve separator-split paths with
 * FindElement; FindWithPlatform adds the platform-wildcard fallback and the optional schema check.
 * Writes build missing elements with CreateChain and replace content through SetElementText.
 * Elements and content are removed only through the document's DestroyChild and
 * DestroyAllChildren.
 */
#include "engine/runtime/XmlNode.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/runtime/XmlDocument.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace zyn {
namespace {

// The CDATA terminator that SetElementText splits text around.
const std::string c_CDataEnd = "]]>";

// Plain lookup of the path from position start on: the first element of the path names a
// child; same-named siblings are tried in document order until one holds the rest.
TiXmlElement * FindElement(TiXmlElement * element, const std::string & path, std::size_t start)
{
    if (!element) {
        return nullptr;
    }
    const std::size_t end = std::min(path.find(XmlPath::c_Separator, start), path.size());
    const std::string_view name(path.data() + start, end - start);
    // An empty name stops the walk and answers the element reached so far. This happens for an
    // empty path, a leading separator, a trailing separator or a doubled one, so "a/" and "a//b"
    // both answer a.
    if (name.empty()) {
        return element;
    }
    // At the last name, rest equals the size, so the recursive call sees an empty name and returns
    // the matching child itself.
    const std::size_t rest = end == path.size() ? end : end + 1;
    // This backtracks over same-named siblings. With children a(x) and a(b), the path a/b fails in
    // the first a and is found in the second.
    for (TiXmlElement * child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->ValueStr() == name) {
            if (TiXmlElement * found = FindElement(child, path, rest)) {
                return found;
            }
        }
    }
    return nullptr;
}

TiXmlElement * FindElement(TiXmlElement * element, const XmlPath & path)
{
    return FindElement(element, path.String(), 0);
}

// Walks the path from the element, taking the first same-named child when reuse is set
// and appending new elements where none is taken.
TiXmlElement & CreateChain(TiXmlElement & element, const XmlPath & path, bool reuse)
{
    TiXmlElement * current = &element;
    std::size_t start = 0;
    const std::string & text = path.String();
    // After the last name, start becomes size + 1, which ends the loop. An empty name from a
    // leading, doubled or trailing separator stops the walk early, so an empty path answers the
    // element itself.
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(XmlPath::c_Separator, start), text.size());
        const std::string name = text.substr(start, end - start);
        if (name.empty()) {
            break;
        }
        // Only the first same-named child is taken; later siblings are not tried as FindElement
        // tries them. A write can therefore land under a different element than a read of the same
        // path finds.
        TiXmlElement * next = reuse ? current->FirstChildElement(name) : nullptr;
        if (!next) {
            // LinkEndChild hands the new element to TinyXML, which then owns it and deletes it
            // with its parent.
            next = static_cast<TiXmlElement *>(current->LinkEndChild(new TiXmlElement(name)));
        }
        current = next;
        start = end + 1;
    }
    return *current;
}

void AppendText(TiXmlElement & element, const std::string & text, bool cdata)
{
    // Once the node is linked below, the element owns it.
    auto * node = new TiXmlText(text);
    node->SetCDATA(cdata);
    element.LinkEndChild(node);
}

void SetElementText(impl::XmlDocument & document, TiXmlElement & element, const std::string & text, bool cdata)
{
    // Old children, elements included, are removed through the document, so an empty text leaves
    // the element with no content at all.
    document.DestroyAllChildren(element);
    if (text.empty()) {
        return;
    }
    if (!cdata) {
        AppendText(element, text, false);
        return;
    }
    // A CDATA section cannot hold its own terminator: split the text between "]]" and ">"
    // into sections of their own, which read back as the same text.
    std::size_t start = 0;
    // Worked example: "x]]>y" finds the terminator at 1, appends "x]]" and continues at 3, then
    // appends ">y". A text with no terminator becomes one section.
    for (std::size_t found = text.find(c_CDataEnd); found != std::string::npos;
         found = text.find(c_CDataEnd, found + 1)) {
        AppendText(element, text.substr(start, found + 2 - start), true);
        start = found + 2;
    }
    AppendText(element, text.substr(start), true);
}

void RenderContent(const TiXmlElement & element, std::string & out)
{
    // Attributes of inner elements are dropped, and nodes that are neither text nor element, such
    // as comments, are skipped. CDATA sections count as text.
    for (const TiXmlNode * child = element.FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlText * text = child->ToText()) {
            out += text->ValueStr();
        } else if (const TiXmlElement * inner = child->ToElement()) {
            out += "<" + inner->ValueStr() + ">";
            RenderContent(*inner, out);
            out += "</" + inner->ValueStr() + ">";
        }
    }
}

// Only elements are counted, never text. For a with children b(c) and d, the count is 2, or 3 when
// recursive.
unsigned CountElements(const TiXmlElement & element, bool recursive)
{
    unsigned count = 0;
    for (const TiXmlElement * child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        ++count;
        if (recursive) {
            count += CountElements(*child, true);
        }
    }
    return count;
}

bool IsStrictlyBelow(const TiXmlNode & node, const TiXmlNode & ancestor)
{
    // The walk starts at the parent, so a node is not below itself, and a node of another document
    // never meets the ancestor.
    for (const TiXmlNode * parent = node.Parent(); parent; parent = parent->Parent()) {
        if (parent == &ancestor) {
            return true;
        }
    }
    return false;
}

void DuplicateElement(const TiXmlElement & source, XmlNode & target)
{
    // With no child elements, the rendered text replaces the target's content. With child
    // elements, text beside them is not copied, attributes never are, and the copies are appended
    // after what the target already holds.
    if (!source.FirstChildElement()) {
        std::string text;
        RenderContent(source, text);
        target.SetString(text, false);
        return;
    }
    for (const TiXmlElement * child = source.FirstChildElement(); child; child = child->NextSiblingElement()) {
        RefCounterPtr<XmlNode> copy;
        // AddChild with the child's name appends a new element even when the target already has
        // one of that name.
        target.AddChild(child->ValueStr(), copy);
        DuplicateElement(*child, *copy);
    }
}

} // namespace

XmlNode::XmlNode(impl::XmlDocument & document, TiXmlElement & element)
    : m_pElement(&element), m_Document(&document)
{
    // Every constructor calls RegisterNode and the destructor calls UnregisterNode, one pair per
    // node object, copies included.
    m_Document->RegisterNode(m_pElement);
}

// For a non-root node, m_Root keeps the root node alive, and through it the document.
XmlNode::XmlNode(const RefCounterPtr<XmlNode> & root, impl::XmlDocument & document, TiXmlElement & element)
    : m_Root(root), m_pElement(&element), m_Document(&document)
{
    m_Document->RegisterNode(m_pElement);
}

XmlNode::XmlNode(const XmlNode & other)
    : VirtualRefCounter(), RefCounter(), m_Root(other.m_Root), m_pElement(other.m_pElement), m_PathCache(other.m_PathCache),
      m_Document(other.m_Document)
{
    m_Document->RegisterNode(m_pElement);
}

XmlNode::~XmlNode()
{
    m_Document->UnregisterNode(m_pElement);
}

RefCounterPtr<XmlNode> XmlNode::MakeNode(TiXmlElement & element) const
{
    // Every node made from this one shares its root. For a root node, GetRoot answers this node
    // itself.
    return RefCounterPtr<XmlNode>(new XmlNode(GetRoot(), *m_Document, element));
}

std::string XmlNode::GetName() const
{
    return m_pElement->ValueStr();
}

const std::string & XmlNode::GetPath() const
{
    // The path is built on the first call and not rebuilt afterwards.
    if (!m_PathCache.empty()) {
        return m_PathCache;
    }
    std::vector<const TiXmlElement *> chain;
    // The loop climbs until the parent is no longer an element, collecting from this element
    // upward. The reversal below puts the root element's name first, so elements r, b, c give r, b
    // and c joined by the separator.
    for (const TiXmlNode * node = m_pElement; node && node->ToElement(); node = node->Parent()) {
        chain.push_back(node->ToElement());
    }
    for (auto element = chain.rbegin(); element != chain.rend(); ++element) {
        if (!m_PathCache.empty()) {
            m_PathCache += XmlPath::c_Separator;
        }
        m_PathCache += (*element)->ValueStr();
    }
    return m_PathCache;
}

std::string XmlNode::Where() const
{
    // A negative row is reported as 0.
    return m_Document->Name() + ", line " + std::to_string(std::max(0, m_pElement->Row()));
}

RefCounterPtr<XmlNode> XmlNode::GetRoot() const
{
    // For a root, this yields a new reference to this node; const_cast is needed because the
    // reference type is non-const.
    return IsRoot() ? RefCounterPtr<XmlNode>(const_cast<XmlNode *>(this)) : m_Root;
}

bool XmlNode::GetParent(RefCounterPtr<XmlNode> & out) const
{
    TiXmlNode * parent = m_pElement->Parent();
    // The root element's parent is the document node, not an element, so a root answers false and
    // leaves out untouched.
    if (!parent || !parent->ToElement()) {
        return false;
    }
    out = MakeNode(*parent->ToElement());
    return true;
}

std::string XmlNode::GetString() const
{
    std::string text;
    RenderContent(*m_pElement, text);
    return text;
}

TiXmlElement * XmlNode::FindWithPlatform(const XmlPath & path) const
{
    // The schema check runs once per lookup, on the path with the wildcard removed, before either
    // attempt below.
    if (m_Document->HasSchema()) {
        m_Document->CheckLookup(*m_pElement, PlatformWildcard::Remove(path.String()));
    }
    if (!PlatformWildcard::IsWildcard(path.String())) {
        return FindElement(m_pElement, path);
    }
    // The platform-specific spelling wins; the plain path is tried only when it is absent.
    if (TiXmlElement * found = FindElement(m_pElement, PlatformWildcard::Replace(path.String(), PlatformId(true)))) {
        return found;
    }
    return FindElement(m_pElement, PlatformWildcard::Remove(path.String()));
}

std::string XmlNode::GetString(const XmlPath & path, const std::string & defaultValue, bool * missing) const
{
    const TiXmlElement * found = FindWithPlatform(path);
    // missing is set before the default is returned, so a found element with no text gives an
    // empty string with missing false.
    if (missing) {
        *missing = found == nullptr;
    }
    if (!found) {
        return defaultValue;
    }
    std::string text;
    RenderContent(*found, text);
    return text;
}

std::string XmlNode::GetExistingString(const XmlPath & path) const
{
    bool missing = false;
    std::string text = GetString(path, std::string(), &missing);
    // Only absence throws; an existing element with no text answers an empty string.
    if (missing) {
        ThrowInvalidChildException(path);
    }
    return text;
}

void XmlNode::SetString(const std::string & text, bool cdata)
{
    SetElementText(*m_Document, *m_pElement, text, cdata);
}

void XmlNode::SetString(const XmlPath & path, const std::string & text, bool cdata)
{
    // The path is taken literally, with no platform wildcard handling and no schema check, unlike
    // the lookups.
    SetElementText(*m_Document, CreateChain(*m_pElement, path, true), text, cdata);
}

void XmlNode::SetString(const XmlPath & path, const char * text, bool cdata)
{
    // A null text clears the element's content, as an empty one does.
    SetString(path, std::string(text ? text : ""), cdata);
}

bool XmlNode::GetChild(const XmlPath & path, RefCounterPtr<XmlNode> & out) const
{
    TiXmlElement * found = FindWithPlatform(path);
    // On failure, out is left as it was.
    if (!found) {
        return false;
    }
    out = MakeNode(*found);
    return true;
}

void XmlNode::GetExistingChild(const XmlPath & path, RefCounterPtr<XmlNode> & out) const
{
    if (!GetChild(path, out)) {
        ThrowInvalidChildException(path);
    }
}

void XmlNode::AddChild(const XmlPath & path, RefCounterPtr<XmlNode> & out)
{
    // With reuse false, existing same-named elements on the way are not taken, so AddChild("a/b")
    // beside an existing a makes a second a.
    out = MakeNode(CreateChain(*m_pElement, path, false));
}

void XmlNode::RemoveChild(const XmlPath & path)
{
    // An empty path would resolve to this element itself.
    if (path.String().empty()) {
        return;
    }
    // A path such as "/" ends at this element itself, which is not a child of it.
    TiXmlElement * found = FindElement(m_pElement, path);
    // The lookup is literal, with no wildcard and no schema check, and the first match after
    // backtracking is the one removed.
    if (found && found != m_pElement) {
        m_Document->DestroyChild(*found);
    }
}

void XmlNode::RemoveChild(const XmlNode & node)
{
    // Any descendant may be removed, not only a direct child; the node itself or a node elsewhere
    // is ignored.
    if (IsStrictlyBelow(*node.m_pElement, *m_pElement)) {
        m_Document->DestroyChild(*node.m_pElement);
    }
}

void XmlNode::RemoveAllChildren()
{
    // Text is removed as well as elements.
    m_Document->DestroyAllChildren(*m_pElement);
}

unsigned XmlNode::GetChildrenCount(bool recursive) const
{
    return CountElements(*m_pElement, recursive);
}

RefCounterPtr<XmlNode> XmlNode::GetFirstChild() const
{
    TiXmlElement * child = m_pElement->FirstChildElement();
    // The answer is a null RefCounterPtr when there is no child element; text nodes are passed
    // over.
    return child ? MakeNode(*child) : RefCounterPtr<XmlNode>();
}

RefCounterPtr<XmlNode> XmlNode::GetNextSibling() const
{
    TiXmlElement * sibling = m_pElement->NextSiblingElement();
    // Only element siblings are walked, and the caller loops until the answer is null.
    return sibling ? MakeNode(*sibling) : RefCounterPtr<XmlNode>();
}

bool XmlNode::IsEmpty() const
{
    // Comments do not count, so an element holding only a comment is empty.
    return !m_pElement->FirstChildElement() && GetString().empty();
}

bool XmlNode::IsPureFolderNode() const
{
    // An element with no children is not a folder. One holding only a comment is, since only text
    // nodes count against it.
    if (!m_pElement->FirstChild()) {
        return false;
    }
    for (const TiXmlNode * child = m_pElement->FirstChild(); child; child = child->NextSibling()) {
        if (child->ToText()) {
            return false;
        }
    }
    return true;
}

void XmlNode::DuplicateTo(XmlNode & target) const
{
    // Copying into a node of its own subtree would feed on its own output: copy from a
    // snapshot of the element instead.
    if (target.m_pElement == m_pElement || IsStrictlyBelow(*target.m_pElement, *m_pElement)) {
        // Clone makes a detached deep copy, owned here, which the target can grow beside without
        // changing; it is freed on return.
        const std::unique_ptr<TiXmlNode> snapshot(m_pElement->Clone());
        DuplicateElement(*snapshot->ToElement(), target);
        return;
    }
    DuplicateElement(*m_pElement, target);
}

void XmlNode::ThrowInvalidChildException(const XmlPath & path) const
{
    // The message names this node's full path and the path asked for, for example "r/a" and "b"
    // for a missing b under r/a.
    ExceptionStream() << "XML node error: " << GetPath() << ". Missing or invalid child: " << path.String()
                      << ExceptionStreamEnd;
}

XmlNodeAttributes XmlNode::Attributes() const
{
    // The attributes object takes its own document reference and reads the element directly, so it
    // sees later attribute changes.
    return XmlNodeAttributes(*m_Document, *m_pElement);
}

} // namespace zyn
