#pragma once

namespace TarnelCore {

class LocObject;

// A visitor of a walk over a location's objects (LocFolder::Accept).
class LocObjectOperation {
public:
    virtual ~LocObjectOperation() = default;

    virtual void Visit(LocObject & object) = 0;
};

} // namespace TarnelCore
