#pragma once

#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlSchema.h"

#include <string>

namespace zyn {

class XmlNode;

// Loads data documents of the game data through the resource loader's XML loader, each with
// the schema of its kind (which must outlive the document): the first load of a document
// logs a warning for every mistake that the schema finds in it, and every later lookup in it
// is checked against the schema (see XmlSchema). Each mistake is logged once, however many
// readers load its document, until the resource loader's cache is cleared and the data is
// read anew.
class CheckedXmlLoader {
public:
    // False, with out unchanged, when the resource does not exist; parse errors throw. given
    // holds the names from elsewhere that the document's references may name.
    static bool LoadEx(const ResourceLocator & locator, RefCounterPtr<XmlNode> & out, bool cache,
                       const XmlSchema & schema, const XmlSchemaNames & given = XmlSchemaNames());
    // The same, throwing "Resource is not found or invalid" for a missing resource.
    static void Load(const ResourceLocator & locator, RefCounterPtr<XmlNode> & out, bool cache,
                     const XmlSchema & schema, const XmlSchemaNames & given = XmlSchemaNames());
    // Logs what the schema finds in one part of a document of many kinds (see
    // XmlFactory::CheckPart); document is how the log names the document.
    static void CheckPart(const XmlNode & node, const XmlSchema & schema, const std::string & document,
                          const XmlSchemaNames & given = XmlSchemaNames());

    // Lets the mistakes already logged be logged again: the data is read anew.
    static void ForgetReported();

    // The locator as the log names a document: with ".xml" where it leaves out the extension.
    static std::string DocumentName(const ResourceLocator & locator);
};

} // namespace zyn
