/*
 * Keeps the process-wide list of screen styler factories. Instance obtains the single registry
 * through a function-local singleton factory, and every lookup and removal goes by exact name
 * through the shared named-list helpers.
 */
#include "engine/screens/ScreenStylerRegistry.h"

#include "engine/screens/NamedFactories.h"

namespace zyn {

ScreenStylerRegistry & ScreenStylerRegistry::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ScreenStylerRegistry>();
}

void ScreenStylerRegistry::Register(ScreenStylerFactory * factory)
{
    // A later factory with a name already present is dropped without notice, so the first one
    // stays the one found.
    if (!factory || FindFactory(factory->GetName())) {
        return;
    }
    m_Factories.push_back(factory);
}

void ScreenStylerRegistry::Unregister(const std::string & name)
{
    impl::RemoveFirstNamed(m_Factories, name);
}

RefCounterPtr<ScreenStylerFactory> ScreenStylerRegistry::FindFactory(const std::string & name) const
{
    return impl::FindFirstNamed(m_Factories, name);
}

} // namespace zyn
