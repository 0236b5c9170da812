/*
 * Hands out the one engine-wide event source, created on first use.
 */
#include "engine/graphics/renderer/PrimitiveRendererEvents.h"

namespace zyn {

PrimitiveRendererEvents & PrimitiveRendererEvents::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<PrimitiveRendererEvents>();
}

} // namespace zyn
