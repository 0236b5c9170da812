#include "engine/runtime/GuidFactory.h"

#include "engine/platform/GuidFactoryPosix.h"

namespace zyn {

GuidFactory & GuidFactory::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<impl::GuidFactoryPosix, GuidFactory>();
}

} // namespace zyn
