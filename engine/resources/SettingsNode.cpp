/*
 * Implements layered settings reads over a list of XML data nodes, the first being the main one. A
 * value comes from the first data node that has the path, then from the fallback found up the
 * parent chain, then from the caller's default. Child and enumerated nodes keep a counted
 * reference to their parent, so an inherited fallback or preprocessor stays reachable. The
 * preprocessor may rewrite values and filter enumerated children, but only where attributes are
 * present. Typed reads parse GetString's text and log unreadable text instead of throwing; the
 * Existing variants throw instead.
 */
#include "engine/resources/SettingsNode.h"

#include "engine/runtime/ExceptionStream.h"

namespace zyn {
namespace {

// Attributes are what bring the preprocessor in; a node without any passes its values through
// unchanged.
bool HasAttributes(const XmlNode & node)
{
    return !node.Attributes().IsEmpty();
}

} // namespace

SettingsNode::SettingsNode(const DataNodes & dataNodes, const SettingsNode * parent)
    : m_DataNodes(dataNodes), m_Parent(parent)
{
}

SettingsNode::SettingsNode(const std::vector<RefCounterPtr<SettingsNode>> & nodes, const SettingsNode * parent)
    : m_Parent(parent)
{
    // Only the given nodes' data nodes are taken, in order; their fallbacks and preprocessors are
    // not.
    for (const RefCounterPtr<SettingsNode> & node : nodes) {
        AddDataNodes(*node, true);
    }
}

void SettingsNode::AddDataNodes(const DataNodes & dataNodes, bool append)
{
    // Prepending makes the added nodes win lookups, since a read takes the first data node that
    // has the path.
    m_DataNodes.insert(append ? m_DataNodes.end() : m_DataNodes.begin(), dataNodes.begin(), dataNodes.end());
}

void SettingsNode::AddDataNodes(const SettingsNode & node, bool append)
{
    // A copy first: the node may be this one.
    const DataNodes added = node.m_DataNodes;
    AddDataNodes(added, append);
}

bool SettingsNode::GetMainDataNode(RefCounterPtr<XmlNode> & out) const
{
    if (m_DataNodes.empty()) {
        return false;
    }
    out = m_DataNodes.front();
    return true;
}

XmlPath SettingsNode::GetPath() const
{
    return m_DataNodes.empty() ? XmlPath(std::string()) : XmlPath(m_DataNodes.front()->GetPath());
}

std::string SettingsNode::GetName() const
{
    return m_DataNodes.empty() ? std::string() : m_DataNodes.front()->GetName();
}

void SettingsNode::SetFallback(SettingsNodeFallback * fallback)
{
    // The old fallback's owner link is cleared before the replacement, so a detached fallback no
    // longer points here; passing null just detaches.
    if (m_Fallback) {
        m_Fallback->SetOwner(nullptr);
    }
    m_Fallback = fallback;
    if (m_Fallback) {
        m_Fallback->SetOwner(this);
    }
}

SettingsNodeFallback * SettingsNode::GetFallback() const
{
    // A child made by GetChild or by enumeration inherits an ancestor's fallback unless it has its
    // own.
    for (const SettingsNode * node = this; node != nullptr; node = node->m_Parent.Get()) {
        if (node->m_Fallback) {
            return node->m_Fallback.Get();
        }
    }
    return nullptr;
}

void SettingsNode::SetPreprocessor(SettingsNodePreprocessor * preprocessor)
{
    // Unlike the fallback, no owner link is set.
    m_Preprocessor = preprocessor;
}

SettingsNodePreprocessor * SettingsNode::GetPreprocessor() const
{
    for (const SettingsNode * node = this; node != nullptr; node = node->m_Parent.Get()) {
        if (node->m_Preprocessor) {
            return node->m_Preprocessor.Get();
        }
    }
    return nullptr;
}

std::string SettingsNode::GetString(const XmlPath & path, const std::string & defaultValue, bool * usedDefault) const
{
    RefCounterPtr<XmlNode> valueNode;
    if (GetValueNode(path, valueNode)) {
        if (usedDefault != nullptr) {
            *usedDefault = false;
        }
        std::string text = valueNode->GetString();
        // A found value implies at least one data node, so front() is valid here.
        const XmlNode & mainNode = *m_DataNodes.front();
        // The preprocessor always sees the main node, even when the value came from a later data
        // node.
        if (HasAttributes(mainNode) || HasAttributes(*valueNode)) {
            if (SettingsNodePreprocessor * preprocessor = GetPreprocessor()) {
                preprocessor->ProcessValue(mainNode, *valueNode, text);
            }
        }
        return text;
    }
    std::string value;
    const SettingsNodeFallback * fallback = GetFallback();
    // A value from the fallback counts as found, so usedDefault is true only when neither data nor
    // fallback supplied one.
    const bool supplied = fallback != nullptr && fallback->GetFallbackString(*this, path, value);
    if (usedDefault != nullptr) {
        *usedDefault = !supplied;
    }
    return supplied ? value : defaultValue;
}

std::string SettingsNode::GetExistingString(const XmlPath & path) const
{
    bool usedDefault = false;
    std::string text = GetString(path, std::string(), &usedDefault);
    // An empty value that is present does not throw; only absence does.
    if (usedDefault) {
        ThrowInvalidChildException(path);
    }
    return text;
}

float SettingsNode::GetExistingFloat(const XmlPath & path) const
{
    bool usedDefault = false;
    // usedDefault is also true when the text does not read as a number, so such a value is logged
    // and then thrown.
    const float value = GetFloat(path, 0.0f, &usedDefault);
    if (usedDefault) {
        ThrowInvalidChildException(path);
    }
    return value;
}

bool SettingsNode::GetChild(const XmlPath & path, bool anyDataNode, RefCounterPtr<SettingsNode> & out) const
{
    if (m_DataNodes.empty()) {
        return false;
    }
    DataNodes children;
    for (std::size_t index = 0; index < m_DataNodes.size(); ++index) {
        RefCounterPtr<XmlNode> child;
        // Example: with data nodes A and B and "x" only in B, the result is false without
        // anyDataNode; with it, a node over B's "x".
        if (m_DataNodes[index]->GetChild(path, child)) {
            children.push_back(child);
        } else if (index == 0 && !anyDataNode) {
            return false;
        }
    }
    if (children.empty()) {
        return false;
    }
    // This node becomes the parent, so the child keeps it alive and inherits its fallback and
    // preprocessor.
    out = new SettingsNode(children, this);
    return true;
}

void SettingsNode::GetExistingChild(const XmlPath & path, bool anyDataNode, RefCounterPtr<SettingsNode> & out) const
{
    if (!GetChild(path, anyDataNode, out)) {
        ThrowInvalidChildException(path);
    }
}

unsigned SettingsNode::GetChildrenCount(bool recursive) const
{
    // Only the main data node's children are counted.
    return m_DataNodes.empty() ? 0 : m_DataNodes.front()->GetChildrenCount(recursive);
}

void SettingsNode::EnumChildren(RefCounterPtr<SettingsNodeEnumerator> & out) const
{
    out = new SettingsNodeEnumerator(*this);
}

SettingsNodeAttributes SettingsNode::Attributes() const
{
    return SettingsNodeAttributes(m_DataNodes);
}

void SettingsNode::ThrowInvalidChildException(const XmlPath & path) const
{
    if (m_DataNodes.empty()) {
        // An empty node has no XML location, so the exception is built here.
        ExceptionStream() << "No child '" << path.String() << "' because settings node is empty."
                          << ExceptionStreamEnd;
    }
    m_DataNodes.front()->ThrowInvalidChildException(path);
}

std::string SettingsNode::Where(const XmlPath & path) const
{
    RefCounterPtr<XmlNode> valueNode;
    // An empty path means this node itself: the value lookup is skipped, and the fallback is
    // asked, then the main node.
    if (!path.String().empty() && GetValueNode(path, valueNode)) {
        return valueNode->Where();
    }
    std::string where;
    const SettingsNodeFallback * fallback = GetFallback();
    if (fallback != nullptr && fallback->GetFallbackWhere(*this, path, where)) {
        return where;
    }
    return m_DataNodes.empty() ? std::string() : m_DataNodes.front()->Where();
}

float SettingsNode::GetFloatWithin(const XmlPath & path, float defaultValue, float low, float high) const
{
    bool missing = false;
    const std::string text = GetString(path, std::string(), &missing);
    if (missing) {
        return defaultValue;
    }
    // Text that fails the range check is logged with the bounds and the default returned; the
    // value is not clamped.
    if (!ReadsNumberWithin(text, low, high)) {
        ReportValueMistake(path, text, NumberWithinKind(low, high));
        return defaultValue;
    }
    float value = defaultValue;
    FromXml(text, value);
    return value;
}

void SettingsNode::ReportValueMistake(const XmlPath & path, const std::string & text, const std::string & kind,
                                      const std::string & outcome) const
{
    RefCounterPtr<XmlNode> valueNode;
    // A value that only the fallback supplied has no XML node, so nothing is logged for it.
    if (GetValueNode(path, valueNode)) {
        DataMistakes::Report(ValueMistake(*valueNode, text, kind, outcome));
    }
}

bool SettingsNode::GetValueNode(const XmlPath & path, RefCounterPtr<XmlNode> & out) const
{
    for (const RefCounterPtr<XmlNode> & dataNode : m_DataNodes) {
        if (dataNode->GetChild(path, out)) {
            return true;
        }
    }
    return false;
}

SettingsNodeEnumerator::SettingsNodeEnumerator(const SettingsNode & node) : m_Node(&node)
{
    // The main data node is fixed here, so prepending data nodes later does not change what this
    // enumerator walks.
    node.GetMainDataNode(m_MainDataNode);
}

unsigned SettingsNodeEnumerator::GetCount() const
{
    // Filtered children are counted too, so this can exceed the number of nodes Next yields.
    return m_MainDataNode ? m_MainDataNode->GetChildrenCount(false) : 0;
}

bool SettingsNodeEnumerator::Next(RefCounterPtr<SettingsNode> & out)
{
    RefCounterPtr<XmlNode> child;
    while (NextNode(child)) {
        SettingsNodePreprocessor * preprocessor = m_Node->GetPreprocessor();
        // Children without attributes are never filtered; a false from FilterChild skips the
        // child.
        if (!child->Attributes().IsEmpty() && preprocessor != nullptr && !preprocessor->FilterChild(*child)) {
            continue;
        }
        // Each enumerated node wraps one XML child only, so a value missing there goes to the
        // fallback, not to the parent's other data nodes.
        out = new SettingsNode(SettingsNode::DataNodes{child}, m_Node.Get());
        return true;
    }
    return false;
}

bool SettingsNodeEnumerator::NextNode(RefCounterPtr<XmlNode> & out)
{
    if (!m_MainDataNode) {
        return false;
    }
    // Once the walk has returned false, m_Current is null, so the next call starts again from the
    // first child.
    m_Current = m_Current ? m_Current->GetNextSibling() : m_MainDataNode->GetFirstChild();
    out = m_Current;
    return static_cast<bool>(m_Current);
}

bool SettingsNodeAttributes::IsEmpty() const
{
    // Holds a pointer to the owning node's vector, so this object must not outlive that node.
    for (const RefCounterPtr<XmlNode> & dataNode : *m_pDataNodes) {
        if (!dataNode->Attributes().IsEmpty()) {
            return false;
        }
    }
    return true;
}

std::string SettingsNodeAttributes::GetString(const std::string & name, const std::string & defaultValue,
                                              bool * usedDefault) const
{
    for (const RefCounterPtr<XmlNode> & dataNode : *m_pDataNodes) {
        bool missing = false;
        // The first data node that has the attribute answers, even with an empty value.
        std::string value = dataNode->Attributes().GetString(name, std::string(), &missing);
        if (!missing) {
            if (usedDefault != nullptr) {
                *usedDefault = false;
            }
            return value;
        }
    }
    if (usedDefault != nullptr) {
        *usedDefault = true;
    }
    return defaultValue;
}

} // namespace zyn
