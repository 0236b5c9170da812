/*
 * Returns the platform's GuidFactory from PlatformServices instead of creating one.
 */
#include "engine/runtime/GuidFactory.h"

#include "engine/runtime/PlatformServices.h"

namespace zyn {

GuidFactory & GuidFactory::Instance()
{
    return PlatformServices::Get().guidFactory();
}

} // namespace zyn
