#pragma once

#include "game/locations/LocLayerFilter.h"

namespace TarnelCore {

// Lets only the layers of one type into an image build.
class LocLayerOneTypeFilter : public LocLayerFilter {
public:
    explicit LocLayerOneTypeFilter(int layerType) : m_LayerType(layerType) {}

    bool Accept(const LocLayer & layer) const override;

private:
    int m_LayerType;
};

} // namespace TarnelCore
