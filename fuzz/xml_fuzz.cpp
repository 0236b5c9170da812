// Loads arbitrary bytes as an XML document. A document that loads must render, count,
// save, and load again from what was saved.
#include "engine/runtime/Exception.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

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
