#pragma once

#include "game/locations/LocSearch.h"

namespace TarnelCore {

// A search object of the second kind: found by a click like any other, but the collectors
// give it no active effect and never pick it as the special object.
class LocInventory : public LocSearch {
public:
    using LocSearch::LocSearch;

    e_LocObjectType GetObjectType() const override { return LocObjectInventory; }

protected:
    std::string GetTypeName() const override { return "inventory"; }
};

} // namespace TarnelCore
