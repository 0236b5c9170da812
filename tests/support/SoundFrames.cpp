#include "support/SoundFrames.h"

#include "engine/runtime/EventJunction.h"

namespace zyn::test {

void FireSuperCalcScene(float frameTime)
{
    // Never read: the listeners under test take the manager only to match the event.
    alignas(64) static unsigned char s_Storage[64];
    ScreenManager & manager = *reinterpret_cast<ScreenManager *>(s_Storage);
    impl::EventJunction::Instance().GetEventSource().Signal(&impl::EventJunctionEventSink::OnSuperCalcScene, manager,
                                                            frameTime);
}

} // namespace zyn::test
