#include "game/locations/DragDetectShift.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/PlatformWildcard.h"

namespace TarnelCore {

int GetDragDetectShift()
{
    // A negative setting is read again at every use; it is no threshold worth keeping.
    static int s_Shift = -1;
    if (s_Shift >= 0) {
        return s_Shift;
    }
    const std::string key = "DragDetectShift_" + zyn::PlatformIdString(zyn::PlatformId(true));
    s_Shift = zyn::EasySettings("project/GameParameters")->GetInt(key, 10);
    return s_Shift;
}

} // namespace TarnelCore
