#include "game/flow/LocationScreenWaitedOp.h"

#include "engine/graphics/renderer/Renderer.h"
#include "game/locations/screen/LocationScreen.h"

namespace TarnelCore {

LocationScreenWaitedOp::LocationScreenWaitedOp(LocationScreen & screen) : m_pScreen(&screen)
{
    screen.GetScreenEvents().AddSink(*this);
}

LocationScreenWaitedOp::~LocationScreenWaitedOp()
{
    m_pScreen->GetScreenEvents().RemoveSink(*this);
}

} // namespace TarnelCore
