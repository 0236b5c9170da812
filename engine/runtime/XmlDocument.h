#pragma once

#include "engine/runtime/RefCounter.h"

#include <tinyxml.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace zyn {
class XmlSchema;
struct XmlSchemaElement;
}

namespace zyn::impl {

// The parsed tree shared by every XmlNode of one document. Nodes register the element
// they stand for, so that destroying part of the tree never frees an element a live node
// still points to: such subtrees are unlinked and kept until the document dies.
class XmlDocument : public RefCounter {
public:
    explicit XmlDocument(const std::string & name);
    ~XmlDocument() override;
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument & operator=(const XmlDocument &) = delete;

    TiXmlDocument & Tree() { return m_Tree; }

    void RegisterNode(const TiXmlElement * element);
    void UnregisterNode(const TiXmlElement * element);

    // The names that the document's readers know, with the name the log gives the document;
    // the schema must outlive the document.
    void SetSchema(const XmlSchema & schema, const std::string & name);
    bool HasSchema() const { return m_pSchema != nullptr; }
    // The name the log gives the document: its schema's, else the one it was read under.
    const std::string & Name() const { return m_SchemaName.empty() ? m_Tree.ValueStr() : m_SchemaName; }
    // Logs, once per pair, an error for the first element of the path (relative to the
    // element) that the schema does not allow where it stands: the reader asks for a name that
    // its schema does not describe.
    void CheckLookup(const TiXmlElement & element, const std::string & path);

    // Takes the child out of its parent's list and destroys it with its subtree.
    void DestroyChild(TiXmlNode & child);
    void DestroyAllChildren(TiXmlNode & parent);

private:
    bool HasLiveNodeWithin(const TiXmlNode & subtree) const;

    TiXmlDocument m_Tree;
    const XmlSchema * m_pSchema = nullptr;
    std::string m_SchemaName;
    std::set<std::pair<std::string, std::string>> m_ReportedLookups;
    // Each looked-up element's description where it stands; an element destroyed takes its
    // address out of the map with every other, since a new one may be given it.
    std::unordered_map<const TiXmlElement *, const XmlSchemaElement *> m_Described;
    std::unordered_map<const TiXmlElement *, int> m_LiveNodes;
    std::vector<std::unique_ptr<TiXmlNode>> m_Detached;
};

} // namespace zyn::impl
