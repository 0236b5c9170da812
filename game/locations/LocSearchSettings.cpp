/*
 * Adds the "ThumbnailImage" key to the common settings keys: an empty image name is not written,
 * and reading a node without the key sets the image back to "".
 */
#include "game/locations/LocSearchSettings.h"

#include "engine/runtime/XmlNode.h"

namespace TarnelCore {
namespace {

// This is the one key this class adds. Read and Write both use this constant, so the two stay in
// step.
const char * const c_ThumbnailKey = "ThumbnailImage";

} // namespace

LocSearchSettings::LocSearchSettings(LocObject & owner, int layerType) : LocObjectSettings(owner, layerType)
{
}

void LocSearchSettings::Write(zyn::XmlNode & node) const
{
    LocObjectSettings::Write(node);
    if (!m_ThumbnailImage.empty()) {
        node.SetString(c_ThumbnailKey, m_ThumbnailImage);
    }
}

void LocSearchSettings::Read(const zyn::XmlNode & node)
{
    LocObjectSettings::Read(node);
    m_ThumbnailImage = node.GetString(c_ThumbnailKey, std::string());
}

} // namespace TarnelCore
