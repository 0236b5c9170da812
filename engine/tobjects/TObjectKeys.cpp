#include "engine/tobjects/TObjectKeys.h"

#include "engine/resources/SettingsNode.h"
#include "engine/runtime/FrameworkLog.h"

#include <cmath>
#include <limits>

namespace zyn {

namespace {

void WarnClamped(const SettingsNode & node, const XmlPath & key, float value, float clamped)
{
    WriteFrameworkRecord(e_LogRecord::Warning, "The value " + std::to_string(value) + " of the key \"" +
                                                   key.String() + "\" of " + node.GetPath().String() +
                                                   " is out of range; " + std::to_string(clamped) + " is used.");
}

} // namespace

float GetAtLeastOneFloat(const SettingsNode & node, const XmlPath & key, float defaultValue)
{
    const float value = node.GetFloat(key, defaultValue);
    if (value >= 1.0f && std::isfinite(value)) {
        return value;
    }
    const float clamped = value > 1.0f ? std::numeric_limits<float>::max() : 1.0f;
    WarnClamped(node, key, value, clamped);
    return clamped;
}

int GetAtLeastOneInt(const SettingsNode & node, const XmlPath & key, int defaultValue)
{
    const float value = GetAtLeastOneFloat(node, key, static_cast<float>(defaultValue));
    // The largest float below 2^31: every value up to it converts exactly.
    const float largest = 2147483520.0f;
    if (value <= largest) {
        return static_cast<int>(value);
    }
    WarnClamped(node, key, value, largest);
    return std::numeric_limits<int>::max();
}

} // namespace zyn
