/*
 * Hands out the SystemInfo object that PlatformServices holds for the platform.
 */
#include "engine/runtime/SystemInfo.h"

#include "engine/runtime/PlatformServices.h"

namespace zyn {

SystemInfo & SystemInfo::Instance()
{
    return PlatformServices::Get().systemInfo();
}

} // namespace zyn
