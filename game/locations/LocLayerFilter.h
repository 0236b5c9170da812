#pragma once

namespace TarnelCore {

class LocLayer;

// Chooses the layers that take part in an image build. The image does not own its filter;
// the filter's owner outlives the image.
class LocLayerFilter {
public:
    virtual ~LocLayerFilter() = default;

    virtual bool Accept(const LocLayer & layer) const = 0;
};

} // namespace TarnelCore
