/*
 * Picks the span kernel table for this processor: the AVX2 set where the CPU reports AVX2,
 * otherwise the SSE2 set.
 */
#include "engine/platform/dx8/SpanKernels.h"

namespace zyn::impl::dx8 {

namespace sse2 {
const SpanKernels & Kernels();
}
namespace avx2 {
const SpanKernels & Kernels();
}

const SpanKernels & GetSse2SpanKernels()
{
    return sse2::Kernels();
}

const SpanKernels * GetAvx2SpanKernels()
{
    return __builtin_cpu_supports("avx2") ? &avx2::Kernels() : nullptr;
}

const SpanKernels & GetSpanKernels()
{
    // Chosen once, on the first call; every later call returns the same table.
    static const SpanKernels & chosen = GetAvx2SpanKernels() ? *GetAvx2SpanKernels() : GetSse2SpanKernels();
    return chosen;
}

} // namespace zyn::impl::dx8
