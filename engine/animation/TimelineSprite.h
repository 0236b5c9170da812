#pragma once

#include "engine/animation/TimelineObject.h"
#include "engine/runtime/Point.h"

namespace zyn {

class CapableGraphic;
class Renderer;

// A timeline object that moves, turns, scales and fades one graphic, and may offer a pivot
// and sprite frames.
class TimelineSprite : public TimelineObject {
public:
    std::string GetPersistId() const override { return "TimelineSprite"; }
    // Position, pivot, rotation, scale, alpha, then sprite frame when there are several.
    void GetSupportedKeyFrameTypes(std::vector<e_KeyFrameType> & out) const override;

    virtual unsigned GetSpriteFrameCount() const { return 1; }
    // rate is the sprite frames per timeline frame of the current segment; its sign tells
    // the direction the frames run in.
    virtual void SetSpriteFrame(float, float) {}
    virtual float GetSpriteFrame() const { return 0.0f; }
    virtual void SetPivotOffset(const PointT<float> &) {}
    virtual PointT<float> GetPivotOffset() const { return PointT<float>(); }
    // What position, rotation, scale and alpha key frames act on.
    virtual CapableGraphic & GetGraphic() const = 0;

protected:
    // Marks the graphic's rotation centre for an editor: a red square with a green one inside.
    void EditorModeRenderOverlays(Renderer & renderer, const CapableGraphic & graphic) const;
};

} // namespace zyn
