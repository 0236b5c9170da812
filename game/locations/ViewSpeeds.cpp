/*
 * Reads the slow, normal and fast speeds under one settings node once, at construction, and picks
 * one of them by speed mode. A speed that is missing, not finite or not above 0 becomes 1. A
 * custom speed with the same faults gives the normal speed.
 */
#include "game/locations/ViewSpeeds.h"

#include "engine/resources/SettingsResourceLoader.h"

#include <cmath>

namespace TarnelCore {

namespace {

// This is also the default when a key is missing; LocationZoom treats a speed of 1 or less as
// arriving at once.
constexpr float c_DefaultSpeed = 1.0f;

bool IsUsableSpeed(float speed)
{
    return std::isfinite(speed) && speed > 0.0f;
}

float ReadSpeed(const zyn::SettingsNode & settings, const char * key)
{
    const float speed = settings.GetFloat(key, c_DefaultSpeed);
    return IsUsableSpeed(speed) ? speed : c_DefaultSpeed;
}

} // namespace

ViewSpeeds::ViewSpeeds(const zyn::XmlPath & node, const char * slowKey, const char * normalKey, const char * fastKey)
{
    const zyn::RefCounterPtr<zyn::SettingsNode> settings = zyn::EasySettings(node);
    m_Slow = ReadSpeed(*settings, slowKey);
    m_Normal = ReadSpeed(*settings, normalKey);
    m_Fast = ReadSpeed(*settings, fastKey);
}

float ViewSpeeds::ForMode(int mode, float customSpeed) const
{
    switch (mode) {
    case ViewSpeedSlow:
        return m_Slow;
    case ViewSpeedFast:
        return m_Fast;
    case ViewSpeedCustom:
        return IsUsableSpeed(customSpeed) ? customSpeed : m_Normal;
    default:
        // Every mode not listed above gives the normal speed.
        return m_Normal;
    }
}

} // namespace TarnelCore
