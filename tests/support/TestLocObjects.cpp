#include "support/TestLocObjects.h"

#include "game/locations/LocLayer.h"

namespace zyn::test {
namespace {

bool HasTextId(TarnelCore::e_LocObjectType type)
{
    return type == TarnelCore::LocObjectSearch || type == TarnelCore::LocObjectInventory;
}

} // namespace

TestLocObject::TestLocObject(TarnelCore::LocLayer & layer, TarnelCore::e_LocObjectType type) : m_Type(type)
{
    m_Positions.emplace_back(&layer);
}

const std::string * TestLocObject::GetTextId() const
{
    return HasTextId(m_Type) ? &m_TextId : nullptr;
}

TarnelCore::LocObjectMultiPos * TestLocObject::GetMultiPos() const
{
    if (!m_Positions.front()->IsMultiPosition()) {
        return nullptr;
    }
    return const_cast<TestLocObject *>(this);
}

int TestLocObject::GetExtractId() const
{
    return m_Positions.front()->GetExtractId();
}

bool TestLocObject::AddPosition(TarnelCore::LocLayer & layer)
{
    const TarnelCore::LocLayer & own = *m_Positions.front();
    if (!layer.IsMultiPosition() || layer.GetType() != own.GetType() || layer.GetObjectName() != own.GetObjectName()) {
        return false;
    }
    m_Positions.emplace_back(&layer);
    return true;
}

RefCounterPtr<TarnelCore::LocObject> TestLocObjectFactory::CreateLocObject(TarnelCore::LocLayer & layer,
                                                                          TarnelCore::LocWarningList * /*warnings*/) const
{
    switch (layer.GetType()) {
    case TarnelCore::LocLayerBackground:
    case TarnelCore::LocLayerMask:
    case TarnelCore::LocLayerClickSite:
    case TarnelCore::LocLayerTransparentMask:
        return new TestLocObject(layer, TarnelCore::LocObjectBackground);
    case TarnelCore::LocLayerAnimation:
        return new TestLocObject(layer, TarnelCore::LocObjectAnimation);
    case TarnelCore::LocLayerSearchObject:
    case TarnelCore::LocLayerSearchObjectOptional:
        return new TestLocObject(layer, TarnelCore::LocObjectSearch);
    case TarnelCore::LocLayerInventory:
        return new TestLocObject(layer, TarnelCore::LocObjectInventory);
    case TarnelCore::LocLayerPassage:
        return new TestLocObject(layer, TarnelCore::LocObjectPassage);
    default:
        return RefCounterPtr<TarnelCore::LocObject>();
    }
}

} // namespace zyn::test
