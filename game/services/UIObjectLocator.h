#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace TarnelCore {

class PositionBinding;

// Finds a named element of an interface screen, for scripts and tutorials that point at it.
class UIObjectLocator {
public:
    virtual ~UIObjectLocator() = default;

    // Sets out and returns true when the name is known.
    virtual bool LocateObject(const std::string & name, zyn::RefCounterPtr<PositionBinding> & out) = 0;
};

} // namespace TarnelCore
