#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNode.h"

#include <map>
#include <string>

namespace TarnelCore {

// The settings document of one location ("xml/locations/NAME_settings", root "Settings"),
// which the design tools write: its objects' settings, its world size, zoom, night mode and
// sound environment. Also the location's level expiration times from the project settings.
// Every answer has a default, so a location without the document works.
class LocationSettings : public zyn::RefCounter {
public:
    // What the log says becomes of an expiration time that does not read: the project's
    // schema and the reader name it in the same words.
    static const char * const c_UnreadExpirationTime;

    // Stores the name and reads the expiration times; the document is read by Load.
    explicit LocationSettings(const std::string & locationName);

    // A missing document leaves the settings empty; a broken one throws.
    void Load();
    bool GetChild(const zyn::XmlPath & path, zyn::RefCounterPtr<zyn::XmlNode> & out) const;
    // "ObjectN/Key" of the first setting of an object whose text is text; "" when there is none.
    std::string FindObjectSetting(const std::string & text) const;

    // "CADIEnvironment"/"Start"; "" when missing.
    std::string GetCadiEnvironment() const;
    // The world size: (1360, 800), else the project's "LocationParameters/StandardSize", else
    // "Dimensions". Kept once it is not (0, 0).
    zyn::PointT<float> GetDimensions() const;
    // "OriginalDimensions", (0, 0) when missing; kept once it is not (0, 0).
    zyn::PointT<float> GetOriginalDimensions() const;
    // True without "Options" and without "Options"/"ZoomEnabled".
    bool IsZoomEnabled() const;
    bool IsNightMode() const;

    // The seconds of a task type (0 word list, 2 picture list); false for other types.
    bool GetLevelExpirationTime(int taskType, int & seconds) const;

    const std::string & GetLocationName() const { return m_LocationName; }

private:
    void ReadLevelExpirationTimes();

    std::string m_LocationName;
    zyn::RefCounterPtr<zyn::XmlNode> m_pRoot;
    mutable zyn::PointT<float> m_Dimensions;
    mutable zyn::PointT<float> m_OriginalDimensions;
    std::map<int, int> m_LevelExpirationTimes;
};

// A point of the project settings "project/LocationParameters"; fallback when the key is
// missing or not a point with finite coordinates.
zyn::PointT<float> GetLocationParameterPoint(const std::string & key, const zyn::PointT<float> & fallback);

// "Object" followed by the ExtractId: the element of an object's settings.
std::string MakeObjectSettingsName(int extractId);

} // namespace TarnelCore
