#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/RefCounter.h"
#include "engine/screens/ScreenStyler.h"

#include <string>
#include <vector>

namespace zyn {

// The process-wide catalogue of screen styler factories by name. The engine registers none.
class ScreenStylerRegistry : public FrameworkSingleton {
public:
    static ScreenStylerRegistry & Instance();

    // Null is ignored; the first registration of a name wins.
    void Register(ScreenStylerFactory * factory);
    // Removes the first factory of that name, if any.
    void Unregister(const std::string & name);
    // Names compare exactly, letter case included; null when none matches.
    RefCounterPtr<ScreenStylerFactory> FindFactory(const std::string & name) const;

private:
    friend class FrameworkSingletonFactory;
    ScreenStylerRegistry() = default;

    std::vector<RefCounterPtr<ScreenStylerFactory>> m_Factories;
};

} // namespace zyn
