/*
 * Turns a location's design layers into its run-time objects. IsLocObjectLayerType tells which
 * layer types are objects, and CreateLocObject maps each such type to the kind that serves it.
 * GameLocObjectFactory hands out one shared factory whose only method forwards to CreateLocObject,
 * for code that takes a LocObjectFactory.
 */
#include "game/locations/LocObjectFactory.h"

#include "engine/runtime/ExceptionStream.h"
#include "game/locations/LocAnimation.h"
#include "game/locations/LocBackground.h"
#include "game/locations/LocInventory.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocPassage.h"

namespace TarnelCore {
namespace {

class GameFactory : public LocObjectFactory {
public:
    zyn::RefCounterPtr<LocObject> CreateLocObject(LocLayer & layer, LocWarningList * warnings) const override
    {
        // Never null from here: the free function either returns a new object or throws.
        return TarnelCore::CreateLocObject(layer, warnings);
    }
};

} // namespace

bool IsLocObjectLayerType(int type)
{
    return (type >= LocLayerBackground && type <= LocLayerMask) ||
           (type >= LocLayerClickSite && type <= LocLayerTransparentMask);
}

zyn::RefCounterPtr<LocObject> CreateLocObject(LocLayer & layer, LocWarningList * warnings)
{
    // Background, mask, click-site and transparent-mask layers all become plain backgrounds, and
    // both search types share one kind.
    switch (layer.GetType()) {
    case LocLayerBackground:
    case LocLayerMask:
    case LocLayerClickSite:
    case LocLayerTransparentMask:
        return zyn::RefCounterPtr<LocObject>(new LocBackground(layer));
    case LocLayerSearchObject:
    case LocLayerSearchObjectOptional:
        return zyn::RefCounterPtr<LocObject>(new LocSearch(layer));
    case LocLayerInventory:
        return zyn::RefCounterPtr<LocObject>(new LocInventory(layer));
    case LocLayerAnimation:
        return zyn::RefCounterPtr<LocObject>(new LocAnimation(layer, warnings));
    case LocLayerPassage:
        return zyn::RefCounterPtr<LocObject>(new LocPassage(layer, warnings));
    default:
        break;
    }
    // Each kind joins here as it is built; until then its layers cannot become objects.
    zyn::ExceptionStream() << "Not a location object layer: " << layer.GetName(true) << ", type: " << layer.GetType()
                           << "." << zyn::ExceptionStreamEnd;
}

const LocObjectFactory & GameLocObjectFactory()
{
    // Built on the first call and then shared by every caller for the rest of the run.
    static const GameFactory s_Factory;
    return s_Factory;
}

} // namespace TarnelCore
