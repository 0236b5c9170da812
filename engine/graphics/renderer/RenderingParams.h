#pragma once

#include "engine/graphics/renderer/DrawModes.h"
#include "engine/graphics/renderer/ModelView.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

// The state of one draw: blending, filtering, colour, up to two texture pieces, the weight
// of the second texture, and scaling and rotation. Copies share the textures.
struct RenderingParams {
    explicit RenderingParams(e_Interpolation interpolation = e_Interpolation::Linear) : interpolation(interpolation) {}

    e_BlendOp blendOp = c_DefaultBlendOp;
    e_Blend srcBlend = c_DefaultSrcBlend;
    e_Blend destBlend = c_DefaultDestBlend;
    e_Interpolation interpolation;
    e_EnvColorMode colorMode = e_EnvColorMode::Multiply;
    Color color = Color::White();
    RefCounterPtr<Texture> texture1;
    RefCounterPtr<Texture> texture2;
    unsigned texture1Piece = 0;
    unsigned texture2Piece = 0;
    // Weight of texture 2 against texture 1 when both are set.
    float blendFactor = 0.5f;
    ModelView modelView;

    // Whether quads of both params may go into one draw: the same blending, filtering,
    // colour and texture-1 piece. Texture 2 and the model view are not compared.
    bool IsBatchCompatible(const RenderingParams & other) const;
};

} // namespace zyn
