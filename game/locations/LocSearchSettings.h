#pragma once

#include "game/locations/LocObjectSettings.h"

#include <string>

namespace TarnelCore {

// The settings of a search or inventory object: the common keys and the picture that
// picture lists show ("ThumbnailImage"). Such an object is always a click site.
class LocSearchSettings : public LocObjectSettings {
public:
    LocSearchSettings(LocObject & owner, int layerType);

    bool IsClickSite() const override { return true; }
    void Write(zyn::XmlNode & node) const override;
    void Read(const zyn::XmlNode & node) override;

    const std::string & GetThumbnailImage() const { return m_ThumbnailImage; }
    void SetThumbnailImage(const std::string & image) { m_ThumbnailImage = image; }

private:
    std::string m_ThumbnailImage;
};

} // namespace TarnelCore
