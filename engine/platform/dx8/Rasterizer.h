#pragma once

#include "engine/platform/dx8/RasterState.h"

#include <vector>

namespace zyn::impl::dx8 {

class RasterWorkers;
struct SpanKernels;

// One draw: its state and its triangles, three vertices each.
struct RasterDraw {
    RasterState state;
    std::vector<RasterVertex> vertices;
};

// Fills the draws' triangles in order: pixels whose centres lie inside (top-left rule on
// the edges), with the stage cascade or the pixel program, then the frame-buffer blend.
// Rows of spans come from each triangle's edges, stepped exactly in integers; two
// triangles that make a screen-aligned rectangle are filled as one. Large work is split
// into bands of rows over the workers, each band filling every draw in order; every pixel
// is shaded and blended alike whichever thread fills it, so the picture does not depend on
// the thread count. All draws must have the same target.
void RasterizeDraws(const std::vector<const RasterDraw *> & draws, const SpanKernels & kernels,
                    RasterWorkers & workers);

} // namespace zyn::impl::dx8
