// Loads arbitrary bytes as a player document in both forms: as they are, behind a
// compressed-form header, and deflated behind a header that states their true length. A
// document that loads is saved in both forms, which must load alike. Damaged documents must
// give Exceptions, never crashes, leaks or huge allocations.
#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Header(std::size_t length)
{
    std::vector<unsigned char> bytes = {'z', 'y', 'n', 'p', 'd', 1};
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<unsigned char>(length >> shift));
    }
    return bytes;
}

std::string PlainText(const zyn::XmlNode & root)
{
    zyn::RefCounterPtr<zyn::MemoryOutputStream> stream(new zyn::MemoryOutputStream());
    zyn::XmlFactory::SaveToStream(*stream, root);
    return std::string(stream->GetData().begin(), stream->GetData().end());
}

// The compressed form of a loaded document loads to the same tree as its plain form.
void CheckBothForms(const zyn::XmlNode & root)
{
    const std::string text = PlainText(root);
    std::vector<unsigned char> packed;
    zyn::PlayerDataStorage::CompressDocument(root, packed);
    std::string loaded[2];
    const std::vector<unsigned char> forms[2] = {std::vector<unsigned char>(text.begin(), text.end()), packed};
    for (int i = 0; i < 2; ++i) {
        try {
            zyn::RefCounterPtr<zyn::XmlNode> again;
            zyn::PlayerDataStorage::ParseDocument(forms[i], "again.dat", again);
            loaded[i] = PlainText(*again);
        } catch (const zyn::Exception & e) {
            loaded[i] = e.GetErrorMessage();
        }
    }
    if (loaded[0] != loaded[1]) {
        std::abort();
    }
}

void Load(const std::vector<unsigned char> & bytes)
{
    try {
        zyn::RefCounterPtr<zyn::XmlNode> root;
        zyn::PlayerDataStorage::ParseDocument(bytes, "fuzz.dat", root);
        CheckBothForms(*root);
    } catch (const zyn::Exception &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::vector<unsigned char> input(data, data + size);
    Load(input);

    std::vector<unsigned char> wrapped = Header(size);
    wrapped.insert(wrapped.end(), input.begin(), input.end());
    Load(wrapped);

    uLongf packedSize = compressBound(static_cast<uLong>(size));
    std::vector<unsigned char> packed(packedSize);
    if (compress(packed.data(), &packedSize, data, static_cast<uLong>(size)) == Z_OK) {
        std::vector<unsigned char> deflated = Header(size);
        deflated.insert(deflated.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
        Load(deflated);
    }
    return 0;
}
