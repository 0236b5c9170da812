#pragma once

#include "engine/platform/dx8/RasterState.h"
#include "engine/platform/dx8/SpanProgram.h"

#include <cstdint>
#include <vector>

namespace zyn::impl::dx8 {

class RasterWorkers;
struct SpanKernels;

// One draw: its state and its triangles, three vertices each.
struct RasterDraw {
    RasterState state;
    std::vector<RasterVertex> vertices;
};

// Fills draws' triangles in order: pixels whose centres lie inside (top-left rule on the
// edges), with the stage cascade or the pixel program, then the frame-buffer blend. Rows of
// spans come from each triangle's edges, stepped exactly in integers; two triangles that
// make a screen-aligned rectangle are filled as one. Every primitive is set up as its draw
// is added, so that only the set-up, not the vertices, waits for the fill. Large work is
// split into bands of rows over the workers: each primitive is listed in the bands it
// touches, and each band fills its list in draw order; every pixel is shaded and blended
// alike whichever thread fills it, so the picture does not depend on the thread count. The
// storage is kept from one fill to the next, so that a steady stream of frames allocates
// nothing.
class Rasterizer {
public:
    Rasterizer();
    ~Rasterizer();
    Rasterizer(const Rasterizer &) = delete;
    Rasterizer & operator=(const Rasterizer &) = delete;

    // Adds the triangles of a draw, three vertices each. The state is read again when the
    // draws are filled and must stay where it is until then; every draw added before a
    // fill must have the same target.
    void Add(const RasterState & state, const RasterVertex * vertices, std::size_t count);
    // Fills the draws added since the last fill.
    void Fill(const SpanKernels & kernels, RasterWorkers & workers);

private:
    struct Primitive;
    struct TriangleEdges;

    void Bin(int bands);
    void FillBand(int band, int bands) const;

    std::vector<const RasterState *> m_States;
    std::vector<SpanProgram> m_Programs;
    std::vector<Primitive> m_Primitives;
    std::vector<TriangleEdges> m_Edges;
    std::int64_t m_Pixels = 0;
    int m_Top = 0;
    int m_Bottom = 0;
    // The primitives of band b are m_Binned[m_BandStarts[b] .. m_BandStarts[b + 1]).
    std::vector<std::uint32_t> m_BandStarts;
    std::vector<std::uint32_t> m_BandEnds;
    std::vector<std::uint32_t> m_Binned;
};

// One fill with a rasterizer of its own.
void RasterizeDraws(const std::vector<const RasterDraw *> & draws, const SpanKernels & kernels,
                    RasterWorkers & workers);

} // namespace zyn::impl::dx8
