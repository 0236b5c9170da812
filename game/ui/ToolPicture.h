#pragma once

#include <string>

namespace zyn {
class SettingsNode;
}

namespace TarnelCore {

// The source of a tool's picture (its icon is named like the tool, its state pictures add a
// suffix): a picture beside the one that the sample names in "Source{os}", since a bare name
// is no resource locator. Without a folder in the sample the name stays as it is.
std::string ToolPictureSource(const zyn::SettingsNode & sample, const std::string & picture);

} // namespace TarnelCore
