// The span kernels' bodies, compiled once per instruction set:
// SpanKernelsSse2.cpp and SpanKernelsAvx2.cpp include this with
// VELMO_SPAN_FLAVOUR naming their namespace.
#include "engine/platform/dx8/SpanKernels.h"

#include <immintrin.h>

#include <cstring>

namespace zyn::impl::dx8::VELMO_SPAN_FLAVOUR {
namespace {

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

// One bilinear texel: the horizontal pairs with integer multiply-adds, the
// vertical mix in floats, which hold every intermediate sum exactly (all stay
// below 2^24).
inline std::uint32_t Bilinear(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11, int wx,
                              __m128 wyPair)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsX = _mm_set1_epi32(wx << 16 | (256 - wx));
    const __m128i top = _mm_madd_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c00)),
                                                                           _mm_cvtsi32_si128(static_cast<int>(c10))),
                                                         zero),
                                       weightsX);
    const __m128i bottom = _mm_madd_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c01)),
                                                                              _mm_cvtsi32_si128(static_cast<int>(c11))),
                                                            zero),
                                          weightsX);
    const __m128 topWeight = _mm_shuffle_ps(wyPair, wyPair, 0x00);
    const __m128 bottomWeight = _mm_shuffle_ps(wyPair, wyPair, 0x55);
    const __m128 sum = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(top), topWeight), _mm_mul_ps(_mm_cvtepi32_ps(bottom), bottomWeight)),
        _mm_set1_ps(32768.0f));
    const __m128i channels = _mm_srli_epi32(_mm_cvttps_epi32(sum), 16);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(channels, zero), zero)));
}

void FetchLinear(const SpanTexture & texture, const SpanCoords & coords, int x, int count, std::uint32_t * out)
{
    const __m128 width = _mm_set1_ps(static_cast<float>(texture.u.size));
    const __m128 height = _mm_set1_ps(static_cast<float>(texture.v.size));
    const __m128 rowU = _mm_set1_ps(coords.rowU);
    const __m128 rowV = _mm_set1_ps(coords.rowV);
    const __m128 dxU = _mm_set1_ps(coords.dxU);
    const __m128 dxV = _mm_set1_ps(coords.dxV);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 steps = _mm_set1_ps(256.0f);
    const __m128i one = _mm_set1_epi32(1);
    alignas(16) int x0[4];
    alignas(16) int x1[4];
    alignas(16) int y0[4];
    alignas(16) int y1[4];
    alignas(16) int wx[4];
    alignas(16) float wy[4];
    for (int i = 0; i < count; i += 4) {
        const __m128 fx = Columns(x + i);
        const __m128 u = _mm_sub_ps(_mm_mul_ps(_mm_add_ps(rowU, _mm_mul_ps(dxU, fx)), width), half);
        const __m128 v = _mm_sub_ps(_mm_mul_ps(_mm_add_ps(rowV, _mm_mul_ps(dxV, fx)), height), half);
        const __m128i floorU = FloorToInt(u);
        const __m128i floorV = FloorToInt(v);
        _mm_store_si128(reinterpret_cast<__m128i *>(wx),
                        _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(u, _mm_cvtepi32_ps(floorU)), steps)));
        _mm_store_ps(wy, _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(v, _mm_cvtepi32_ps(floorV)), steps))));
        _mm_store_si128(reinterpret_cast<__m128i *>(x0), Address(floorU, texture.u));
        _mm_store_si128(reinterpret_cast<__m128i *>(x1), Address(_mm_add_epi32(floorU, one), texture.u));
        _mm_store_si128(reinterpret_cast<__m128i *>(y0), Address(floorV, texture.v));
        _mm_store_si128(reinterpret_cast<__m128i *>(y1), Address(_mm_add_epi32(floorV, one), texture.v));
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t * top = texture.texels + static_cast<std::ptrdiff_t>(y0[k]) * texture.u.size;
            const std::uint32_t * bottom = texture.texels + static_cast<std::ptrdiff_t>(y1[k]) * texture.u.size;
            const __m128 wyPair = _mm_setr_ps(256.0f - wy[k], wy[k], 0.0f, 0.0f);
            out[i + k] = Bilinear(top[x0[k]], top[x1[k]], bottom[x0[k]], bottom[x1[k]], wx[k], wyPair);
        }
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
            std::memcpy(la, a + i, sizeof(std::uint32_t) * static_cast<std::size_t>(n));
            if (bStep != 0) {
                std::memcpy(lb, b + i, sizeof(std::uint32_t) * static_cast<std::size_t>(n));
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
        std::memcpy(out + i, la, sizeof(std::uint32_t) * static_cast<std::size_t>(n));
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
