// Loads arbitrary bytes as an XML document. A document that loads must render, count,
// save, and load again from what was saved; checked against a schema, each mistake names the
// document and a line of it.
#include "engine/runtime/Exception.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlSchema.h"

#include <cstdint>
#include <cstdlib>

namespace {

zyn::RefCounterPtr<zyn::XmlNode> Load(const unsigned char * data, std::size_t size)
{
    zyn::RefCounterPtr<zyn::MemoryInputStream> stream =
        new zyn::MemoryInputStream(data, static_cast<unsigned>(size), "fuzz.xml");
    zyn::RefCounterPtr<zyn::XmlNode> root;
    zyn::XmlFactory::LoadFromStream(*stream, root);
    return root;
}

// A document kind with every sort of description: numbered names, value kinds, attributes,
// an open element, groups of any name, names defined and referred to. The fuzz dictionary and
// seeds hold its names.
const zyn::XmlSchema & Schema()
{
    using zyn::e_XmlText;
    using E = zyn::XmlSchemaElement;
    static const zyn::XmlSchema schema("r", {
        E::Holder("r", {"Level#", "Open", "r", "Note*", "Group"}, {"id"}),
        E::Holder("Level#", {"Count", "Flag", "Value", "Name"}, {{"size", e_XmlText::Whole}}),
        E::Text("Note*").ReferringTo("name"),
        E::Text("Name").Defining("name"),
        E::Text("Count", e_XmlText::Whole),
        E::Text("Flag", e_XmlText::Flag),
        E::Text("Value", e_XmlText::Number, {"unit"}).ReferringTo("unit"),
        E::Open("Open"),
        E::Holder("Group", {"Count"}).Nesting(),
        E::Holder("*", {"Flag"}).Nesting(),
    });
    return schema;
}

void CheckAgainstSchema(zyn::XmlNode & root)
{
    const zyn::XmlSchemaNames given = {{"unit", {"1", "2.5"}}};
    for (const std::string & mistake : zyn::XmlFactory::ApplySchema(root, Schema(), "fuzz.xml", given)) {
        if (mistake.compare(0, 15, "fuzz.xml, line ") != 0) {
            std::abort();
        }
    }
    // Lookups of the document go through the schema from now on.
    root.GetString("Level1/Count", std::string());
    root.GetString("Unknown{os}/Flag", std::string());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::RefCounterPtr<zyn::XmlNode> root;
    try {
        root = Load(data, size);
    } catch (const zyn::Exception &) {
        return 0;
    }
    root->GetString();
    CheckAgainstSchema(*root);
    const unsigned count = root->GetChildrenCount(true);
    zyn::RefCounterPtr<zyn::MemoryOutputStream> saved = new zyn::MemoryOutputStream("saved.xml");
    zyn::XmlFactory::SaveToStream(*saved, *root);
    try {
        const auto reloaded = Load(saved->GetData().data(), saved->GetData().size());
        if (reloaded->GetChildrenCount(true) != count) {
            std::abort();
        }
    } catch (const zyn::Exception &) {
        std::abort();
    }
    if (zyn::RefCounterPtr<zyn::XmlNode> first = root->GetFirstChild()) {
        root->RemoveChild(*first);
        first->GetString();
    }
    return 0;
}
