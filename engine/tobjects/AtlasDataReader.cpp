#include "engine/tobjects/AtlasDataReader.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlNode.h"

namespace zyn::impl {

AtlasDataReader::AtlasDataReader(const ResourceLocator & index)
{
    const std::string & text = index.GetLocatorString();
    const std::size_t slash = text.rfind('/');
    m_Directory = slash == std::string::npos ? std::string() : text.substr(0, slash);

    RefCounterPtr<XmlNode> root;
    try {
        if (!CheckedXmlLoader::LoadEx(index, root, false, EngineDataSchemas::AtlasIndex())) {
            return;
        }
    } catch (const Exception &) {
        // The exception's log record names the broken index; its images are drawn from
        // their plain files.
        return;
    }
    for (RefCounterPtr<XmlNode> child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != "Image") {
            continue;
        }
        const std::string source = child->GetString("Source", std::string());
        std::string atlas = child->GetString("Atlas", std::string());
        std::string rects = child->GetString("PackedRects", std::string());
        if (source.empty() || atlas.empty() || rects.empty()) {
            continue;
        }
        m_Entries[source] = Entry(std::move(atlas), std::move(rects));
    }
}

const AtlasDataReader::Entry * AtlasDataReader::Find(const std::string & source) const
{
    auto found = m_Entries.find(source);
    if (found != m_Entries.end()) {
        return &found->second;
    }
    if (!ResourceLocator::IsValidLocatorString(source)) {
        return nullptr;
    }
    const ResourceLocator locator(source);
    found = m_Entries.find(locator.PlatformSpecific(PlatformId(true)).GetLocatorString());
    if (found == m_Entries.end()) {
        found = m_Entries.find(locator.PlatformIndepenent().GetLocatorString());
    }
    return found == m_Entries.end() ? nullptr : &found->second;
}

bool AtlasDataReader::GetPackedData(const std::string & source, std::string * atlasPath,
                                    std::string * packedRects) const
{
    const Entry * entry = Find(source);
    if (!entry) {
        return false;
    }
    if (atlasPath) {
        *atlasPath = m_Directory + "/" + entry->first;
    }
    if (packedRects) {
        *packedRects = entry->second;
    }
    return true;
}

void AtlasDataReader::GetAtlasImages(std::vector<std::string> & sources) const
{
    for (const auto & entry : m_Entries) {
        sources.push_back(entry.first);
    }
}

} // namespace zyn::impl
