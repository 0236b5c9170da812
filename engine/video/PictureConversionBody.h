// The RGB row kernel's body, compiled once per instruction set: PictureConversionSse2.cpp
// and PictureConversionAvx2.cpp include this with VELMO_PICTURE_FLAVOUR naming their
// namespace.
#include "engine/video/PictureConversion.h"

#include <immintrin.h>

#include <cstring>

namespace zyn::impl::VELMO_PICTURE_FLAVOUR {
namespace {

// The fixed-point sums in 16-bit lanes: with samples taken about their centres (16 for
// luma, 128 for chroma) they fit, and every scale is even, so a channel is
// (sum of scale / 2 * centred sample + floor(offsets / 2)) >> 14 with exactly the bits of
// the scalar form's (sum of scale * sample + offsets) >> 15.
constexpr int c_LumaCentre = 16;
constexpr int c_ChromaCentre = 128;

// Exact, since every scale is even, as the assertion below requires.
constexpr int Half(const ColourTerm & term)
{
    return term.scale / 2;
}

constexpr int FloorHalf(int value)
{
    // Rounds towards minus infinity, so FloorHalf(-5) is -3. Then floor(floor(S / 2) / 2^14)
    // equals floor(S / 2^15), and the 14-bit shift gives the scalar bits.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

constexpr int LumaConstant()
{
    // Centring moves scale * centre into the constant: scale * (s - 16) + scale * 16 + offset is
    // scale * s + offset. With the shown terms, this is 7.
    return c_LumaTerm.offset + c_LumaTerm.scale * c_LumaCentre;
}

constexpr int ChromaConstant(const ColourTerm & term)
{
    // Each of the shown chroma terms gives 0 here, so every channel constant comes to FloorHalf(7)
    // = 3.
    return term.offset + term.scale * c_ChromaCentre;
}

static_assert(c_LumaTerm.scale % 2 == 0 && c_CrToRed.scale % 2 == 0 && c_CrToGreen.scale % 2 == 0 &&
                  c_CbToGreen.scale % 2 == 0 && c_CbToBlue.scale % 2 == 0,
              "the halved sums need even scales");

constexpr int c_RedConstant = FloorHalf(LumaConstant() + ChromaConstant(c_CrToRed));
constexpr int c_GreenConstant =
    FloorHalf(LumaConstant() + ChromaConstant(c_CrToGreen) + ChromaConstant(c_CbToGreen));
constexpr int c_BlueConstant = FloorHalf(LumaConstant() + ChromaConstant(c_CbToBlue));
// Blue's Cb scale does not fit a 16-bit weight: it is taken as luma's on (Y + Cb) plus the
// rest on Cb.
constexpr int c_BlueRest = Half(c_CbToBlue) - Half(c_LumaTerm);
// Green's constant rides as a weight on a lane of ones, so it too must fit 16 bits.
static_assert(Half(c_LumaTerm) < 32768 && Half(c_CrToRed) < 32768 && c_BlueRest < 32768 &&
                  Half(c_CrToGreen) >= -32768 && Half(c_CbToGreen) >= -32768 && c_GreenConstant < 32768 &&
                  c_GreenConstant >= -32768,
              "16-bit weights");

// Two 16-bit weights for the pairs (a, b) that _madd_epi16 multiplies.
constexpr int PairWeights(int a, int b)
{
    // The low half weighs the first of each interleaved pair and the high half the second.
    // _madd_epi16 adds both 32-bit products, so (Y0, V0) gives Y0 * a + V0 * b.
    return static_cast<int>(static_cast<std::uint16_t>(a) | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(b)) << 16));
}

#if defined(__AVX2__)
using Wide = __m256i;
constexpr int c_Group = 16;

inline Wide Set16(int value) { return _mm256_set1_epi16(static_cast<short>(value)); }
inline Wide Set32(int value) { return _mm256_set1_epi32(value); }
inline Wide Add16(Wide a, Wide b) { return _mm256_add_epi16(a, b); }
inline Wide Sub16(Wide a, Wide b) { return _mm256_sub_epi16(a, b); }
inline Wide Add32(Wide a, Wide b) { return _mm256_add_epi32(a, b); }
inline Wide Madd(Wide a, Wide b) { return _mm256_madd_epi16(a, b); }
// A shift by 14, the scalar shift less the halving.
inline Wide ShiftDown(Wide a) { return _mm256_srai_epi32(a, c_ColourShift - 1); }
inline Wide UnpackLo16(Wide a, Wide b) { return _mm256_unpacklo_epi16(a, b); }
inline Wide UnpackHi16(Wide a, Wide b) { return _mm256_unpackhi_epi16(a, b); }
inline Wide UnpackLo8(Wide a, Wide b) { return _mm256_unpacklo_epi8(a, b); }
inline Wide UnpackHi8(Wide a, Wide b) { return _mm256_unpackhi_epi8(a, b); }
// Signed saturation to 16 bits; the shifted sums already fit.
inline Wide Pack32(Wide a, Wide b) { return _mm256_packs_epi32(a, b); }
// Unsigned saturation clamps to 0..255, as ClampByte does.
inline Wide Pack16(Wide a, Wide b) { return _mm256_packus_epi16(a, b); }

inline Wide LoadSamples(const std::uint8_t * p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
}

inline Wide LoadHalfSamples(const std::uint8_t * p)
{
    const __m128i half = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
    // Eight chroma bytes are doubled to c0 c0 c1 c1 ..., one for each of 16 pixels.
    return _mm256_cvtepu8_epi16(_mm_unpacklo_epi8(half, half));
}

// Pixels 0-3 and 8-11 in first, 4-7 and 12-15 in second: the lanes of AVX2's unpacking.
inline void StorePixels(std::uint8_t * out, Wide first, Wide second)
{
    // 0x20 joins the low halves, pixels 0-3 and 4-7, and 0x31 the high halves, pixels 8-11 and
    // 12-15.
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 32), _mm256_permute2x128_si256(first, second, 0x31));
}
#else
using Wide = __m128i;
constexpr int c_Group = 8;

inline Wide Set16(int value) { return _mm_set1_epi16(static_cast<short>(value)); }
inline Wide Set32(int value) { return _mm_set1_epi32(value); }
inline Wide Add16(Wide a, Wide b) { return _mm_add_epi16(a, b); }
inline Wide Sub16(Wide a, Wide b) { return _mm_sub_epi16(a, b); }
inline Wide Add32(Wide a, Wide b) { return _mm_add_epi32(a, b); }
inline Wide Madd(Wide a, Wide b) { return _mm_madd_epi16(a, b); }
inline Wide ShiftDown(Wide a) { return _mm_srai_epi32(a, c_ColourShift - 1); }
inline Wide UnpackLo16(Wide a, Wide b) { return _mm_unpacklo_epi16(a, b); }
inline Wide UnpackHi16(Wide a, Wide b) { return _mm_unpackhi_epi16(a, b); }
inline Wide UnpackLo8(Wide a, Wide b) { return _mm_unpacklo_epi8(a, b); }
inline Wide UnpackHi8(Wide a, Wide b) { return _mm_unpackhi_epi8(a, b); }
inline Wide Pack32(Wide a, Wide b) { return _mm_packs_epi32(a, b); }
inline Wide Pack16(Wide a, Wide b) { return _mm_packus_epi16(a, b); }

inline Wide LoadSamples(const std::uint8_t * p)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), _mm_setzero_si128());
}

inline Wide LoadHalfSamples(const std::uint8_t * p)
{
    // A memcpy reads four possibly unaligned chroma bytes without breaking aliasing rules; they
    // are doubled to eight.
    int four;
    std::memcpy(&four, p, sizeof(four));
    const __m128i half = _mm_cvtsi32_si128(four);
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(half, half), _mm_setzero_si128());
}

inline void StorePixels(std::uint8_t * out, Wide first, Wide second)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), first);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 16), second);
}
#endif

template <int ChromaShiftX>
inline Wide LoadChroma(const std::uint8_t * p)
{
    // The shift is a template argument, so the choice is made at compile time.
    return ChromaShiftX ? LoadHalfSamples(p) : LoadSamples(p);
}

// One channel from the sums of the lower and upper pixels of a group, as 16-bit lanes.
inline Wide Channel(Wide lower, Wide upper)
{
    return Pack32(ShiftDown(lower), ShiftDown(upper));
}

template <int ChromaShiftX>
void ConvertGroup(const std::uint8_t * y, const std::uint8_t * cb, const std::uint8_t * cr, std::uint8_t * out)
{
    const Wide luma = Sub16(LoadSamples(y), Set16(c_LumaCentre));
    const Wide u = Sub16(LoadChroma<ChromaShiftX>(cb), Set16(c_ChromaCentre));
    const Wide v = Sub16(LoadChroma<ChromaShiftX>(cr), Set16(c_ChromaCentre));
    const Wide lumaU = Add16(luma, u);
    // Interleaved with u, this lets green's constant enter through the same multiply-add as its Cb
    // term.
    const Wide one = Set16(1);

    // The low unpack holds (Y, Cr) pairs of pixels 0-3 and the high one pixels 4-7, in each
    // 128-bit lane.
    const Wide lumaVLo = UnpackLo16(luma, v);
    const Wide lumaVHi = UnpackHi16(luma, v);
    const Wide redWeights = Set32(PairWeights(Half(c_LumaTerm), Half(c_CrToRed)));
    const Wide redConstant = Set32(c_RedConstant);
    // Each 32-bit lane is 19071 * Y + Half(c_CrToRed) * Cr + 3, shifted down by 14.
    const Wide red = Channel(Add32(Madd(lumaVLo, redWeights), redConstant),
                             Add32(Madd(lumaVHi, redWeights), redConstant));

    const Wide greenLumaWeights = Set32(PairWeights(Half(c_LumaTerm), Half(c_CrToGreen)));
    const Wide greenChromaWeights = Set32(PairWeights(Half(c_CbToGreen), c_GreenConstant));
    // Luma and Cr in one multiply-add, Cb and the constant in the other, summed before the shift.
    const Wide green = Channel(Add32(Madd(lumaVLo, greenLumaWeights), Madd(UnpackLo16(u, one), greenChromaWeights)),
                               Add32(Madd(lumaVHi, greenLumaWeights), Madd(UnpackHi16(u, one), greenChromaWeights)));

    const Wide blueWeights = Set32(PairWeights(Half(c_LumaTerm), c_BlueRest));
    const Wide blueConstant = Set32(c_BlueConstant);
    const Wide blue = Channel(Add32(Madd(UnpackLo16(lumaU, u), blueWeights), blueConstant),
                              Add32(Madd(UnpackHi16(lumaU, u), blueWeights), blueConstant));

    // Saturating packs clamp to bytes; then R, G, B, A are interleaved.
    const Wide redBlue = Pack16(red, blue);
    const Wide greenAlpha = Pack16(green, Set16(255));
    // redBlue holds red in the low 8 bytes of each lane and blue in the high, greenAlpha green and
    // 255. So the byte unpacks give R G pairs and B A pairs, and the 16-bit unpacks join them into
    // R G B A pixels.
    const Wide redGreen = UnpackLo8(redBlue, greenAlpha);
    const Wide blueAlpha = UnpackHi8(redBlue, greenAlpha);
    StorePixels(out, UnpackLo16(redGreen, blueAlpha), UnpackHi16(redGreen, blueAlpha));
}

template <int ChromaShiftX>
int ConvertGroups(const std::uint8_t * y, const std::uint8_t * cb, const std::uint8_t * cr, int count,
                  std::uint8_t * out)
{
    int done = 0;
    // Only whole groups are converted; the count done is returned for the scalar tail.
    for (; done + c_Group <= count; done += c_Group) {
        // With chromaShiftX 1, chroma moves at half the luma pace: after 16 pixels, cb + 8.
        ConvertGroup<ChromaShiftX>(y + done, cb + (done >> ChromaShiftX), cr + (done >> ChromaShiftX), out + 4 * done);
    }
    return done;
}

void RgbRow(const std::uint8_t * y, const std::uint8_t * cb, const std::uint8_t * cr, int chromaShiftX, int count,
            std::uint8_t * out)
{
    // The run-time shift picks one of two compiled loops.
    const int done = chromaShiftX ? ConvertGroups<1>(y, cb, cr, count, out) : ConvertGroups<0>(y, cb, cr, count, out);
    const int chromaDone = done >> chromaShiftX;
    // With AVX2, a count of 37 leaves 32 pixels to the groups and 5 to the scalar form, whose
    // chroma starts at 16 when the shift is 1.
    ConvertRgbRowScalar(y + done, cb + chromaDone, cr + chromaDone, chromaShiftX, count - done, out + 4 * done);
}

} // namespace

const PictureKernels & Kernels()
{
    // The name comes from the including source file's macro, as does the namespace.
    static const PictureKernels s_Kernels{VELMO_PICTURE_NAME, RgbRow};
    return s_Kernels;
}

} // namespace zyn::impl::VELMO_PICTURE_FLAVOUR
