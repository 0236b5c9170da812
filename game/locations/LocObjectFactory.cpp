#include "game/locations/LocObjectFactory.h"

#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"

namespace TarnelCore {
namespace {

class GameFactory : public LocObjectFactory {
public:
    zyn::RefCounterPtr<LocObject> CreateLocObject(LocLayer & /*layer*/, LocWarningList * /*warnings*/) const override
    {
        return zyn::RefCounterPtr<LocObject>();
    }
};

} // namespace

bool IsLocObjectLayerType(int type)
{
    return (type >= LocLayerBackground && type <= LocLayerMask) ||
           (type >= LocLayerClickSite && type <= LocLayerTransparentMask);
}

const LocObjectFactory & GameLocObjectFactory()
{
    static const GameFactory s_Factory;
    return s_Factory;
}

} // namespace TarnelCore
