#pragma once

#include "engine/runtime/RefCounter.h"

namespace TarnelCore {

class PositionBinding;
class UIBinding;

// Turns a position binding into the UI binding that a popup holds.
class UIBindingFactory {
public:
    virtual ~UIBindingFactory() = default;

    // Null for a null binding; the default factory wraps it in a DefaultUIBinding.
    virtual zyn::RefCounterPtr<UIBinding> CreateUIBinding(PositionBinding * binding);
};

} // namespace TarnelCore
