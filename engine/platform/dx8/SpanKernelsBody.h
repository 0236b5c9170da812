// The span kernels' bodies, compiled once per instruction set:
// SpanKernelsSse2.cpp and SpanKernelsAvx2.cpp include this with
// VELMO_SPAN_FLAVOUR naming their namespace.
#include "engine/platform/dx8/SpanKernels.h"

#include <immintrin.h>

namespace zyn::impl::dx8::VELMO_SPAN_FLAVOUR {
namespace {

// Up to seven words, in pieces of four, two and one: a call to memcpy costs
// more than such a copy, and runs of a pixel or two are common (small sprites,
// the edges of triangles).
inline void CopyFew(std::uint32_t * to, const std::uint32_t * from, int count)
{
    if (count & 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_loadu_si128(reinterpret_cast<const __m128i *>(from)));
        to += 4;
        from += 4;
    }
    if (count & 2) {
        _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_loadl_epi64(reinterpret_cast<const __m128i *>(from)));
        to += 2;
        from += 2;
    }
    if (count & 1) {
        *to = *from;
    }
}

// Floors of four floats that fit into an int.
inline __m128i FloorToInt(__m128 f)
{
    const __m128i truncated = _mm_cvttps_epi32(f);
    // Truncation went up for negative fractions: the comparison's all-ones is
    // minus one.
    return _mm_add_epi32(truncated, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), f)));
}

inline __m128i Select(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

void WrapLanes(__m128i & lanes, int size)
{
    alignas(16) int values[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(values), lanes);
    for (int & value : values) {
        value %= size;
        value += value < 0 ? size : 0;
    }
    lanes = _mm_load_si128(reinterpret_cast<const __m128i *>(values));
}

inline __m128i Address(__m128i i, const SpanAxis & axis)
{
    switch (axis.address) {
    case e_SpanAddress::Clamp: {
        const __m128i last = _mm_set1_epi32(axis.size - 1);
        const __m128i positive = _mm_andnot_si128(_mm_srai_epi32(i, 31), i);
        return Select(_mm_cmpgt_epi32(positive, last), last, positive);
    }
    case e_SpanAddress::WrapMask:
        return _mm_and_si128(i, _mm_set1_epi32(axis.size - 1));
    default:
        WrapLanes(i, axis.size);
        return i;
    }
}

// The pixels x .. x + 3 of a row as floats.
inline __m128 Columns(int x)
{
    return _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x), _mm_setr_epi32(0, 1, 2, 3)));
}

void FetchPoint(const SpanTexture & texture, const SpanCoords & coords, int x, int count, std::uint32_t * out)
{
    const __m128 width = _mm_set1_ps(static_cast<float>(texture.u.size));
    const __m128 height = _mm_set1_ps(static_cast<float>(texture.v.size));
    const __m128 rowU = _mm_set1_ps(coords.rowU);
    const __m128 rowV = _mm_set1_ps(coords.rowV);
    const __m128 dxU = _mm_set1_ps(coords.dxU);
    const __m128 dxV = _mm_set1_ps(coords.dxV);
    alignas(16) int columns[4];
    alignas(16) int rows[4];
    for (int i = 0; i < count; i += 4) {
        const __m128 fx = Columns(x + i);
        const __m128 u = _mm_add_ps(rowU, _mm_mul_ps(dxU, fx));
        const __m128 v = _mm_add_ps(rowV, _mm_mul_ps(dxV, fx));
        _mm_store_si128(reinterpret_cast<__m128i *>(columns), Address(FloorToInt(_mm_mul_ps(u, width)), texture.u));
        _mm_store_si128(reinterpret_cast<__m128i *>(rows), Address(FloorToInt(_mm_mul_ps(v, height)), texture.v));
        for (int k = 0; k < 4; ++k) {
            out[i + k] = texture.texels[static_cast<std::ptrdiff_t>(rows[k]) * texture.u.size + columns[k]];
        }
    }
}

// The texels at columns x0 and x1 of a row, in the low two words.
inline __m128i TexelPair(const std::uint32_t * row, int x0, int x1)
{
    if (x1 == x0 + 1) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + x0));
    }
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(row[x0])),
                              _mm_cvtsi32_si128(static_cast<int>(row[x1])));
}

// Where and how four neighbouring texels of four pixels mix: columns, rows, the
// horizontal weights as 16-bit pairs (256 - wx, wx) and the vertical ones as floats.
struct LinearTaps {
    alignas(16) int x0[4];
    alignas(16) int x1[4];
    alignas(16) int y0[4];
    alignas(16) int y1[4];
    alignas(16) int weightsX[4];
    alignas(16) float weightTop[4];
    alignas(16) float weightBottom[4];
#if defined(__AVX2__)
    // Where the top-left and bottom-left texels lie, and whether every right neighbour
    // follows its left one in memory.
    alignas(16) int top[4];
    alignas(16) int bottom[4];
    bool adjacent;
#endif
};

struct LinearSetUp {
    LinearSetUp(const SpanTexture & texture, const SpanCoords & coords, int x)
        : width(_mm_set1_ps(static_cast<float>(texture.u.size))),
          height(_mm_set1_ps(static_cast<float>(texture.v.size))), rowU(_mm_set1_ps(coords.rowU)),
          rowV(_mm_set1_ps(coords.rowV)), dxU(_mm_set1_ps(coords.dxU)), dxV(_mm_set1_ps(coords.dxV)),
          sameRows(coords.dxV == 0.0f), firstColumn(x)
    {
    }

    // The interpreter's arithmetic, four pixels at a time: u * width - 0.5, its floor and
    // the fraction in 256ths, likewise for v.
    void Taps(const SpanTexture & texture, int x, LinearTaps & taps) const
    {
        const __m128 fx = Columns(x);
        __m128i floorU;
        const __m128i wx = Weights(_mm_add_ps(rowU, _mm_mul_ps(dxU, fx)), width, floorU);
        _mm_store_si128(reinterpret_cast<__m128i *>(taps.weightsX),
                        _mm_or_si128(_mm_slli_epi32(wx, 16), _mm_sub_epi32(_mm_set1_epi32(256), wx)));
        _mm_store_si128(reinterpret_cast<__m128i *>(taps.x0), Address(floorU, texture.u));
        _mm_store_si128(reinterpret_cast<__m128i *>(taps.x1), Address(_mm_add_epi32(floorU, One()), texture.u));
        // Rows along which v does not change keep the first group's rows and weights.
        if (sameRows && x != firstColumn) {
            return;
        }
        __m128i floorV;
        const __m128 wy = _mm_cvtepi32_ps(Weights(_mm_add_ps(rowV, _mm_mul_ps(dxV, fx)), height, floorV));
        _mm_store_ps(taps.weightTop, _mm_sub_ps(_mm_set1_ps(256.0f), wy));
        _mm_store_ps(taps.weightBottom, wy);
        _mm_store_si128(reinterpret_cast<__m128i *>(taps.y0), Address(floorV, texture.v));
        _mm_store_si128(reinterpret_cast<__m128i *>(taps.y1), Address(_mm_add_epi32(floorV, One()), texture.v));
    }

#if defined(__AVX2__)
    void Indices(const SpanTexture & texture, LinearTaps & taps) const
    {
        const __m128i width = _mm_set1_epi32(texture.u.size);
        const __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i *>(taps.x0));
        const __m128i x1 = _mm_load_si128(reinterpret_cast<const __m128i *>(taps.x1));
        const auto rowStart = [&](const int * y) {
            return _mm_add_epi32(_mm_mullo_epi32(_mm_load_si128(reinterpret_cast<const __m128i *>(y)), width), x0);
        };
        _mm_store_si128(reinterpret_cast<__m128i *>(taps.top), rowStart(taps.y0));
        _mm_store_si128(reinterpret_cast<__m128i *>(taps.bottom), rowStart(taps.y1));
        taps.adjacent = _mm_movemask_epi8(_mm_cmpeq_epi32(x1, _mm_add_epi32(x0, One()))) == 0xFFFF;
    }
#endif

    static __m128i One() { return _mm_set1_epi32(1); }

    static __m128i Weights(__m128 coordinate, __m128 size, __m128i & floor)
    {
        const __m128 texel = _mm_sub_ps(_mm_mul_ps(coordinate, size), _mm_set1_ps(0.5f));
        floor = FloorToInt(texel);
        return _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(texel, _mm_cvtepi32_ps(floor)), _mm_set1_ps(256.0f)));
    }

    __m128 width;
    __m128 height;
    __m128 rowU;
    __m128 rowV;
    __m128 dxU;
    __m128 dxV;
    // v + 0 * x is v for every x.
    bool sameRows;
    int firstColumn;
};

// The horizontal pairs mix with integer multiply-adds, the rows in floats, which hold
// every intermediate sum exactly (all stay below 2^24); one rounding at the end, as in
// the interpreter.
#if defined(__AVX2__)
// Pixels k and k + 1 of a group at once: their channels as 32-bit lanes, pixel k in the
// low half.
inline __m256i BilinearPair(const SpanTexture & texture, const LinearTaps & taps, int k, const __m256i & weightsX,
                            const __m256 & weightTop, const __m256 & weightBottom)
{
    const auto pairs = [&](const int * start, const int * y) {
        if (taps.adjacent) {
            const __m128d first = _mm_castsi128_pd(
                _mm_loadl_epi64(reinterpret_cast<const __m128i *>(texture.texels + start[k])));
            return _mm_castpd_si128(
                _mm_loadh_pd(first, reinterpret_cast<const double *>(texture.texels + start[k + 1])));
        }
        const std::uint32_t * first = texture.texels + static_cast<std::ptrdiff_t>(y[k]) * texture.u.size;
        const std::uint32_t * second = texture.texels + static_cast<std::ptrdiff_t>(y[k + 1]) * texture.u.size;
        return _mm_unpacklo_epi64(TexelPair(first, taps.x0[k], taps.x1[k]),
                                  TexelPair(second, taps.x0[k + 1], taps.x1[k + 1]));
    };
    const __m128i interleave = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const auto mix = [&](const int * start, const int * y) {
        return _mm256_madd_epi16(_mm256_cvtepu8_epi16(_mm_shuffle_epi8(pairs(start, y), interleave)), weightsX);
    };
    const __m256 sum = _mm256_add_ps(
        _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(mix(taps.top, taps.y0)), weightTop),
                      _mm256_mul_ps(_mm256_cvtepi32_ps(mix(taps.bottom, taps.y1)), weightBottom)),
        _mm256_set1_ps(32768.0f));
    return _mm256_srli_epi32(_mm256_cvttps_epi32(sum), 16);
}

inline void BilinearGroup(const SpanTexture & texture, const LinearTaps & taps, std::uint32_t * out)
{
    // Lanes 0-3 take the value of the pair's first pixel, lanes 4-7 the second's.
    const auto spread = [](const void * values, int first) {
        const __m256i all = _mm256_castsi128_si256(_mm_load_si128(static_cast<const __m128i *>(values)));
        return _mm256_permutevar8x32_epi32(all, _mm256_setr_epi32(first, first, first, first, first + 1,
                                                                  first + 1, first + 1, first + 1));
    };
    const __m256i low = BilinearPair(texture, taps, 0, spread(taps.weightsX, 0),
                                     _mm256_castsi256_ps(spread(taps.weightTop, 0)),
                                     _mm256_castsi256_ps(spread(taps.weightBottom, 0)));
    const __m256i high = BilinearPair(texture, taps, 2, spread(taps.weightsX, 2),
                                      _mm256_castsi256_ps(spread(taps.weightTop, 2)),
                                      _mm256_castsi256_ps(spread(taps.weightBottom, 2)));
    // Bytes of pixels 0, 2 in the low half, 1, 3 in the high one: put them in order.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(low, high), _mm256_setzero_si256());
    const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm256_castsi256_si128(ordered));
}
#else
inline void BilinearGroup(const SpanTexture & texture, const LinearTaps & taps, std::uint32_t * out)
{
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
        const __m128i weightsX = _mm_set1_epi32(taps.weightsX[k]);
        const auto row = [&](int y) {
            const __m128i pair =
                TexelPair(texture.texels + static_cast<std::ptrdiff_t>(y) * texture.u.size, taps.x0[k], taps.x1[k]);
            const __m128i interleaved = _mm_unpacklo_epi8(pair, _mm_srli_si128(pair, 4));
            return _mm_madd_epi16(_mm_unpacklo_epi8(interleaved, zero), weightsX);
        };
        const __m128 sum = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(row(taps.y0[k])), _mm_set1_ps(taps.weightTop[k])),
                       _mm_mul_ps(_mm_cvtepi32_ps(row(taps.y1[k])), _mm_set1_ps(taps.weightBottom[k]))),
            _mm_set1_ps(32768.0f));
        const __m128i channels = _mm_srli_epi32(_mm_cvttps_epi32(sum), 16);
        out[k] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(channels, zero), zero)));
    }
}
#endif

#if defined(__AVX2__)
inline __m256i FloorToInt(__m256 f)
{
    const __m256i truncated = _mm256_cvttps_epi32(f);
    return _mm256_add_epi32(truncated, _mm256_castps_si256(_mm256_cmp_ps(_mm256_cvtepi32_ps(truncated), f, _CMP_GT_OS)));
}

inline __m256i Address(__m256i i, const SpanAxis & axis)
{
    switch (axis.address) {
    case e_SpanAddress::Clamp:
        return _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), _mm256_set1_epi32(axis.size - 1));
    case e_SpanAddress::WrapMask:
        return _mm256_and_si256(i, _mm256_set1_epi32(axis.size - 1));
    default: {
        __m128i halves[2] = {_mm256_castsi256_si128(i), _mm256_extracti128_si256(i, 1)};
        WrapLanes(halves[0], axis.size);
        WrapLanes(halves[1], axis.size);
        return _mm256_inserti128_si256(_mm256_castsi128_si256(halves[0]), halves[1], 1);
    }
    }
}

// Bilinear filtering eight pixels at a time: the interpreter's arithmetic for the taps and
// their weights in eight lanes, the four taps gathered, and the mix in integers, which
// give the same sums as the interpreter's floats (every one of them is exact there).
class WideBilinear {
public:
    WideBilinear(const SpanTexture & texture, const SpanCoords & coords, int x)
        : m_Texture(texture), m_Width(_mm256_set1_ps(static_cast<float>(texture.u.size))),
          m_Height(_mm256_set1_ps(static_cast<float>(texture.v.size))), m_RowU(_mm256_set1_ps(coords.rowU)),
          m_RowV(_mm256_set1_ps(coords.rowV)), m_DxU(_mm256_set1_ps(coords.dxU)), m_DxV(_mm256_set1_ps(coords.dxV)),
          m_SameRows(coords.dxV == 0.0f)
    {
        // v + 0 * x is v for every x: such rows keep the first group's rows and weights.
        if (m_SameRows) {
            Rows(Columns(x), m_Top, m_Bottom, m_WeightY);
        }
    }

    // Clamped: u is clamped to the texture, which is how sprites and backgrounds are drawn;
    // the address mode then stays out of the loop.
    template <bool Clamped>
    void Group(int x, std::uint32_t * out) const
    {
        const __m256 fx = Columns(x);
        __m256i floorU;
        const __m256i wx = Weights(_mm256_add_ps(m_RowU, _mm256_mul_ps(m_DxU, fx)), m_Width, floorU);
        const __m256i floorU1 = _mm256_add_epi32(floorU, _mm256_set1_epi32(1));
        const __m256i x0 = Clamped ? Clamp(floorU, m_LastU) : Address(floorU, m_Texture.u);
        const __m256i x1 = Clamped ? Clamp(floorU1, m_LastU) : Address(floorU1, m_Texture.u);
        __m256i top = m_Top;
        __m256i bottom = m_Bottom;
        __m256i wy = m_WeightY;
        if (!m_SameRows) {
            Rows(fx, top, bottom, wy);
        }
        const auto * texels = reinterpret_cast<const int *>(m_Texture.texels);
        const auto gather = [texels](__m256i row, __m256i column) {
            return _mm256_i32gather_epi32(texels, _mm256_add_epi32(row, column), 4);
        };
        // Lane k of the sums holds pixel k in its low half and pixel k + 4 in its high one.
        __m256i upper[4];
        __m256i lower[4];
        const __m256i pairsX = _mm256_or_si256(_mm256_slli_epi32(wx, 16), _mm256_sub_epi32(_mm256_set1_epi32(256), wx));
        __m256i weightsX[4];
        __m256i weightsY[4];
        for (int k = 0; k < 4; ++k) {
            const __m256i spread = _mm256_setr_epi32(k, k, k, k, k + 4, k + 4, k + 4, k + 4);
            weightsX[k] = _mm256_permutevar8x32_epi32(pairsX, spread);
            weightsY[k] = _mm256_permutevar8x32_epi32(wy, spread);
        }
        MixRow(gather(top, x0), gather(top, x1), weightsX, upper);
        MixRow(gather(bottom, x0), gather(bottom, x1), weightsX, lower);
        __m256i channels[4];
        for (int k = 0; k < 4; ++k) {
            // upper (256 - wy) + lower wy, rounded, over 2^16.
            const __m256i sum = _mm256_add_epi32(
                _mm256_add_epi32(_mm256_slli_epi32(upper[k], 8),
                                 _mm256_mullo_epi32(_mm256_sub_epi32(lower[k], upper[k]), weightsY[k])),
                _mm256_set1_epi32(32768));
            channels[k] = _mm256_srli_epi32(sum, 16);
        }
        const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(channels[0], channels[1]),
                                                  _mm256_packs_epi32(channels[2], channels[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), bytes);
    }

private:
    static __m256i Clamp(__m256i i, __m256i last)
    {
        return _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), last);
    }

    // The pixels x .. x + 7 of a row as floats.
    static __m256 Columns(int x)
    {
        return _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    }

    static __m256i Weights(__m256 coordinate, __m256 size, __m256i & floor)
    {
        const __m256 texel = _mm256_sub_ps(_mm256_mul_ps(coordinate, size), _mm256_set1_ps(0.5f));
        floor = FloorToInt(texel);
        return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(texel, _mm256_cvtepi32_ps(floor)), _mm256_set1_ps(256.0f)));
    }

    // Where the rows of the upper and lower taps start, and the lower one's weight.
    void Rows(__m256 fx, __m256i & top, __m256i & bottom, __m256i & weight) const
    {
        __m256i floorV;
        weight = Weights(_mm256_add_ps(m_RowV, _mm256_mul_ps(m_DxV, fx)), m_Height, floorV);
        const __m256i width = _mm256_set1_epi32(m_Texture.u.size);
        top = _mm256_mullo_epi32(Address(floorV, m_Texture.v), width);
        bottom = _mm256_mullo_epi32(Address(_mm256_add_epi32(floorV, _mm256_set1_epi32(1)), m_Texture.v), width);
    }

    // The horizontal mix of a row's left and right taps, a 32-bit lane a channel:
    // left (256 - wx) + right wx.
    static void MixRow(__m256i left, __m256i right, const __m256i (&weights)[4], __m256i (&sums)[4])
    {
        const __m256i zero = _mm256_setzero_si256();
        // Pixels 0, 1 and 4, 5, then 2, 3 and 6, 7, each channel's left and right bytes side by side.
        const __m256i first = _mm256_unpacklo_epi8(left, right);
        const __m256i second = _mm256_unpackhi_epi8(left, right);
        sums[0] = _mm256_madd_epi16(_mm256_unpacklo_epi8(first, zero), weights[0]);
        sums[1] = _mm256_madd_epi16(_mm256_unpackhi_epi8(first, zero), weights[1]);
        sums[2] = _mm256_madd_epi16(_mm256_unpacklo_epi8(second, zero), weights[2]);
        sums[3] = _mm256_madd_epi16(_mm256_unpackhi_epi8(second, zero), weights[3]);
    }

    const SpanTexture & m_Texture;
    __m256i m_LastU = _mm256_set1_epi32(m_Texture.u.size - 1);
    __m256 m_Width;
    __m256 m_Height;
    __m256 m_RowU;
    __m256 m_RowV;
    __m256 m_DxU;
    __m256 m_DxV;
    bool m_SameRows;
    __m256i m_Top = _mm256_setzero_si256();
    __m256i m_Bottom = _mm256_setzero_si256();
    __m256i m_WeightY = _mm256_setzero_si256();
};

void FetchLinear(const SpanTexture & texture, const SpanCoords & coords, int x, int count, std::uint32_t * out)
{
    const WideBilinear filter(texture, coords, x);
    if (texture.u.address != e_SpanAddress::Clamp) {
        for (int i = 0; i < count; i += 8) {
            filter.Group<false>(x + i, out + i);
        }
        return;
    }
    for (int i = 0; i < count; i += 8) {
        filter.Group<true>(x + i, out + i);
    }
}
#else
void FetchLinear(const SpanTexture & texture, const SpanCoords & coords, int x, int count, std::uint32_t * out)
{
    const LinearSetUp setUp(texture, coords, x);
    LinearTaps taps = {};
    for (int i = 0; i < count; i += 4) {
        setUp.Taps(texture, x + i, taps);
        BilinearGroup(texture, taps, out + i);
    }
}
#endif

// Bilinear sampling along a row whose v weight is 0 inside the texture (the caller makes
// sure): where the pixels of a group have u weights of 0 too, on neighbouring texels one
// to a pixel, filtering gives those texels as they are, so they are copied; the other
// groups are filtered as in FetchLinear.
void FetchLinearCentred(const SpanTexture & texture, const SpanCoords & coords, int x, int count, std::uint32_t * out)
{
    const LinearSetUp setUp(texture, coords, x);
    // The first group's taps hold the row's, which the groups after it keep.
    LinearTaps taps = {};
    setUp.Taps(texture, x, taps);
    const std::uint32_t * row = texture.texels + static_cast<std::ptrdiff_t>(taps.y0[0]) * texture.u.size;
    const __m128i steps = _mm_setr_epi32(0, 1, 2, 3);
    for (int i = 0; i < count; i += 4) {
        // The filter's own arithmetic.
        __m128i columns;
        const __m128i weights = LinearSetUp::Weights(
            _mm_add_ps(setUp.rowU, _mm_mul_ps(setUp.dxU, Columns(x + i))), setUp.width, columns);
        const int first = _mm_cvtsi128_si32(columns);
        const __m128i copied = _mm_and_si128(_mm_cmpeq_epi32(weights, _mm_setzero_si128()),
                                             _mm_cmpeq_epi32(columns, _mm_add_epi32(_mm_set1_epi32(first), steps)));
        const int n = count - i < 4 ? count - i : 4;
        const int lanes = (1 << n) - 1;
        if ((_mm_movemask_ps(_mm_castsi128_ps(copied)) & lanes) == lanes && first >= 0 &&
            first + n <= texture.u.size) {
            CopyFew(out + i, row + first, n);
            continue;
        }
        setUp.Taps(texture, x + i, taps);
#if defined(__AVX2__)
        setUp.Indices(texture, taps);
#endif
        BilinearGroup(texture, taps, out + i);
    }
}

#if defined(__AVX2__)
using Wide = __m256i;
constexpr int c_Lanes = 8;
inline Wide Load(const std::uint32_t * p)
{
    return _mm256_loadu_si256(reinterpret_cast<const Wide *>(p));
}
inline void Store(std::uint32_t * p, Wide v)
{
    _mm256_storeu_si256(reinterpret_cast<Wide *>(p), v);
}
inline Wide Broadcast(std::uint32_t v)
{
    return _mm256_set1_epi32(static_cast<int>(v));
}
inline Wide Zero()
{
    return _mm256_setzero_si256();
}
inline Wide Or(Wide a, Wide b)
{
    return _mm256_or_si256(a, b);
}
inline Wide And(Wide a, Wide b)
{
    return _mm256_and_si256(a, b);
}
inline Wide AndNot(Wide a, Wide b)
{
    return _mm256_andnot_si256(a, b);
}
inline Wide UnpackLo(Wide v)
{
    return _mm256_unpacklo_epi8(v, Zero());
}
inline Wide UnpackHi(Wide v)
{
    return _mm256_unpackhi_epi8(v, Zero());
}
inline Wide Pack(Wide lo, Wide hi)
{
    return _mm256_packus_epi16(lo, hi);
}
inline Wide Add16(Wide a, Wide b)
{
    return _mm256_add_epi16(a, b);
}
inline Wide Mul16(Wide a, Wide b)
{
    return _mm256_mullo_epi16(a, b);
}
inline Wide Sub16(Wide a, Wide b)
{
    return _mm256_sub_epi16(a, b);
}
inline Wide Shift8(Wide v)
{
    return _mm256_srli_epi16(v, 8);
}
inline Wide Set16(short v)
{
    return _mm256_set1_epi16(v);
}
inline Wide AddSaturated8(Wide a, Wide b)
{
    return _mm256_adds_epu8(a, b);
}
inline Wide AlphaOf16(Wide v)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
}
// Whether every pixel's alpha is alpha.
inline bool AllAlpha(Wide v, int alpha)
{
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(v, 24), _mm256_set1_epi32(alpha))) == -1;
}
#else
using Wide = __m128i;
constexpr int c_Lanes = 4;
inline Wide Load(const std::uint32_t * p)
{
    return _mm_loadu_si128(reinterpret_cast<const Wide *>(p));
}
inline void Store(std::uint32_t * p, Wide v)
{
    _mm_storeu_si128(reinterpret_cast<Wide *>(p), v);
}
inline Wide Broadcast(std::uint32_t v)
{
    return _mm_set1_epi32(static_cast<int>(v));
}
inline Wide Zero()
{
    return _mm_setzero_si128();
}
inline Wide Or(Wide a, Wide b)
{
    return _mm_or_si128(a, b);
}
inline Wide And(Wide a, Wide b)
{
    return _mm_and_si128(a, b);
}
inline Wide AndNot(Wide a, Wide b)
{
    return _mm_andnot_si128(a, b);
}
inline Wide UnpackLo(Wide v)
{
    return _mm_unpacklo_epi8(v, Zero());
}
inline Wide UnpackHi(Wide v)
{
    return _mm_unpackhi_epi8(v, Zero());
}
inline Wide Pack(Wide lo, Wide hi)
{
    return _mm_packus_epi16(lo, hi);
}
inline Wide Add16(Wide a, Wide b)
{
    return _mm_add_epi16(a, b);
}
inline Wide Mul16(Wide a, Wide b)
{
    return _mm_mullo_epi16(a, b);
}
inline Wide Sub16(Wide a, Wide b)
{
    return _mm_sub_epi16(a, b);
}
inline Wide Shift8(Wide v)
{
    return _mm_srli_epi16(v, 8);
}
inline Wide Set16(short v)
{
    return _mm_set1_epi16(v);
}
inline Wide AddSaturated8(Wide a, Wide b)
{
    return _mm_adds_epu8(a, b);
}
inline Wide AlphaOf16(Wide v)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
}
inline bool AllAlpha(Wide v, int alpha)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(v, 24), _mm_set1_epi32(alpha))) == 0xFFFF;
}
#endif

// a * b / 255 rounded, on 16-bit channels: every step stays below 2^16.
inline Wide Mul255(Wide a, Wide b)
{
    const Wide t = Add16(Mul16(a, b), Set16(128));
    return Shift8(Add16(t, Shift8(t)));
}

// Runs op over count pixels a SIMD group at a time; the last, partial group
// goes through a local copy so that nothing past the run is read or written.
template <class Op>
void ForGroups(int count, Op op)
{
    int i = 0;
    for (; i + c_Lanes <= count; i += c_Lanes) {
        op(i, c_Lanes);
    }
    if (i < count) {
        op(i, count - i);
    }
}

template <class Op>
void Apply(const std::uint32_t * a, const std::uint32_t * b, int bStep, std::uint32_t * out, int count, Op op)
{
    ForGroups(count, [&](int i, int n) {
        alignas(32) std::uint32_t la[c_Lanes] = {};
        alignas(32) std::uint32_t lb[c_Lanes] = {};
        const bool whole = n == c_Lanes;
        if (!whole) {
            CopyFew(la, a + i, n);
            if (bStep != 0) {
                CopyFew(lb, b + i, n);
            }
        }
        const Wide va = whole ? Load(a + i) : Load(la);
        const Wide vb = bStep == 0 ? Broadcast(b[0]) : (whole ? Load(b + i) : Load(lb));
        const Wide result = op(va, vb);
        if (whole) {
            Store(out + i, result);
            return;
        }
        Store(la, result);
        CopyFew(out + i, la, n);
    });
}

inline Wide Masked(Wide result, Wide old, Wide mask)
{
    return Or(And(mask, result), AndNot(mask, old));
}

void Modulate(std::uint32_t * cur, const std::uint32_t * source, int sourceStep, std::uint32_t mask, int count)
{
    const Wide m = Broadcast(mask);
    Apply(cur, source, sourceStep, cur, count, [m](Wide c, Wide s) {
        const Wide product = Pack(Mul255(UnpackLo(c), UnpackLo(s)), Mul255(UnpackHi(c), UnpackHi(s)));
        return Masked(product, c, m);
    });
}

void SaturatingAdd(std::uint32_t * cur, const std::uint32_t * source, int sourceStep, std::uint32_t mask, int count)
{
    const Wide m = Broadcast(mask);
    Apply(cur, source, sourceStep, cur, count, [m](Wide c, Wide s) { return Masked(AddSaturated8(c, s), c, m); });
}

void AlphaBlend(const std::uint32_t * source, std::uint32_t * target, int count, std::uint32_t orMask)
{
    const Wide set = Broadcast(orMask);
    const Wide full = Set16(255);
    Apply(target, source, 1, target, count, [set, full](Wide d, Wide s) {
        // The blend's own result where the sources are all opaque or all transparent: the
        // inside of a sprite and the space round it.
        if (AllAlpha(s, 255)) {
            return Or(s, set);
        }
        if (AllAlpha(s, 0)) {
            return Or(d, set);
        }
        const auto half = [full](Wide dh, Wide sh) {
            const Wide alpha = AlphaOf16(sh);
            return Add16(Mul255(sh, alpha), Mul255(dh, Sub16(full, alpha)));
        };
        return Or(Pack(half(UnpackLo(d), UnpackLo(s)), half(UnpackHi(d), UnpackHi(s))), set);
    });
}

void AlphaAdd(const std::uint32_t * source, std::uint32_t * target, int count, std::uint32_t orMask)
{
    const Wide set = Broadcast(orMask);
    Apply(target, source, 1, target, count, [set](Wide d, Wide s) {
        const Wide weighted =
            Pack(Mul255(UnpackLo(s), AlphaOf16(UnpackLo(s))), Mul255(UnpackHi(s), AlphaOf16(UnpackHi(s))));
        return Or(AddSaturated8(weighted, d), set);
    });
}

void Additive(const std::uint32_t * source, std::uint32_t * target, int count, std::uint32_t orMask)
{
    const Wide set = Broadcast(orMask);
    Apply(target, source, 1, target, count, [set](Wide d, Wide s) { return Or(AddSaturated8(s, d), set); });
}

void Copy(const std::uint32_t * source, std::uint32_t * target, int count, std::uint32_t orMask)
{
    const Wide set = Broadcast(orMask);
    Apply(target, source, 1, target, count, [set](Wide, Wide s) { return Or(s, set); });
}

} // namespace

const SpanKernels & Kernels()
{
    static const SpanKernels kernels = [] {
        SpanKernels k;
        k.name = VELMO_SPAN_NAME;
        k.fetchPoint = FetchPoint;
        k.fetchLinear = FetchLinear;
        k.fetchLinearCentred = FetchLinearCentred;
        k.modulate = Modulate;
        k.saturatingAdd = SaturatingAdd;
        k.alphaBlend = AlphaBlend;
        k.alphaAdd = AlphaAdd;
        k.additive = Additive;
        k.copy = Copy;
        return k;
    }();
    return kernels;
}

} // namespace zyn::impl::dx8::VELMO_SPAN_FLAVOUR
