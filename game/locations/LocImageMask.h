#pragma once

#include "engine/graphics/pictures/ImageMask.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace TarnelCore {

class LocLayer;

// The hit mask of a location image, in location units: either complete, one mask picture
// over the Mask layer's (or another given layer's) rectangle, or pieces, the opaque masks of
// the image's sprites where they are drawn. A point hits when a square of the touch area
// around it meets a mask pixel, so that fingers need not be as precise as a mouse.
class LocImageMask : public zyn::RefCounter {
public:
    // The mask picture comes from layer's Mask layer, else from maskLayerOverride (may be
    // null), else from layer's "AutoMaskSource"; without any the mask starts empty and
    // incomplete. Throws "Mask cannot be created. ..." when the picture cannot be loaded.
    LocImageMask(const LocLayer * maskLayerOverride, LocLayer & layer);

    // The opaque mask of a sprite drawn over drawn (location units); ignored once the mask is
    // complete. A picture larger than its layer's rectangle is hit wherever it is drawn.
    void AddPiece(const zyn::RectT<float> & drawn, zyn::ImageMask & mask);
    // The picture at path over (0, 0) and its size; layer only names the failure.
    void AddImageFile(const LocLayer & layer, const std::string & path);
    // point: location units.
    bool HitTest(const zyn::PointT<float> & point) const;

    bool IsComplete() const { return m_Complete; }
    const zyn::PointT<float> & GetOrigin() const { return m_Origin; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetTouchArea() const { return m_TouchArea; }
    const std::vector<zyn::RectT<int>> & GetPieceRects() const { return m_PieceRects; }

private:
    zyn::PointT<float> m_Origin;
    int m_Width = 0;
    int m_Height = 0;
    bool m_Complete = false;
    int m_TouchArea = 1;
    // The rectangle and the pieces, relative to the origin: no point outside it can hit.
    zyn::RectT<int> m_Bounds;
    std::vector<zyn::RectT<int>> m_PieceRects;
    std::vector<zyn::RefCounterPtr<zyn::ImageMask>> m_PieceMasks;
};

} // namespace TarnelCore
