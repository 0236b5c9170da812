/*
 * Hands out the one TooltipSentry, made by a function-local singleton factory.
 */
#include "engine/tobjects/TooltipSentry.h"

namespace zyn {

TooltipSentry & TooltipSentry::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<TooltipSentry>();
}

} // namespace zyn
