/*
 * Reads a location's settings document and project-wide location parameters. The constructor makes
 * an empty "Settings" root and reads the level expiration times at once; Load replaces the root
 * with the location's settings file, checked against its schema. Getters query the root on each
 * call, except the two dimension values, which are cached in fields where a zero point means not
 * yet read.
 */
#include "game/locations/LocationSettings.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocationPaths.h"
#include "game/services/GameDataSchemas.h"

#include <cmath>
#include <vector>

namespace TarnelCore {
namespace {

// Used for a missing list, an unreadable item, or an item of 0 or less.
constexpr int c_DefaultExpirationTime = 60;
// Task types of word lists and picture lists.
constexpr int c_WordListTask = 0;
constexpr int c_PictureListTask = 2;

// The point when it reads (a text that does not is named) with finite coordinates, else the
// fallback: a size that is not a number must never reach the view's rectangles.
zyn::PointT<float> FinitePoint(const zyn::PointT<float> & point, const zyn::PointT<float> & fallback)
{
    return std::isfinite(point.x) && std::isfinite(point.y) ? point : fallback;
}

// The fallback is returned both when the text does not read and when it reads to a non-finite
// point.
zyn::PointT<float> ReadFinitePoint(const zyn::XmlNode & node, const zyn::PointT<float> & fallback)
{
    zyn::PointT<float> point = fallback;
    return zyn::ReadValue(node, node.GetString(), point) ? FinitePoint(point, fallback) : fallback;
}

} // namespace

const char * const LocationSettings::c_UnreadExpirationTime = "an item that does not read counts as 60 seconds";

LocationSettings::LocationSettings(const std::string & locationName) : m_LocationName(locationName)
{
    // An empty root lets every getter answer before Load runs.
    zyn::XmlFactory::CreateNewRoot("Settings", m_pRoot);
    ReadLevelExpirationTimes();
}

void LocationSettings::Load()
{
    zyn::CheckedXmlLoader::LoadEx(GetLocationSettingsPath(m_LocationName), m_pRoot, false,
                                  GameDataSchemas::LocationSettings());
}

bool LocationSettings::GetChild(const zyn::XmlPath & path, zyn::RefCounterPtr<zyn::XmlNode> & out) const
{
    return m_pRoot->GetChild(path, out);
}

std::string LocationSettings::FindObjectSetting(const std::string & text) const
{
    for (auto object = m_pRoot->GetFirstChild(); object; object = object->GetNextSibling()) {
        // Only children whose name starts with "Object" are searched. The first setting whose text
        // matches gives a path such as "Object3/Title"; no match gives an empty string.
        if (object->GetName().rfind("Object", 0) != 0) {
            continue;
        }
        for (auto setting = object->GetFirstChild(); setting; setting = setting->GetNextSibling()) {
            if (setting->GetString() == text) {
                return object->GetName() + "/" + setting->GetName();
            }
        }
    }
    return std::string();
}

std::string LocationSettings::GetCadiEnvironment() const
{
    zyn::RefCounterPtr<zyn::XmlNode> start;
    return GetChild("CADIEnvironment/Start", start) ? start->GetString() : std::string();
}

zyn::PointT<float> LocationSettings::GetDimensions() const
{
    // A result of (0, 0) is never treated as cached, so it is worked out again on each call.
    // Without a "Dimensions" child, the "StandardSize" parameter is used, or 1360 by 800.
    if (m_Dimensions != zyn::PointT<float>()) {
        return m_Dimensions;
    }
    zyn::PointT<float> dimensions = GetLocationParameterPoint("StandardSize", zyn::PointT<float>(1360.0f, 800.0f));
    zyn::RefCounterPtr<zyn::XmlNode> node;
    if (GetChild("Dimensions", node)) {
        dimensions = ReadFinitePoint(*node, dimensions);
    }
    m_Dimensions = dimensions;
    return m_Dimensions;
}

zyn::PointT<float> LocationSettings::GetOriginalDimensions() const
{
    zyn::RefCounterPtr<zyn::XmlNode> node;
    // Read only while the cached value is still zero; a missing child leaves it (0, 0).
    if (m_OriginalDimensions == zyn::PointT<float>() && GetChild("OriginalDimensions", node)) {
        m_OriginalDimensions = ReadFinitePoint(*node, zyn::PointT<float>());
    }
    return m_OriginalDimensions;
}

bool LocationSettings::IsZoomEnabled() const
{
    zyn::RefCounterPtr<zyn::XmlNode> options;
    // Zoom is on unless "Options" exists and sets ZoomEnabled to false.
    return !GetChild("Options", options) || options->GetValue<bool>("ZoomEnabled", true);
}

bool LocationSettings::IsNightMode() const
{
    zyn::RefCounterPtr<zyn::XmlNode> node;
    if (!GetChild("NightMode", node)) {
        return false;
    }
    bool night = false;
    zyn::FromXml(node->GetString(), night);
    return night;
}

// Only task types 0 and 2 are ever stored, so any other type returns false and leaves seconds as
// it was.
bool LocationSettings::GetLevelExpirationTime(int taskType, int & seconds) const
{
    const auto found = m_LevelExpirationTimes.find(taskType);
    if (found == m_LevelExpirationTimes.end()) {
        return false;
    }
    seconds = found->second;
    return true;
}

void LocationSettings::ReadLevelExpirationTimes()
{
    // The location's own text, else the default one; an item that does not read counts as
    // the default time and is named, the others keep their place in the list. A time of 0 or
    // less counts as the default too, as its limit says where the settings' check names it.
    const zyn::RefCounterPtr<zyn::SettingsNode> node = zyn::EasySettings("project/GameParameters/LevelExpirationTime");
    bool missing = false;
    std::string key = m_LocationName;
    // The location's own entry wins; otherwise "Default" is used, and failing that, the text of
    // 60. The key that was read is the one named in the report.
    std::string text = node->GetString(key, std::string(), &missing);
    if (missing) {
        key = "Default";
        text = node->GetString(key, zyn::ToXml(c_DefaultExpirationTime), &missing);
    }
    std::vector<std::string> items;
    zyn::SplitString(text, items, ',');
    std::vector<int> times;
    bool allRead = true;
    for (const std::string & item : items) {
        int seconds = c_DefaultExpirationTime;
        if (!zyn::FromXml(item, seconds)) {
            seconds = c_DefaultExpirationTime;
            allRead = false;
        }
        // For example, "45,x,-5" reads as 45, 60 and 60, and the report names the unreadable item.
        if (seconds <= 0) {
            seconds = c_DefaultExpirationTime;
        }
        times.push_back(seconds);
    }
    if (!allRead) {
        node->ReportValueMistake(key, text, zyn::ValueKind(times), c_UnreadExpirationTime);
    }
    if (times.empty()) {
        times.push_back(c_DefaultExpirationTime);
    }
    m_LevelExpirationTimes[c_WordListTask] = times[0];
    // The first time is for word lists and the second for picture lists. A single item such as
    // "90" sets both to 90, and items after the second are ignored.
    m_LevelExpirationTimes[c_PictureListTask] = times.size() >= 2 ? times[1] : times[0];
}

zyn::PointT<float> GetLocationParameterPoint(const std::string & key, const zyn::PointT<float> & fallback)
{
    const zyn::RefCounterPtr<zyn::SettingsNode> parameters = zyn::EasySettings("project/LocationParameters");
    // A parameter with a non-finite coordinate falls back to the given point.
    return FinitePoint(parameters->GetValue(key, fallback), fallback);
}

std::string MakeObjectSettingsName(int extractId)
{
    // Builds names with the "Object" prefix that FindObjectSetting scans for.
    return "Object" + zyn::ToXml(extractId);
}

} // namespace TarnelCore
