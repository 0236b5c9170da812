#include "engine/graphics/PrimitiveRendererEvents.h"

namespace zyn {

// Returns the one shared instance, obtained once through a function-static singleton factory.
PrimitiveRendererEvents & PrimitiveRendererEvents::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<PrimitiveRendererEvents>();
}

} // namespace zyn
