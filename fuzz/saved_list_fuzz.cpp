// Reads arbitrary bytes as the document of a saved list (the flags, values, snippets and
// trophies of a saved game are such lists): whatever it holds reads without a crash, and the
// items read, written and read again come back byte for byte. The input's first byte also
// picks a list of its own made from the rest, split at "|", for the write-then-read check.
#include "FuzzSupport.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/SavedList.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

#include "FuzzRoundTrip.h"

#include <string>
#include <vector>

namespace {

// Written into a document, saved as text, loaded and read: the items must come back.
void CheckItemsComeBack(const std::vector<std::string> & items)
{
    zyn::RefCounterPtr<zyn::XmlNode> root;
    zyn::XmlFactory::CreateNewRoot("List", root);
    zyn::SavedList::Write(*root, items);
    const std::string text = fuzz::XmlText(*root);
    const zyn::RefCounterPtr<zyn::MemoryInputStream> stream(
        new zyn::MemoryInputStream(reinterpret_cast<const unsigned char *>(text.data()), static_cast<unsigned>(text.size()),
                                   "list.xml"));
    zyn::RefCounterPtr<zyn::XmlNode> loaded;
    zyn::XmlFactory::LoadFromStream(*stream, loaded);
    std::vector<std::string> back;
    zyn::fuzz::Check(zyn::SavedList::Read(*loaded, back, std::string::npos) && back == items);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::QuietLog();
    if (size == 0) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        std::vector<std::string> items;
        zyn::SavedList::Split(bytes, items, '|');
        CheckItemsComeBack(items);
        return 0;
    }
    zyn::RefCounterPtr<zyn::XmlNode> root;
    try {
        const zyn::RefCounterPtr<zyn::MemoryInputStream> stream(
            new zyn::MemoryInputStream(data + 1, static_cast<unsigned>(size - 1), "list.xml"));
        zyn::XmlFactory::LoadFromStream(*stream, root);
    } catch (const zyn::Exception &) {
        return 0;
    }
    std::vector<std::string> items;
    if (zyn::SavedList::Read(*root, items, 1u << 20)) {
        CheckItemsComeBack(items);
    }
    return 0;
}
