#pragma once

#include "engine/runtime/FrameworkSingleton.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn {

class TObjectFactory;

// The factories of the object types by name. Look-ups scan in registration order and
// compare exactly, so a factory registered under a taken name is found only once the
// earlier one is unregistered. The object types register their factories here.
class TObjectRegistry : public FrameworkSingleton {
public:
    // Made on first use with the engine's own types registered.
    static TObjectRegistry & Instance();

    // Takes ownership; a null factory is dropped.
    void RegisterFactory(TObjectFactory * factory);
    // Frees the first factory of that name; nothing when there is none.
    void UnregisterFactory(const std::string & typeName);
    TObjectFactory * GetFactory(const std::string & typeName) const;

    // A capital T followed by a character that upper-casing leaves as it is: "TButton",
    // "TObjects", "T_x" but not "Transparent" or a lone "T". Names the factories need not know.
    static bool IsTObjectTypeName(const std::string & name);

private:
    friend class FrameworkSingletonFactory;
    TObjectRegistry();
    ~TObjectRegistry() override;

    std::vector<std::unique_ptr<TObjectFactory>> m_Factories;
};

} // namespace zyn
