#pragma once

#include "engine/resources/SettingsNodeFallback.h"
#include "engine/resources/SettingsNodePreprocessor.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlPath.h"
#include "engine/runtime/XmlValue.h"

#include <string>
#include <vector>

namespace zyn {

class SettingsNodeEnumerator;
class SettingsNodeAttributes;

// A read-only view on one or more XML elements, its data nodes: a read takes the value from
// the first data node that has it, else from the fallback (this node's or an ancestor's),
// else the caller's default. Reads never fail for a missing key. Nodes live on the heap and
// are held through RefCounterPtr, since derived nodes keep their parent alive.
class SettingsNode : public virtual RefCounter {
public:
    using DataNodes = std::vector<RefCounterPtr<XmlNode>>;

    // An empty node: every read gives its default.
    SettingsNode() = default;
    SettingsNode(const DataNodes & dataNodes, const SettingsNode * parent);
    // The data nodes of all the given nodes, in order.
    SettingsNode(const std::vector<RefCounterPtr<SettingsNode>> & nodes, const SettingsNode * parent);

    // After the existing data nodes when `append`, else before them.
    void AddDataNodes(const DataNodes & dataNodes, bool append);
    void AddDataNodes(const SettingsNode & node, bool append);

    bool IsWithData() const { return !m_DataNodes.empty(); }
    bool GetMainDataNode(RefCounterPtr<XmlNode> & out) const;
    XmlPath GetPath() const;
    std::string GetName() const;

    void SetFallback(SettingsNodeFallback * fallback);
    // This node's, else the nearest ancestor's, else null.
    SettingsNodeFallback * GetFallback() const;
    void SetPreprocessor(SettingsNodePreprocessor * preprocessor);
    SettingsNodePreprocessor * GetPreprocessor() const;

    // `usedDefault`, when given, tells whether the default was returned.
    std::string GetString(const XmlPath & path, const std::string & defaultValue, bool * usedDefault = nullptr) const;
    std::string GetExistingString(const XmlPath & path) const;
    // Throws the invalid-child exception when the key is missing or is not a number.
    float GetExistingFloat(const XmlPath & path) const;

    // A node over the child at the path of every data node that has it, with this node as
    // its parent. Unless `anyDataNode`, the main data node must have the child.
    bool GetChild(const XmlPath & path, bool anyDataNode, RefCounterPtr<SettingsNode> & out) const;
    void GetExistingChild(const XmlPath & path, bool anyDataNode, RefCounterPtr<SettingsNode> & out) const;

    unsigned GetChildrenCount(bool recursive) const;
    void EnumChildren(RefCounterPtr<SettingsNodeEnumerator> & out) const;
    SettingsNodeAttributes Attributes() const;

    [[noreturn]] void ThrowInvalidChildException(const XmlPath & path) const;
    // "DOCUMENT, line N" of the key at the path, else of this node; "" for an empty node.
    std::string Where(const XmlPath & path = XmlPath(std::string())) const;

    float GetFloat(const XmlPath & path, float defaultValue, bool * usedDefault = nullptr) const
    {
        return GetConverted(path, defaultValue, usedDefault);
    }
    int GetInt(const XmlPath & path, int defaultValue) const { return GetConverted(path, defaultValue, nullptr); }
    // The number when it reads and lies within [low, high]; else the default, and a text that
    // is there is named in the log with the bounds (NumberWithinKind).
    float GetFloatWithin(const XmlPath & path, float defaultValue, float low, float high) const;
    // Names in the log (ValueMistake, DataMistakes) the text read at the path, which does not
    // read as the kind of value that its reader reads; nothing when no data node has the path.
    void ReportValueMistake(const XmlPath & path, const std::string & text, const std::string & kind,
                            const std::string & outcome = c_ValueNotRead) const;
    template <class T>
    T GetValue(const XmlPath & path, const T & defaultValue) const
    {
        return GetConverted(path, defaultValue, nullptr);
    }

    const DataNodes & GetDataNodes() const { return m_DataNodes; }

private:
    // A text that is there but does not read is named in the log (ReportValueMistake).
    template <class T>
    T GetConverted(const XmlPath & path, const T & defaultValue, bool * usedDefault) const
    {
        bool missing = false;
        const std::string text = GetString(path, std::string(), &missing);
        T value = defaultValue;
        const bool converted = !missing && FromXml(text, value);
        if (!missing && !converted) {
            ReportValueMistake(path, text, ValueKind(value));
        }
        if (usedDefault != nullptr) {
            *usedDefault = !converted;
        }
        return converted ? value : defaultValue;
    }

    bool GetValueNode(const XmlPath & path, RefCounterPtr<XmlNode> & out) const;

    DataNodes m_DataNodes;
    RefCounterPtr<const SettingsNode> m_Parent;
    RefCounterPtr<SettingsNodeFallback> m_Fallback;
    RefCounterPtr<SettingsNodePreprocessor> m_Preprocessor;
};

// Walks the child elements of a node's main data node, leaving out those its preprocessor
// filters.
class SettingsNodeEnumerator : public RefCounter {
public:
    explicit SettingsNodeEnumerator(const SettingsNode & node);

    // Without filtering; 0 for an empty node.
    unsigned GetCount() const;
    bool Next(RefCounterPtr<SettingsNode> & out);

private:
    bool NextNode(RefCounterPtr<XmlNode> & out);

    RefCounterPtr<const SettingsNode> m_Node;
    RefCounterPtr<XmlNode> m_MainDataNode;
    RefCounterPtr<XmlNode> m_Current;
};

// The attributes of a node's data nodes; the first data node that has an attribute answers.
class SettingsNodeAttributes {
public:
    explicit SettingsNodeAttributes(const SettingsNode::DataNodes & dataNodes) : m_pDataNodes(&dataNodes) {}

    bool IsEmpty() const;
    std::string GetString(const std::string & name, const std::string & defaultValue, bool * usedDefault = nullptr) const;

private:
    const SettingsNode::DataNodes * m_pDataNodes;
};

} // namespace zyn
