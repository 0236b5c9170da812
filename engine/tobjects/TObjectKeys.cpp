/*
 * Clamps the read integer, default included, to at least 1: 0 or -3 give 1, 4 stays 4.
 */
#include "engine/tobjects/TObjectKeys.h"

#include "engine/resources/SettingsNode.h"

#include <algorithm>

namespace zyn {

int GetAtLeastOneInt(const SettingsNode & node, const XmlPath & key, int defaultValue)
{
    return std::max(node.GetInt(key, defaultValue), 1);
}

} // namespace zyn
