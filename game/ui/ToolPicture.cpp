/*
 * Puts the picture's name into the folder of the path the sample names in "Source{os}", or returns
 * the bare name when that folder is empty.
 */
#include "game/ui/ToolPicture.h"

#include "engine/resources/SettingsNode.h"
#include "engine/runtime/FilePath.h"

namespace TarnelCore {

std::string ToolPictureSource(const zyn::SettingsNode & sample, const std::string & picture)
{
    std::string folder;
    zyn::FilePath::SplitPath(sample.GetString("Source{os}", std::string()), &folder, nullptr);
    return folder.empty() ? picture : folder + "/" + picture;
}

} // namespace TarnelCore
