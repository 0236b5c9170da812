#pragma once

#include "engine/platform/dx8/PixelPipeline.h"
#include "engine/platform/dx8/SoftwareSurface.h"
#include "engine/platform/dx8/SpanKernels.h"

#include <cstdint>

namespace zyn::impl::dx8 {

// A draw's state resolved once into the way its spans are filled: the common
// cases (one texture, point or linear, modulated or added with the vertex
// colour and the texture factor; untextured colour; opaque copies; the usual
// blends on 32-bit targets) run through the SIMD kernels a run of pixels at a
// time, everything else through the general interpreter. Both give the same
// bits. Const once made, so spans may be filled from several threads at once.
class SpanProgram {
public:
    SpanProgram(const RasterState & state, const SpanKernels & kernels);

    // False when the draw goes through the general interpreter.
    bool IsSpecialised() const { return m_Specialised; }
    // Fills pixels left .. right (inclusive) of row y.
    void Draw(const AttributePlanes & planes, int y, int left, int right) const;

private:
    enum class e_Op { Load, Modulate, Add };
    enum class e_Source { Texel, Diffuse, Factor, White, Current };
    enum class e_Write { Copy, AlphaBlend, AlphaAdd, Additive, General };

    struct Step {
        e_Op op;
        e_Source source;
        std::uint32_t mask;
    };

    // At most a load and an operation for the colour and for the alpha of every stage, held
    // in place: a frame makes a program for every draw, and none of them allocates.
    class Steps {
    public:
        void Add(const Step & step) { m_Items[m_Count++] = step; }
        void Clear() { m_Count = 0; }
        bool IsEmpty() const { return m_Count == 0; }
        std::size_t GetCount() const { return m_Count; }
        Step * begin() { return m_Items; }
        Step * end() { return m_Items + m_Count; }
        const Step * begin() const { return m_Items; }
        const Step * end() const { return m_Items + m_Count; }
        const Step & operator[](std::size_t i) const { return m_Items[i]; }

    private:
        Step m_Items[4 * c_StageCount] = {};
        std::size_t m_Count = 0;
    };

    bool Resolve();
    bool AddStage(int stage, e_TextureOp op, e_TextureArg arg1, e_TextureArg arg2, std::uint32_t mask, Steps & steps);
    e_Source SourceOf(int stage, e_TextureArg arg);
    void Simplify(Steps & rgb, Steps & alpha);
    void ChooseWrite();
    bool AlphaFollowsTexel() const;
    bool NarrowToCovered(const float row[c_Attributes], const float dx[c_Attributes], std::uint32_t * pixels,
                         int & left, int & right) const;
    int FirstTap(const float row[c_Attributes], const float dx[c_Attributes], int x) const;
    void SetSkipped(std::uint32_t * pixels, int from, int to) const;
    bool CoordinatesFit(const float row[c_Attributes], const float dx[c_Attributes], int left, int right) const;
    void DrawGeneral(const float row[c_Attributes], const float dx[c_Attributes], int y, int left, int right) const;
    FetchKernel FetchFor(const float row[c_Attributes], const float dx[c_Attributes]) const;
    void DrawRun(const float row[c_Attributes], const float dx[c_Attributes], FetchKernel fetch, int x, int count,
                 std::uint32_t * target) const;
    void WriteGeneral(const std::uint32_t * source, std::uint32_t * target, int count) const;

    const RasterState & m_State;
    const SpanKernels & m_Kernels;
    PixelPipeline m_Pipeline;
    bool m_Specialised = false;
    Steps m_Steps;
    bool m_Textured = false;
    SpanTexture m_Texture;
    // The first step loads the texel into every channel and no later one reads
    // it.
    bool m_FetchIntoCurrent = false;
    bool m_UsesDiffuse = true;
    std::uint32_t m_Factor = 0;
    e_Write m_Write = e_Write::General;
    std::uint32_t m_OrMask = 0;
    // Set where pixels whose taps are all transparent leave the target as it is (but for
    // m_OrMask): the texture's covered columns, by which such runs are left out.
    const SoftwareSurface::CoveredColumns * m_pCoveredRows = nullptr;
};

} // namespace zyn::impl::dx8
