#pragma once

#include "engine/runtime/GuidFactory.h"

namespace zyn::impl {

// Random (version 4) identifiers from the kernel's random source.
class GuidFactoryPosix : public GuidFactory {
public:
    Guid CreateGuid() override;
    std::string GuidToString(const Guid & guid) override;
    bool StringToGuid(const std::string & text, Guid & guid) override;

private:
    friend class zyn::FrameworkSingletonFactory;
    GuidFactoryPosix() = default;
};

} // namespace zyn::impl
