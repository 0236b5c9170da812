#pragma once

#include "engine/runtime/XmlSchema.h"

#include <string>
#include <vector>

namespace zyn {

// The object lists of the settings documents (xml/framework.xml, xml/project.xml) as the
// object types read them: every key that a type's reader reads, and the parts that it reads
// under keys of their own. The settings documents' schemas are made with these elements, so
// that a misspelt key of an object is logged with its line and the nearest known name.
class TObjectSchemas {
public:
    // The elements with these added: "TObjects" (an object list: nested lists and the types'
    // groups, each "TYPE:TYPE group"), and for every type "TYPE group" (objects of any name,
    // each "*:TYPE object"; the one named like the type is the group's defaults) and
    // "TYPE object" (the type's keys, with nested parts under names "TYPE Part"); and
    // "Tooltip", the look of a tooltip (engine/tobjects/Tooltip.h), a panel of its own kind.
    static std::vector<XmlSchemaElement> WithTObjects(std::vector<XmlSchemaElement> elements);
    // The child entries by which an element read as a group or as a type's defaults (a
    // settings document's root, a panel, an object list) names the types' groups:
    // "TCursor:TCursor group", ...
    static std::vector<std::string> GroupEntries();
};

} // namespace zyn
