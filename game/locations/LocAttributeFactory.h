#pragma once

#include "game/locations/LocAttribute.h"

#include <memory>
#include <string>

namespace TarnelCore {

// Makes an empty attribute for a kind name, or null when it does not know the kind.
class LocAttributeFactory {
public:
    virtual ~LocAttributeFactory() = default;

    virtual std::unique_ptr<LocAttribute> Create(const std::string & name) const = 0;
};

// The kinds the game has: "pivot" (letter case counts).
class LocKnownAttributeFactory : public LocAttributeFactory {
public:
    std::unique_ptr<LocAttribute> Create(const std::string & name) const override;
};

} // namespace TarnelCore
