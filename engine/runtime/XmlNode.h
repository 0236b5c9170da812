#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNodeAttributes.h"
#include "engine/runtime/XmlPath.h"

#include <string>

class TiXmlElement;

namespace zyn {

namespace impl {
class XmlDocument;
}

// One element of an XML document. Nodes are made by the XML layer only and passed around
// in RefCounterPtr<XmlNode>; every node keeps its document alive, and several nodes may
// stand for one element. The text of an element is its value; see GetString.
//
// Path arguments are relative to this node. Lookups that handle the platform wildcard
// "{os}" first try the path with the current platform's suffix, then without it.
class XmlNode : public RefCounter {
public:
    // The copy stands for the same element. A copy of a root node is a root node too; the
    // two share the document, which dies with the last node of it.
    XmlNode(const XmlNode & other);
    XmlNode & operator=(const XmlNode &) = delete;
    ~XmlNode() override;

    std::string GetName() const;
    // The element names from the document's root element down to this element.
    const std::string & GetPath() const;
    // Where the element stands, as the log names a place in a data document:
    // "xml/levels.xml, line 16" (the name that the document's schema gave it, else the name
    // it was read under; line 0 for an element made after reading).
    std::string Where() const;
    RefCounterPtr<XmlNode> GetRoot() const;
    bool GetParent(RefCounterPtr<XmlNode> & out) const;

    // The element's text; child elements are rendered as markup ("<b>text</b>").
    std::string GetString() const;
    std::string GetString(const XmlPath & path, const std::string & defaultValue, bool * missing = nullptr) const;
    std::string GetExistingString(const XmlPath & path) const;

    // Replaces the whole content of the element by the text (none when it is empty).
    void SetString(const std::string & text, bool cdata = false);
    // The same for the element at the path, created where missing.
    void SetString(const XmlPath & path, const std::string & text, bool cdata = false);
    // Without it, SetString("a", "text") would take "text" for the CDATA flag.
    void SetString(const XmlPath & path, const char * text, bool cdata = false);

    bool GetChild(const XmlPath & path, RefCounterPtr<XmlNode> & out) const;
    void GetExistingChild(const XmlPath & path, RefCounterPtr<XmlNode> & out) const;
    // Appends a new element at every level of the path.
    void AddChild(const XmlPath & path, RefCounterPtr<XmlNode> & out);

    // Removing an element that other nodes still stand for leaves those nodes usable but
    // outside the document.
    void RemoveChild(const XmlPath & path);
    void RemoveChild(const XmlNode & node);
    void RemoveAllChildren();

    unsigned GetChildrenCount(bool recursive) const;
    RefCounterPtr<XmlNode> GetFirstChild() const;
    RefCounterPtr<XmlNode> GetNextSibling() const;

    bool IsEmpty() const;
    // True when the element has children and none of them is text.
    bool IsPureFolderNode() const;

    // Copies the child elements (or, when there are none, the text) into the target.
    void DuplicateTo(XmlNode & target) const;

    [[noreturn]] void ThrowInvalidChildException(const XmlPath & path) const;

    // One-level child access by element name, for readers that walk a document element by
    // element (XmlNodeTi.cpp): the first child of the name or null, a new last child of the
    // name, and the element's whole content replaced by one text.
    RefCounterPtr<XmlNode> GetTiChildNode(const std::string & name) const;
    RefCounterPtr<XmlNode> CreateTiChildNode(const std::string & name);
    void SetTiText(const std::string & text);

    XmlNodeAttributes Attributes() const;

    // Typed access through ToXml and FromXml; defined in XmlValue.h.
    template <class T>
    T GetValue(const XmlPath & path, const T & defaultValue) const;
    template <class T>
    void SetValue(const XmlPath & path, const T & value);
    // The child's value; ThrowInvalidChildException when it is missing or does not convert.
    template <class T>
    T GetExistingValue(const XmlPath & path) const;

private:
    friend class XmlFactory;

    // A root node: it and its copies own the document.
    XmlNode(impl::XmlDocument & document, TiXmlElement & element);
    XmlNode(const RefCounterPtr<XmlNode> & root, impl::XmlDocument & document, TiXmlElement & element);

    RefCounterPtr<XmlNode> MakeNode(TiXmlElement & element) const;
    TiXmlElement * FindWithPlatform(const XmlPath & path) const;
    bool IsRoot() const { return m_Root.IsNull(); }

    RefCounterPtr<XmlNode> m_Root;
    TiXmlElement * m_pElement;
    mutable std::string m_PathCache;
    RefCounterPtr<impl::XmlDocument> m_Document;
};

} // namespace zyn
