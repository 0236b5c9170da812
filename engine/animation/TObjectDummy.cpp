/*
 * Builds the invisible object on a fresh settings node; a clone is a new one with the same screen
 * and name.
 */
#include "engine/animation/TObjectDummy.h"

namespace zyn {

TObjectDummy::TObjectDummy(Screen & screen, const std::string & name)
    : TObject(screen, *new SettingsNode()), m_Name(name), m_pGraphic(new DummyCapableGraphic())
{
}

RefCounterPtr<TObject> TObjectDummy::Clone() const
{
    return new TObjectDummy(GetScreen(), m_Name);
}

} // namespace zyn
