/*
 * Moves between XML text and node trees in memory for tests. ParseXml loads text through a named
 * memory input stream. SaveXml writes a root to a memory output stream and copies its bytes into a
 * string. ExpectedXml passes text through both, so expected text is formatted as the writer
 * formats it.
 */
#include "support/XmlText.h"

#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/XmlFactory.h"

namespace zyn::test {

RefCounterPtr<XmlNode> ParseXml(const std::string & text, const std::string & name)
{
    RefCounterPtr<MemoryInputStream> stream =
        new MemoryInputStream(reinterpret_cast<const unsigned char *>(text.data()), static_cast<unsigned>(text.size()), name);
    RefCounterPtr<XmlNode> root;
    XmlFactory::LoadFromStream(*stream, root);
    return root;
}

std::string SaveXml(const XmlNode & root)
{
    RefCounterPtr<MemoryOutputStream> stream = new MemoryOutputStream("out.xml");
    XmlFactory::SaveToStream(*stream, root);
    return std::string(stream->GetData().begin(), stream->GetData().end());
}

std::string ExpectedXml(const std::string & text)
{
    // An XML declaration is put in front, so the text given is a bare element without one of its
    // own.
    return SaveXml(*ParseXml("<?xml version=\"1.0\" encoding=\"utf-8\" ?>" + text));
}

RefCounterPtr<XmlNode> NewXmlRoot(const std::string & name)
{
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot(name, root);
    return root;
}

} // namespace zyn::test
