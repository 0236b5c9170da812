/*
 * Makes the no-op clipboard the object that Clipboard::Instance returns, created through the
 * framework singleton factory.
 */
#include "engine/services/ClipboardDummyImpl.h"

namespace zyn {

Clipboard & Clipboard::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ClipboardDummyImpl, Clipboard>();
}

} // namespace zyn
