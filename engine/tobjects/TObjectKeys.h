#pragma once

#include "engine/runtime/XmlPath.h"

namespace zyn {

class SettingsNode;

// Readers of the counts and sizes that object types take from their descriptions. A value
// below 1, not a number or infinite becomes 1 (a huge one the largest int), with a warning
// naming the key and the node's path, so no description can ask for zero frames or an
// empty image and no such number reaches a conversion to int.
int GetAtLeastOneInt(const SettingsNode & node, const XmlPath & key, int defaultValue);
float GetAtLeastOneFloat(const SettingsNode & node, const XmlPath & key, float defaultValue);

} // namespace zyn
