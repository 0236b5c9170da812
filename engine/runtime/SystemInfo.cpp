#include "engine/runtime/SystemInfo.h"

#include "engine/platform/SystemInfoPosix.h"

namespace zyn {

SystemInfo & SystemInfo::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<impl::SystemInfoPosix, SystemInfo>();
}

} // namespace zyn
