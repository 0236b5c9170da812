#pragma once

#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/runtime/Point.h"

namespace TarnelCore {

class LocLayer;

// The graphic that shows a location object: the engine's full graphic interface, through
// which effects animate it, and what the location adds: the layer it was built from, its
// visibility, the offset of its rotation and scaling centre from the object's pivot, the
// render layer type in whose pass it draws, and the push of its values to what it draws.
class LocGraphic : public zyn::CapableGraphic {
public:
    void Render() override {}

    virtual LocLayer & GetLayer() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetPivotOffset(const zyn::PointT<float> & offset) = 0;
    virtual zyn::PointT<float> GetPivotOffset() const = 0;
    // A render layer type (e_LocRenderLayer).
    virtual void SetRenderLayer(int renderLayer) = 0;
    virtual int GetRenderLayer() const = 0;
    virtual void UpdateGraphics() {}
};

} // namespace TarnelCore
