#include "engine/particles/magic/MP_ManagerSentry.h"

#include "engine/particles/magic/MP_Factory_WRAP.h"
#include "engine/particles/magic/MP_Manager.h"

namespace zyn {

MP_ManagerSentry::MP_ManagerSentry(bool multiRenderer, int atlasWidth, int atlasHeight)
    : m_pFactory(new MP_Factory_WRAP(multiRenderer)), m_pManager(new MP_Manager(*m_pFactory, atlasWidth, atlasHeight))
{
}

MP_ManagerSentry::~MP_ManagerSentry()
{
    // The manager gives its atlases back to the factory.
    m_pManager.reset();
    m_pFactory.reset();
}

} // namespace zyn
