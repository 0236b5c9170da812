#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlSchema.h"

#include <string>
#include <vector>

namespace zyn {

class InputStream;
class OutputStream;
class XmlNode;

// Makes, loads and saves whole XML documents. A failed load leaves out as it was.
class XmlFactory {
public:
    // A document with the declaration and an empty root element of that name.
    static void CreateNewRoot(const std::string & name, RefCounterPtr<XmlNode> & out);

    // Both refuse a document longer than c_MaxBytes.
    static void LoadFromFile(const std::string & path, RefCounterPtr<XmlNode> & out);
    static void LoadFromStream(InputStream & stream, RefCounterPtr<XmlNode> & out);

    // The file is replaced whole or not at all.
    static void SaveToFile(const std::string & path, const XmlNode & root);
    // root must be a root node.
    static void SaveToStream(OutputStream & stream, const XmlNode & root);

    // Checks the root's document against the schema and gives the document the schema (which
    // must outlive it), so that every later lookup in it is checked too; name is how the log
    // names the document. Answers the mistakes (see XmlSchema::Check); a document that has a
    // schema already is left as it is, with none. given holds the names that the document's
    // references may name besides its own.
    static std::vector<std::string> ApplySchema(XmlNode & root, const XmlSchema & schema, const std::string & name,
                                                const XmlSchemaNames & given = XmlSchemaNames());
    // Checks one element of a document that holds many kinds (a part of the settings) against
    // the schema of its kind, whose root is the element's name; later lookups are not checked.
    static std::vector<std::string> CheckPart(const XmlNode & node, const XmlSchema & schema, const std::string & name,
                                              const XmlSchemaNames & given = XmlSchemaNames());

    // Elements nested deeper than this are refused as a parse error.
    static constexpr unsigned c_MaxDepth = 256;
    // The longest document read, in bytes: far more than any the system writes or ships, so
    // that a damaged file of hundreds of megabytes is refused unread, with a message naming
    // it, rather than parsed whole (which takes several times its size in memory).
    static constexpr unsigned c_MaxBytes = 64u << 20;

private:
    static void Parse(const std::string & text, const std::string & name, RefCounterPtr<XmlNode> & out);
    static std::string Print(const XmlNode & root);
};

} // namespace zyn
