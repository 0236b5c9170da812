#include "engine/graphics/drawables/CapableGraphic.h"

namespace zyn {

// Helpers shared by capable graphics: a full capability copy between two graphics, and blend-mode
// writing to optional out-pointers.
void CopyParameters(const CapableGraphic & source, CapableGraphic & target)
{
    // Copying onto itself is skipped outright.
    if (&source == &target) {
        return;
    }
    const PointT<float> center = source.GetRotationCenter();
    target.SetRotationCenter(center.x, center.y);
    target.SetColor(source.GetColor(), source.GetColorMode());
    // Defaults are pre-filled, so anything the source's getter leaves unwritten goes to the target
    // as the default mode.
    e_BlendOp op = c_DefaultBlendOp;
    e_Blend srcBlend = c_DefaultSrcBlend;
    e_Blend destBlend = c_DefaultDestBlend;
    source.GetDrawBlendMode(&op, &srcBlend, &destBlend);
    target.SetDrawBlendMode(op, srcBlend, destBlend);
    target.SetInterpolation(source.GetInterpolation());
    // Every value term is copied one by one. The target then computes its combined scaling, angle
    // and alpha by its own rule instead of taking the source's results.
    for (int i = 0; i < static_cast<int>(c_ValueTermCount); ++i) {
        const auto term = static_cast<e_ValueTerm>(i);
        const PointT<float> scaling = source.GetScaling(term);
        target.SetScaling(scaling.x, scaling.y, term);
        target.SetRotationAngle(source.GetRotationAngle(term), term);
        target.SetAlpha(source.GetAlpha(term), term);
    }
}

void GetDefaultDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination)
{
    WriteDrawBlendMode(c_DefaultBlendOp, c_DefaultSrcBlend, c_DefaultDestBlend, op, source, destination);
}

void WriteDrawBlendMode(e_BlendOp op, e_Blend source, e_Blend destination, e_BlendOp * opOut, e_Blend * sourceOut,
                        e_Blend * destinationOut)
{
    // Each out-pointer is written only when non-null.
    if (opOut) {
        *opOut = op;
    }
    if (sourceOut) {
        *sourceOut = source;
    }
    if (destinationOut) {
        *destinationOut = destination;
    }
}

} // namespace zyn
