#pragma once

#include "engine/runtime/XmlPath.h"

namespace zyn {

class SettingsNode;

// Reader of the frame counts that object types take from their descriptions: a whole number,
// and 1 for one below 1, so that no description can ask for zero frames. The settings' check
// names such a count with its file and line, in the words of its limit, and a text that is no
// whole number is named by the read, which leaves the default.
int GetAtLeastOneInt(const SettingsNode & node, const XmlPath & key, int defaultValue);

} // namespace zyn
