/*
 * Keeps the custom transition factories in a list reached through one framework singleton that is
 * created on first use. Lookups and removals go by name and take the first match, so an earlier
 * registration shadows a later one of the same name.
 */
#include "engine/screens/CustomTransitionRegistry.h"

#include "engine/screens/NamedFactories.h"

namespace zyn {

CustomTransitionRegistry & CustomTransitionRegistry::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<CustomTransitionRegistry>();
}

void CustomTransitionRegistry::Register(CustomTransitionFactory * factory)
{
    if (factory) {
        m_Factories.push_back(factory);
    }
}

void CustomTransitionRegistry::Unregister(const std::string & name)
{
    impl::RemoveFirstNamed(m_Factories, name);
}

RefCounterPtr<CustomTransitionFactory> CustomTransitionRegistry::FindFactory(const std::string & name) const
{
    return impl::FindFirstNamed(m_Factories, name);
}

} // namespace zyn
