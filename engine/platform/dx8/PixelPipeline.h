#pragma once

#include "engine/platform/dx8/RasterState.h"

namespace zyn::impl::dx8 {

// A stage's texture ready for sampling.
struct Sampler {
    const std::uint32_t * texels = nullptr;
    int width = 0;
    int height = 0;
    bool linear = false;
    bool clampU = false;
    bool clampV = false;

    // Channels red, green, blue, alpha 0..255 at texture coordinates (u, v).
    void Sample(float u, float v, int out[4]) const;
};

struct PixelInputs {
    int diffuse[4];
    float uv[2][2];
};

// The general pixel interpreter: any stage cascade or pixel program, one pixel
// at a time. Reads every texture's texels when made, so that it can then shade
// from several threads.
class PixelPipeline {
public:
    explicit PixelPipeline(const RasterState & state);

    void Shade(const PixelInputs & in, int out[4]) const;
    // The pixel's inputs at column x of a row whose attributes start at row.
    static void Inputs(const float row[c_Attributes], const float dx[c_Attributes], int x, PixelInputs & in);

private:
    const int * Arg(e_TextureArg arg, const int * diffuse, const int * current, const int * texel) const;
    void SampleStage(int s, const PixelInputs & in, int texel[4]) const;
    void RunShader(const PixelInputs & in, int out[4]) const;

    const RasterState & m_State;
    Sampler m_Samplers[c_StageCount];
    int m_Factor[4];
};

// The frame-buffer blend of src onto dst, channels red, green, blue, alpha.
void BlendPixel(const RasterState & state, const int src[4], int dst[4]);
// Blends (when the state asks) and stores a shaded pixel in any target format.
void WritePixel(SoftwareSurface & target, const RasterState & state, int x, int y, const int color[4]);

void UnpackChannels(std::uint32_t argb, int out[4]);
std::uint32_t PackChannels(const int c[4]);

} // namespace zyn::impl::dx8
