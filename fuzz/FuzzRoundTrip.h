// The check of the location targets that a reader and its writer agree: once a document has
// been read, writing, reading and writing again must give the same text. (The first read may
// settle values, such as a timeline's display scale, that the writer had kept unsettled.)
#pragma once

#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

#include <cstdlib>
#include <string>

namespace fuzz {

inline std::string XmlText(const zyn::XmlNode & node)
{
    const zyn::RefCounterPtr<zyn::MemoryOutputStream> stream = new zyn::MemoryOutputStream("state.xml");
    zyn::XmlFactory::SaveToStream(*stream, node);
    return std::string(stream->GetData().begin(), stream->GetData().end());
}

// Aborts when, after a first write and read, write, read, write gives two different documents.
template <class Write, class Read>
void CheckRoundTrip(Write write, Read read)
{
    zyn::RefCounterPtr<zyn::XmlNode> settled;
    zyn::XmlFactory::CreateNewRoot("Node", settled);
    write(*settled);
    read(*settled);
    zyn::RefCounterPtr<zyn::XmlNode> first;
    zyn::XmlFactory::CreateNewRoot("Node", first);
    write(*first);
    read(*first);
    zyn::RefCounterPtr<zyn::XmlNode> second;
    zyn::XmlFactory::CreateNewRoot("Node", second);
    write(*second);
    if (XmlText(*first) != XmlText(*second)) {
        std::abort();
    }
}

} // namespace fuzz
