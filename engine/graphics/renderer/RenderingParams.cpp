/*
 * Decides whether two sets of rendering params may share one batched draw by comparing the fields
 * a batch must have in common.
 */
#include "engine/graphics/renderer/RenderingParams.h"

namespace zyn {

bool RenderingParams::IsBatchCompatible(const RenderingParams & other) const
{
    return blendOp == other.blendOp && srcBlend == other.srcBlend && destBlend == other.destBlend &&
           interpolation == other.interpolation && colorMode == other.colorMode && color == other.color &&
           texture1 == other.texture1 && texture1Piece == other.texture1Piece;
}

} // namespace zyn
