/*
 * Compiles a draw's raster state into a short list of load, modulate and add steps over packed
 * 0xAARRGGBB words, plus one way of writing them, so that rows can be shaded a run of pixels at a
 * time through the kernel table. The constructor resolves the stages through SourceOf, AddStage
 * and Simplify, then ChooseWrite picks the write. For clamped linear textures under an alpha blend
 * whose alpha follows the texel, it also keeps the texture's covered rows. Draw evaluates the
 * attribute planes for the row and falls back to the per-pixel pipeline when the state is not
 * specialised or the texel coordinates are too large. Otherwise it trims fully transparent ends
 * and splits the span into runs of c_Run pixels for DrawRun. All members are set during
 * construction; Draw and its helpers are const.
 */
#include "engine/platform/dx8/SpanProgram.h"

#include "engine/platform/dx8/SoftwareSurface.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

namespace zyn::impl::dx8 {
namespace {

// Masks over the packed word: the three colour bytes, the alpha byte and all four. White is the
// operand that modulation leaves unchanged.
constexpr std::uint32_t c_ColorBytes = 0x00FFFFFFu;
constexpr std::uint32_t c_AlphaByte = 0xFF000000u;
constexpr std::uint32_t c_AllBytes = 0xFFFFFFFFu;
constexpr std::uint32_t c_White = 0xFFFFFFFFu;
// Pixels shaded per pass through the kernels: their buffers stay in the
// first-level cache.
constexpr int c_Run = 64;
// Texel coordinates beyond this go through the general interpreter: the kernels
// floor them in 32-bit integers.
constexpr float c_CoordinateLimit = 8388608.0f;

// Only these two 32-bit formats are written by the kernels; the constructor sends any other target
// format to the general path.
bool IsWide(e_Format format)
{
    return format == e_Format::A8R8G8B8 || format == e_Format::X8R8G8B8;
}

// The vertex colour at column x, rounded and clamped as the interpreter does,
// as 0xAARRGGBB.
std::uint32_t DiffuseAt(const float row[c_Attributes], const float dx[c_Attributes], int x)
{
    // Lanes blue, green, red, alpha: the byte order of the packed word.
    const __m128 start = _mm_setr_ps(row[2], row[1], row[0], row[3]);
    const __m128 slope = _mm_setr_ps(dx[2], dx[1], dx[0], dx[3]);
    // Adding 0.5 before truncation rounds non-negative channels to the nearest integer.
    const __m128 value =
        _mm_add_ps(_mm_add_ps(start, _mm_mul_ps(slope, _mm_set1_ps(static_cast<float>(x)))), _mm_set1_ps(0.5f));
    const __m128i channels = _mm_cvttps_epi32(value);
    const __m128i zero = _mm_setzero_si128();
    // The signed 16-bit pack and then the unsigned 8-bit pack saturate, clamping each channel to
    // 0..255. For example, 300.2 truncates to 300 and packs to 255, while -3.4 becomes -2.9,
    // truncates to -2 and packs to 0. The low word then holds blue, green, red and alpha in that
    // order.
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(channels, zero), zero)));
}

// Clamped axes stay Clamp. Wrapping axes of power-of-two size use a mask, and others use a modulo:
// 256 & 255 is 0, giving WrapMask, while 100 & 99 is 96, giving Wrap.
SpanAxis AxisOf(unsigned size, bool clamp)
{
    SpanAxis axis;
    axis.size = static_cast<int>(size);
    if (clamp) {
        axis.address = e_SpanAddress::Clamp;
    } else {
        axis.address = (size & (size - 1)) == 0 ? e_SpanAddress::WrapMask : e_SpanAddress::Wrap;
    }
    return axis;
}

// The floor of a float that fits into an int, as the kernels take it: without a call to the
// library, which is what std::floor is without SSE4.1.
int FloorToInt(float value)
{
    const int truncated = static_cast<int>(value);
    // Truncation rounds toward zero, so a negative value truncates above itself and one is
    // subtracted: -1.25 truncates to -1, which is above -1.25, giving -2. A value of -2.0 stays
    // -2.
    return static_cast<float>(truncated) > value ? truncated - 1 : truncated;
}

// Where a texel index outside the axis is taken, as the kernels address it.
int AddressOf(int i, const SpanAxis & axis)
{
    switch (axis.address) {
    case e_SpanAddress::Clamp:
        return std::max(0, std::min(i, axis.size - 1));
    case e_SpanAddress::WrapMask:
        // AxisOf picks this only for power-of-two sizes, where the mask equals the modulo and also
        // maps negatives: -1 & 255 is 255.
        return i & (axis.size - 1);
    default:
        // The % operator keeps the dividend's sign, so the size is added back before a second
        // modulo: with size 100, -1 % 100 is -1, plus 100 gives 99, and 99 % 100 is 99.
        return (i % axis.size + axis.size) % axis.size;
    }
}

// Only the bytes under mask are compared, so a factor of 0x80FFFFFF counts as white for a step
// masked to the colour bytes.
bool SameBytes(std::uint32_t value, std::uint32_t mask, std::uint32_t expected)
{
    return (value & mask) == (expected & mask);
}

} // namespace

SpanProgram::SpanProgram(const RasterState & state, const SpanKernels & kernels)
    : m_State(state), m_Kernels(kernels), m_Pipeline(state), m_Factor(state.textureFactor)
{
    // Resolve runs last in the chain, so it fills m_Steps only when there is a 32-bit target and
    // no shader.
    m_Specialised = state.target && IsWide(state.target->GetFormat()) && !state.shader && Resolve();
    if (m_Specialised) {
        // ChooseWrite reads the target format, so it runs only after the target has been checked.
        ChooseWrite();
    }
    // When not specialised, m_Write keeps its General default, so this flag is false.
    const bool blendsByAlpha = m_Write == e_Write::AlphaBlend || m_Write == e_Write::AlphaAdd;
    // Both writes leave the destination as it is when the source alpha is 0: dst*(1-0)+src*0 and
    // dst+src*0. With clamped linear sampling and an alpha that is zero whenever the texel's is,
    // fully transparent stretches can then be skipped.
    if (m_Specialised && m_Textured && state.stages[0].linear && state.stages[0].clampU && blendsByAlpha &&
        AlphaFollowsTexel()) {
        m_pCoveredRows = state.stages[0].texture->GetCoveredRows();
    }
}

// Whether a texel of alpha 0 gives a pixel of alpha 0: the alpha comes from the texel, and
// later steps only multiply it.
bool SpanProgram::AlphaFollowsTexel() const
{
    // The current value starts as the vertex colour, so alpha does not yet come from the texel.
    bool fromTexel = false;
    // Only steps that touch alpha count. A load decides the source outright, an add can lift zero
    // and so breaks the link, and a modulate by the texel makes a texel alpha of 0 give 0. A
    // modulate by any other source keeps the state unchanged.
    for (const Step & step : m_Steps) {
        if ((step.mask & c_AlphaByte) == 0) {
            continue;
        }
        if (step.op == e_Op::Load) {
            fromTexel = step.source == e_Source::Texel;
        } else if (step.op == e_Op::Add) {
            fromTexel = false;
        } else if (step.source == e_Source::Texel) {
            fromTexel = true;
        }
    }
    return fromTexel;
}

SpanProgram::e_Source SpanProgram::SourceOf(int stage, e_TextureArg arg)
{
    switch (arg) {
    case e_TextureArg::Diffuse:
        // The current value starts as the vertex colour.
        return stage == 0 ? e_Source::Current : e_Source::Diffuse;
    case e_TextureArg::Texture:
        if (!m_State.stages[stage].texture) {
            // A texture argument with no texture bound reads as white.
            return e_Source::White;
        }
        // Side effect: a single texture argument marks the whole program as textured.
        m_Textured = true;
        return e_Source::Texel;
    case e_TextureArg::TFactor:
        return e_Source::Factor;
    default:
        return e_Source::Current;
    }
}

// Turns one stage's operation on colour or on alpha into at most two steps under mask. A false
// result makes Resolve refuse the state, and the draw then goes through the general interpreter.
bool SpanProgram::AddStage(int stage, e_TextureOp op, e_TextureArg arg1, e_TextureArg arg2, std::uint32_t mask,
                           Steps & steps)
{
    const e_Source a = SourceOf(stage, arg1);
    const e_Source b = SourceOf(stage, arg2);
    const auto load = [&](e_Source source) {
        // Loading the current value into itself would change nothing, so no step is emitted.
        if (source != e_Source::Current) {
            steps.Add(Step{e_Op::Load, source, mask});
        }
    };
    switch (op) {
    case e_TextureOp::SelectArg1:
        load(a);
        return true;
    case e_TextureOp::SelectArg2:
        load(b);
        return true;
    case e_TextureOp::Modulate:
    case e_TextureOp::Add: {
        const e_Op combine = op == e_TextureOp::Modulate ? e_Op::Modulate : e_Op::Add;
        if (a == e_Source::Current && b == e_Source::Current) {
            // Combining the current value with itself has no step form here.
            return false;
        }
        // Both operations are symmetric: the current value is the one operand, the
        // other the source.
        const e_Source other = a == e_Source::Current ? b : a;
        if (a != e_Source::Current && b != e_Source::Current) {
            // Two outside operands: the first is loaded, then combined with the second. For
            // example, Modulate(Texture, TFactor) gives Load Texel followed by Modulate Factor.
            load(a);
            steps.Add(Step{combine, b, mask});
            return true;
        }
        // One operand is the current value, so a single step combines it with the other. In stage
        // 0, Modulate(Texture, Diffuse) gives one Modulate Texel step, because the diffuse operand
        // is already current.
        steps.Add(Step{combine, other, mask});
        return true;
    }
    default:
        // Any other operation has no step form, so the state is refused.
        return false;
    }
}

bool SpanProgram::Resolve()
{
    for (int s = 0; s < c_StageCount; ++s) {
        const RasterStage & stage = m_State.stages[s];
        if (stage.colorOp == e_TextureOp::Disable) {
            // Stages after the first disabled colour operation are ignored.
            break;
        }
        // Only the first stage's texture is sampled by the kernels.
        if (s > 0 && stage.texture) {
            return false;
        }
        Steps rgb;
        Steps alpha;
        // Colour steps are always built. Alpha steps are built only when the alpha operation is
        // enabled; otherwise alpha keeps whatever the current value holds.
        if (!AddStage(s, stage.colorOp, stage.colorArg1, stage.colorArg2, c_ColorBytes, rgb) ||
            (stage.alphaOp != e_TextureOp::Disable &&
             !AddStage(s, stage.alphaOp, stage.alphaArg1, stage.alphaArg2, c_AlphaByte, alpha))) {
            return false;
        }
        // Simplify appends this stage's steps to m_Steps, so the stages are kept in order.
        Simplify(rgb, alpha);
    }
    // Only stage 0 can be textured by this point, so its surface supplies the texels and both
    // axes.
    if (m_Textured) {
        const SoftwareSurface & texture = *m_State.stages[0].texture;
        m_Texture.texels = texture.GetTexels();
        m_Texture.u = AxisOf(texture.GetWidth(), m_State.stages[0].clampU);
        m_Texture.v = AxisOf(texture.GetHeight(), m_State.stages[0].clampV);
    }
    const auto readsTexel = [](const Step & step) { return step.source == e_Source::Texel; };
    // When the first step loads the texel into all four bytes and no later step reads texels, the
    // fetch can write straight into current, and DrawRun skips that step.
    m_FetchIntoCurrent = !m_Steps.IsEmpty() && m_Steps[0].op == e_Op::Load && m_Steps[0].source == e_Source::Texel &&
                         m_Steps[0].mask == c_AllBytes &&
                         std::none_of(m_Steps.begin() + 1, m_Steps.end(), readsTexel);
    // Diffuse is needed to seed current whenever the fetch does not do so. Otherwise it is needed
    // only if a step reads it, for example Load Texel over all bytes followed by a stage-1
    // Modulate Diffuse.
    m_UsesDiffuse = !m_FetchIntoCurrent || std::any_of(m_Steps.begin(), m_Steps.end(), [](const Step & step) {
        return step.source == e_Source::Diffuse;
    });
    return true;
}

// One stage's colour and alpha steps, merged where they do the same to both and
// without the steps that change nothing (modulating with white, adding black).
void SpanProgram::Simplify(Steps & rgb, Steps & alpha)
{
    // Only White and Factor are constants whose effect can be judged here. For example, a factor
    // of 0xFF000000 added under the colour mask is dropped, because its colour bytes are 0.
    const auto identity = [this](const Step & step) {
        const std::uint32_t value = step.source == e_Source::White ? c_White : m_Factor;
        if (step.source != e_Source::White && step.source != e_Source::Factor) {
            return false;
        }
        return (step.op == e_Op::Modulate && SameBytes(value, step.mask, c_White)) ||
               (step.op == e_Op::Add && SameBytes(value, step.mask, 0));
    };
    const auto same = [](const Step & x, const Step & y) { return x.op == y.op && x.source == y.source; };
    // When colour and alpha run the same operations on the same sources, the colour steps take
    // mask 0xFFFFFFFF and the alpha list is emptied. Modulate Texel on both becomes one Modulate
    // Texel over all bytes.
    if (rgb.GetCount() == alpha.GetCount() && std::equal(rgb.begin(), rgb.end(), alpha.begin(), same)) {
        for (Step & step : rgb) {
            step.mask = c_AllBytes;
        }
        alpha.Clear();
    }
    // Identity steps are dropped after merging, so a merged step is judged on all four bytes. A
    // factor of 0x80FFFFFF that has been merged into a Modulate step is therefore kept.
    for (const Steps * group : {&rgb, &alpha}) {
        for (const Step & step : *group) {
            if (!identity(step)) {
                m_Steps.Add(step);
            }
        }
    }
}

void SpanProgram::ChooseWrite()
{
    // On X8R8G8B8 targets, 0xFF is ORed into the alpha byte of written pixels; A8R8G8B8 targets
    // keep the alpha as computed.
    m_OrMask = m_State.target->GetFormat() == e_Format::X8R8G8B8 ? c_AlphaByte : 0;
    const e_BlendFactor src = m_State.srcBlend;
    const e_BlendFactor dest = m_State.destBlend;
    // No blending, or One/Zero, writes the source unchanged.
    if (!m_State.blend || (src == e_BlendFactor::One && dest == e_BlendFactor::Zero)) {
        m_Write = e_Write::Copy;
    } else if (m_State.blendOp != e_BlendOp::Add) {
        m_Write = e_Write::General;
    } else if (src == e_BlendFactor::SrcAlpha && dest == e_BlendFactor::InvSrcAlpha) {
        m_Write = e_Write::AlphaBlend;
    } else if (src == e_BlendFactor::SrcAlpha && dest == e_BlendFactor::One) {
        m_Write = e_Write::AlphaAdd;
    } else if (src == e_BlendFactor::One && dest == e_BlendFactor::One) {
        m_Write = e_Write::Additive;
    } else {
        m_Write = e_Write::General;
    }
}

// u and v are linear along the row, so checking the two ends bounds every pixel between them. For
// example, u from 0.5 to 40000 on a 256-wide texture reaches 10,240,000, past the limit, so the
// row goes general.
bool SpanProgram::CoordinatesFit(const float row[c_Attributes], const float dx[c_Attributes], int left, int right) const
{
    if (!m_Textured) {
        return true;
    }
    const float width = static_cast<float>(m_Texture.u.size);
    const float height = static_cast<float>(m_Texture.v.size);
    for (const int x : {left, right}) {
        const float u = (row[4] + dx[4] * static_cast<float>(x)) * width;
        const float v = (row[5] + dx[5] * static_cast<float>(x)) * height;
        // The negated form also sends NaN to the general path, because every comparison with NaN
        // is false.
        if (!(std::fabs(u) < c_CoordinateLimit && std::fabs(v) < c_CoordinateLimit)) {
            return false;
        }
    }
    return true;
}

void SpanProgram::Draw(const AttributePlanes & planes, int y, int left, int right) const
{
    const float fy = static_cast<float>(y);
    float row[c_Attributes];
    for (int i = 0; i < c_Attributes; ++i) {
        // Planes are linear in x and y: the row holds base + dy*y, and a pixel later adds dx*x.
        row[i] = planes.base[i] + planes.dy[i] * fy;
    }
    if (!m_Specialised || !CoordinatesFit(row, planes.dx, left, right)) {
        DrawGeneral(row, planes.dx, y, left, right);
        return;
    }
    SoftwareSurface & target = *m_State.target;
    auto * pixels =
        reinterpret_cast<std::uint32_t *>(target.GetBits() + static_cast<std::ptrdiff_t>(y) * target.GetPitch());
    // NarrowToCovered may move left and right inward and writes the skipped pixels itself. False
    // means that no pixel is left to shade.
    if (m_pCoveredRows && !NarrowToCovered(row, planes.dx, pixels, left, right)) {
        return;
    }
    // The fetch kernel depends only on v along the row, so it is chosen once per row.
    const FetchKernel fetch = FetchFor(row, planes.dx);
    // For example, left 10 and right 150 give runs of 64, 64 and 13 pixels, starting at x = 10, 74
    // and 138.
    for (int x = left; x <= right; x += c_Run) {
        DrawRun(row, planes.dx, fetch, x, std::min(c_Run, right - x + 1), pixels + x);
    }
}

// Along a row of constant v and growing u, the pixels whose four taps are all transparent
// lie before and after the ones that are not: those are left out, their pixels given only
// the mask. The taps come from the filter's own arithmetic, which rises with x, so the
// bounds, guessed first, are exact once moved to where the taps change sides. False when no
// pixel is left.
bool SpanProgram::NarrowToCovered(const float row[c_Attributes], const float dx[c_Attributes],
                                  std::uint32_t * pixels, int & left, int & right) const
{
    // Only rows with constant v and u strictly rising qualify. Otherwise the taps need not move in
    // one direction, and the row is drawn whole.
    if (dx[5] != 0.0f || !(dx[4] > 0.0f)) {
        return true;
    }
    const SpanAxis & u = m_Texture.u;
    const SpanAxis & v = m_Texture.v;
    // Uses the same v arithmetic as FetchFor, so rowTap and rowTap + 1, after addressing, are the
    // two texel rows that are sampled.
    const int rowTap = FloorToInt(row[5] * static_cast<float>(v.size) - 0.5f);
    const auto clampTo = [](int value, int low, int high) { return std::max(low, std::min(value, high)); };
    const SoftwareSurface::CoveredColumns & upper = m_pCoveredRows[AddressOf(rowTap, v)];
    const SoftwareSurface::CoveredColumns & lower = m_pCoveredRows[AddressOf(rowTap + 1, v)];
    // The range from the smaller first to the larger last contains the covered columns of both
    // rows. first > last is treated as nothing covered.
    const int first = std::min(upper.first, lower.first);
    const int last = std::max(upper.last, lower.last);
    // A pixel reaches the covered range once its right tap (the left tap plus one, clamped) is at
    // or past first. It stays within the range while its clamped left tap is at or before last.
    const auto reachesFirst = [&](int x) { return clampTo(FirstTap(row, dx, x) + 1, 0, u.size - 1) >= first; };
    const auto withinLast = [&](int x) { return clampTo(FirstTap(row, dx, x), 0, u.size - 1) <= last; };
    // x where u * size - 0.5 reaches a texel column t.
    const auto guess = [&](double t, int low, int high) {
        // Solves u(x)*size - 0.5 = t for x in double precision. For example, u = 0 at x = 0 with
        // dx = 1/512 on a 256-wide texture: t = 9 gives (9.5/256)*512 = 19.
        const double x = ((t + 0.5) / u.size - static_cast<double>(row[4])) / static_cast<double>(dx[4]);
        return static_cast<int>(std::max<double>(low, std::min<double>(high, x)));
    };
    // The estimate starts where the tap reaches first - 1. The two loops then move from until the
    // pixel before it does not reach the range and from itself does, which corrects any rounding.
    // When nothing is covered, from starts past right.
    int from = first > last ? right + 1 : guess(first - 1, left, right + 1);
    while (from > left && reachesFirst(from - 1)) {
        --from;
    }
    while (from <= right && !reachesFirst(from)) {
        ++from;
    }
    // Mirrors the left edge using last + 1, so to ends as the last pixel whose left tap is within
    // the range.
    int to = first > last ? left - 1 : guess(last + 1, left - 1, right);
    while (to < right && withinLast(to + 1)) {
        ++to;
    }
    while (to >= left && !withinLast(to)) {
        --to;
    }
    // No pixel touches a covered column, so the whole span only gets the mask.
    if (from > to) {
        SetSkipped(pixels, left, right);
        return false;
    }
    SetSkipped(pixels, left, from - 1);
    SetSkipped(pixels, to + 1, right);
    left = from;
    right = to;
    return true;
}

// The column of the left taps at x, before addressing: the filter's arithmetic for u.
int SpanProgram::FirstTap(const float row[c_Attributes], const float dx[c_Attributes], int x) const
{
    // The -0.5 moves the coordinate to texel centres. u*size = 10.5 gives 10.0 and left tap 10,
    // while 10.4 gives 9.9 and left tap 9.
    const float u = row[4] + dx[4] * static_cast<float>(x);
    return FloorToInt(u * static_cast<float>(m_Texture.u.size) - 0.5f);
}

void SpanProgram::SetSkipped(std::uint32_t * pixels, int from, int to) const
{
    // With no mask, skipped pixels stay exactly as they were. An empty range (from > to) writes
    // nothing.
    if (m_OrMask == 0) {
        return;
    }
    for (int x = from; x <= to; ++x) {
        pixels[x] |= m_OrMask;
    }
}

FetchKernel SpanProgram::FetchFor(const float row[c_Attributes], const float dx[c_Attributes]) const
{
    if (!m_Textured) {
        // A null fetch makes DrawRun skip sampling entirely.
        return nullptr;
    }
    if (!m_State.stages[0].linear) {
        return m_Kernels.fetchPoint;
    }
    // When v varies along the row, each pixel may straddle different texel rows, so the general
    // linear fetch is used.
    if (dx[5] != 0.0f) {
        return m_Kernels.fetchLinear;
    }
    // The filter's arithmetic for v along the row: with a weight of 0 inside the texture
    // (on a texel centre, or less than a 256th past it), the row's pixels take one row of
    // texels.
    const float height = static_cast<float>(m_Texture.v.size);
    const float texel = row[5] * height - 0.5f;
    // For height 64 and v = 0.5, texel is 31.5, whole is 31, and the fraction gives 128, so the
    // row is not centred. For v = 0.5078125, texel is 32.0 and the fraction gives 0, so it is
    // centred.
    const int whole = FloorToInt(texel);
    const bool centred =
        whole >= 0 && whole < m_Texture.v.size && static_cast<int>((texel - static_cast<float>(whole)) * 256.0f) == 0;
    return centred ? m_Kernels.fetchLinearCentred : m_Kernels.fetchLinear;
}

void SpanProgram::DrawRun(const float row[c_Attributes], const float dx[c_Attributes], FetchKernel fetch, int x,
                          int count, std::uint32_t * target) const
{
    // Each buffer holds one run plus c_SpanPadding slots and is 32-byte aligned, because all three
    // are handed to the kernels.
    alignas(32) std::uint32_t current[c_Run + c_SpanPadding];
    alignas(32) std::uint32_t texels[c_Run + c_SpanPadding];
    alignas(32) std::uint32_t diffuse[c_Run + c_SpanPadding];
    const std::uint32_t * diffuseSource = diffuse;
    int diffuseStep = 1;
    if (m_UsesDiffuse) {
        // When the colour is constant along the row, one value with step 0 serves every index,
        // since i*0 always reads diffuse[0].
        if (dx[0] == 0.0f && dx[1] == 0.0f && dx[2] == 0.0f && dx[3] == 0.0f) {
            diffuse[0] = DiffuseAt(row, dx, x);
            diffuseStep = 0;
        } else {
            for (int i = 0; i < count; ++i) {
                diffuse[i] = DiffuseAt(row, dx, x + i);
            }
        }
    }
    if (fetch) {
        const SpanCoords coords{row[4], row[5], dx[4], dx[5]};
        // Texels go straight into current when the first step is a full texel load; otherwise they
        // go into their own buffer for later steps.
        fetch(m_Texture, coords, x, count, m_FetchIntoCurrent ? current : texels);
    }
    // Otherwise current is seeded with the vertex colour, expanding the single value when the step
    // is 0.
    if (!m_FetchIntoCurrent) {
        for (int i = 0; i < count; ++i) {
            current[i] = diffuseSource[i * diffuseStep];
        }
    }
    // A local copy gives white an address, so a White step can read it with a step of 0.
    const std::uint32_t white = c_White;
    for (std::size_t s = m_FetchIntoCurrent ? 1 : 0; s < m_Steps.GetCount(); ++s) {
        const Step & step = m_Steps[s];
        // Texel is the default source; Diffuse, Factor and White are redirected below.
        const std::uint32_t * source = texels;
        int sourceStep = 1;
        if (step.source == e_Source::Diffuse) {
            source = diffuseSource;
            sourceStep = diffuseStep;
        } else if (step.source == e_Source::Factor || step.source == e_Source::White) {
            source = step.source == e_Source::Factor ? &m_Factor : &white;
            sourceStep = 0;
        }
        switch (step.op) {
        case e_Op::Load:
            for (int i = 0; i < count; ++i) {
                // Only the masked bytes are replaced. With mask 0xFF000000, current 0x80112233 and
                // source 0x40FFFFFF give 0x40112233.
                current[i] = (current[i] & ~step.mask) | (source[i * sourceStep] & step.mask);
            }
            break;
        case e_Op::Modulate:
            m_Kernels.modulate(current, source, sourceStep, step.mask, count);
            break;
        case e_Op::Add:
            m_Kernels.saturatingAdd(current, source, sourceStep, step.mask, count);
            break;
        }
    }
    switch (m_Write) {
    case e_Write::Copy:
        m_Kernels.copy(current, target, count, m_OrMask);
        break;
    case e_Write::AlphaBlend:
        m_Kernels.alphaBlend(current, target, count, m_OrMask);
        break;
    case e_Write::AlphaAdd:
        m_Kernels.alphaAdd(current, target, count, m_OrMask);
        break;
    case e_Write::Additive:
        m_Kernels.additive(current, target, count, m_OrMask);
        break;
    case e_Write::General:
        WriteGeneral(current, target, count);
        break;
    }
}

void SpanProgram::WriteGeneral(const std::uint32_t * source, std::uint32_t * target, int count) const
{
    for (int i = 0; i < count; ++i) {
        int src[4];
        int dst[4];
        UnpackChannels(source[i], src);
        // The mask is ORed into the destination before blending, so an X8R8G8B8 destination blends
        // as opaque.
        UnpackChannels(target[i] | m_OrMask, dst);
        BlendPixel(m_State, src, dst);
        target[i] = PackChannels(dst) | m_OrMask;
    }
}

void SpanProgram::DrawGeneral(const float row[c_Attributes], const float dx[c_Attributes], int y, int left,
                              int right) const
{
    // Each pixel is derived from the same row values and slopes, shaded by PixelPipeline and
    // stored through WritePixel.
    for (int x = left; x <= right; ++x) {
        PixelInputs in;
        PixelPipeline::Inputs(row, dx, x, in);
        int color[4];
        m_Pipeline.Shade(in, color);
        WritePixel(*m_State.target, m_State, x, y, color);
    }
}

} // namespace zyn::impl::dx8
