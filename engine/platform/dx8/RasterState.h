#pragma once

#include "engine/platform/dx8/DeviceTypes.h"

#include <cstdint>

namespace zyn::impl::dx8 {

class PixelShaderProgram;
class SoftwareSurface;

// A vertex after transformation: screen position (pixel centres at whole
// numbers), colour 0..255 and two sets of texture coordinates.
struct RasterVertex {
    float x = 0.0f;
    float y = 0.0f;
    float color[4] = {255.0f, 255.0f, 255.0f, 255.0f};
    float uv[2][2] = {};
};

struct RasterStage {
    const SoftwareSurface * texture = nullptr;
    e_TextureOp colorOp = e_TextureOp::Disable;
    e_TextureArg colorArg1 = e_TextureArg::Texture;
    e_TextureArg colorArg2 = e_TextureArg::Current;
    e_TextureOp alphaOp = e_TextureOp::Disable;
    e_TextureArg alphaArg1 = e_TextureArg::Texture;
    e_TextureArg alphaArg2 = e_TextureArg::Current;
    bool linear = false;
    bool clampU = false;
    bool clampV = false;
    // The vertex's texture coordinate set the stage samples with.
    unsigned coordSet = 0;
};

// Everything a draw needs besides its triangles.
struct RasterState {
    SoftwareSurface * target = nullptr;
    // Pixels outside stay untouched: the viewport within the target.
    RectT<int> clip;
    RasterStage stages[c_StageCount];
    std::uint32_t textureFactor = 0xFFFFFFFFu;
    bool blend = false;
    e_BlendFactor srcBlend = e_BlendFactor::One;
    e_BlendFactor destBlend = e_BlendFactor::Zero;
    e_BlendOp blendOp = e_BlendOp::Add;
    // Replaces the stages' colour operations when set.
    const PixelShaderProgram * shader = nullptr;
};

// The eight interpolated values of a pixel: colour red, green, blue, alpha,
// then u and v of both texture coordinate sets.
constexpr int c_Attributes = 8;

// Every attribute as a plane over the screen: value = base + dx * x + dy * y.
struct AttributePlanes {
    float base[c_Attributes] = {};
    float dx[c_Attributes] = {};
    float dy[c_Attributes] = {};
};

} // namespace zyn::impl::dx8
