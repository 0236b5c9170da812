#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {

class Screen;
class ScreenTransition;
class SettingsNode;

// Makes the transitions of one effect name that is not built in; supplied by the game.
class CustomTransitionFactory : public virtual RefCounter {
public:
    // The "Type" text it serves.
    virtual std::string GetName() const = 0;
    // previous: the transition at the head of the sequence the new one joins (may be null);
    // node: the description the info was loaded from (null when it was made in code).
    virtual void CreateTransition(Screen & screen, bool open, ScreenTransition * previous, float duration,
                                  const SettingsNode * node, RefCounterPtr<ScreenTransition> & out) = 0;
};

// The factories of custom transitions, in registration order.
class CustomTransitionRegistry : public FrameworkSingleton {
public:
    static CustomTransitionRegistry & Instance();

    // Null is ignored.
    void Register(CustomTransitionFactory * factory);
    // Removes the first factory of that name, if any.
    void Unregister(const std::string & name);
    // The first factory of that name in registration order, compared with case; null when none.
    RefCounterPtr<CustomTransitionFactory> FindFactory(const std::string & name) const;

private:
    friend class FrameworkSingletonFactory;
    CustomTransitionRegistry() = default;

    std::vector<RefCounterPtr<CustomTransitionFactory>> m_Factories;
};

} // namespace zyn
