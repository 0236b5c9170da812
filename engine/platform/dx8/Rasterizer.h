#pragma once

#include "engine/platform/dx8/RasterState.h"

#include <vector>

namespace zyn::impl::dx8 {

class RasterWorkers;
struct SpanKernels;

// Fills a list of triangles (three vertices each) in order: pixels whose
// centres lie inside (top-left rule on the edges), with the stage cascade or
// the pixel program, then the frame-buffer blend. Rows of spans come from each
// triangle's edges, stepped exactly in integers; two triangles that make a
// screen-aligned rectangle are filled as one. Large draws are split into bands
// of rows over the workers; every pixel is shaded and blended alike whichever
// thread fills it, so the picture does not depend on the thread count.
void RasterizeTriangles(const RasterState & state, const std::vector<RasterVertex> & vertices,
                        const SpanKernels & kernels, RasterWorkers & workers);

} // namespace zyn::impl::dx8
