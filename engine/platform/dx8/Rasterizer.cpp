#include "engine/platform/dx8/Rasterizer.h"

#include "engine/platform/dx8/RasterWorkers.h"
#include "engine/platform/dx8/SoftwareSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace zyn::impl::dx8 {
namespace {

// Vertex positions snap to 1/256 pixel, and edges are evaluated exactly in
// integers: two triangles that share an edge then agree on every pixel centre
// that lies on it.
constexpr std::int64_t c_Subpixels = 256;
constexpr double c_PositionLimit = 1 << 22;
// Rows per band, and the least pixels a draw covers before it is spread over
// the workers.
constexpr int c_BandRows = 16;
constexpr std::int64_t c_ParallelPixels = 16384;

struct FixedPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

FixedPoint Snap(const RasterVertex & v)
{
    auto snap = [](float value) {
        const double limited = std::min(c_PositionLimit, std::max(-c_PositionLimit, static_cast<double>(value)));
        // Rounded half away from zero. A float times 256 has few enough bits that adding
        // the half is exact, or (for tiny values) cannot reach the next whole number.
        const double scaled = limited * static_cast<double>(c_Subpixels);
        return static_cast<std::int64_t>(scaled + (scaled < 0.0 ? -0.5 : 0.5));
    };
    return FixedPoint{snap(v.x), snap(v.y)};
}

std::int64_t FloorDiv(std::int64_t n, std::int64_t d)
{
    const std::int64_t q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

// Positive on the inside of a clockwise (on screen) triangle.
struct Edge {
    std::int64_t a = 0;
    std::int64_t b = 0;
    FixedPoint p;
    bool topLeft = false;

    Edge() = default;
    Edge(const FixedPoint & from, const FixedPoint & to) : a(-(to.y - from.y)), b(to.x - from.x), p(from)
    {
        topLeft = (to.y == from.y && to.x > from.x) || to.y < from.y;
    }
    // The edge in pixel units: value = A x + B y + C.
    double A() const { return static_cast<double>(a) * c_Subpixels; }
    double B() const { return static_cast<double>(b) * c_Subpixels; }
    double C() const
    {
        return -(static_cast<double>(a) * static_cast<double>(p.x) + static_cast<double>(b) * static_cast<double>(p.y));
    }
};

// The columns one edge lets through, row after row. A pixel (x, y) is inside
// when 256 a x >= n(y), n(y) = t - b (256 y - p.y) + a p.x, t 0 on top and left
// edges and 1 elsewhere; n falls by 256 b a row. The bound floor(m / d) is
// stepped with its remainder, so that it stays exact.
class EdgeWalk {
public:
    EdgeWalk(const Edge & edge, int y)
    {
        const std::int64_t t = edge.topLeft ? 0 : 1;
        const std::int64_t n = t - edge.b * (static_cast<std::int64_t>(y) * c_Subpixels - edge.p.y) + edge.a * edge.p.x;
        const std::int64_t scale = edge.a * c_Subpixels;
        const std::int64_t fall = edge.b * c_Subpixels;
        if (scale > 0) {
            // x >= ceil(n / scale)
            m_Kind = e_Kind::Lower;
            Start(n + scale - 1, scale, -fall);
        } else if (scale < 0) {
            // x <= floor(n / scale) = floor(-n / -scale)
            m_Kind = e_Kind::Upper;
            Start(-n, -scale, fall);
        } else {
            // Inside on the whole row when n <= 0.
            m_Kind = e_Kind::Row;
            m_Quotient = n;
            m_QuotientStep = -fall;
        }
    }

    // Narrows [left, right] to the edge's inside on the current row.
    void Limit(std::int64_t & left, std::int64_t & right) const
    {
        switch (m_Kind) {
        case e_Kind::Lower:
            left = std::max(left, m_Quotient);
            break;
        case e_Kind::Upper:
            right = std::min(right, m_Quotient);
            break;
        case e_Kind::Row:
            if (m_Quotient > 0) {
                right = left - 1;
            }
            break;
        }
    }

    void NextRow()
    {
        m_Quotient += m_QuotientStep;
        m_Remainder += m_RemainderStep;
        if (m_Remainder >= m_Divisor) {
            ++m_Quotient;
            m_Remainder -= m_Divisor;
        }
    }

private:
    enum class e_Kind { Lower, Upper, Row };

    void Start(std::int64_t m, std::int64_t divisor, std::int64_t step)
    {
        m_Divisor = divisor;
        m_Quotient = FloorDiv(m, divisor);
        m_Remainder = m - m_Quotient * divisor;
        m_QuotientStep = FloorDiv(step, divisor);
        m_RemainderStep = step - m_QuotientStep * divisor;
    }

    e_Kind m_Kind = e_Kind::Row;
    std::int64_t m_Divisor = 1;
    std::int64_t m_Quotient = 0;
    std::int64_t m_Remainder = 0;
    std::int64_t m_QuotientStep = 0;
    std::int64_t m_RemainderStep = 0;
};

void Attributes(const RasterVertex & v, float out[c_Attributes])
{
    std::copy(v.color, v.color + 4, out);
    out[4] = v.uv[0][0];
    out[5] = v.uv[0][1];
    out[6] = v.uv[1][0];
    out[7] = v.uv[1][1];
}

// A triangle or a screen-aligned rectangle, set up for filling rows, with
// its edges when it is a triangle.
struct Shape {
    AttributePlanes planes;
    int top = 0;
    int bottom = -1;
    int left = 0;
    int right = -1;
    Edge edges[3];
};

// Planes and edges of the triangle a, b, c; false when it has no area or misses
// the clip.
bool SetUpTriangle(const RectT<int> & clip, const RasterVertex & a, const RasterVertex & b0, const RasterVertex & c0,
                   Shape & out)
{
    if (!std::isfinite(a.x + a.y + b0.x + b0.y + c0.x + c0.y)) {
        return false;
    }
    const FixedPoint pa = Snap(a);
    FixedPoint pb = Snap(b0);
    FixedPoint pc = Snap(c0);
    std::int64_t area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
    if (area == 0) {
        return false;
    }
    const bool flip = area < 0;
    const RasterVertex & b = flip ? c0 : b0;
    const RasterVertex & c = flip ? b0 : c0;
    if (flip) {
        std::swap(pb, pc);
        area = -area;
    }
    const double sub = static_cast<double>(c_Subpixels);
    const double minX = static_cast<double>(std::min({pa.x, pb.x, pc.x})) / sub;
    const double maxX = static_cast<double>(std::max({pa.x, pb.x, pc.x})) / sub;
    const double minY = static_cast<double>(std::min({pa.y, pb.y, pc.y})) / sub;
    const double maxY = static_cast<double>(std::max({pa.y, pb.y, pc.y})) / sub;
    out.left = std::max(clip.left, static_cast<int>(std::ceil(minX)));
    out.right = std::min(clip.right - 1, static_cast<int>(std::floor(maxX)));
    out.top = std::max(clip.top, static_cast<int>(std::ceil(minY)));
    out.bottom = std::min(clip.bottom - 1, static_cast<int>(std::floor(maxY)));
    if (out.left > out.right || out.top > out.bottom) {
        return false;
    }
    out.edges[0] = Edge(pb, pc);
    out.edges[1] = Edge(pc, pa);
    out.edges[2] = Edge(pa, pb);
    float va[c_Attributes];
    float vb[c_Attributes];
    float vc[c_Attributes];
    Attributes(a, va);
    Attributes(b, vb);
    Attributes(c, vc);
    const Edge * e = out.edges;
    const double fullArea = static_cast<double>(area);
    for (int i = 0; i < c_Attributes; ++i) {
        out.planes.base[i] = static_cast<float>((e[0].C() * va[i] + e[1].C() * vb[i] + e[2].C() * vc[i]) / fullArea);
        out.planes.dx[i] = static_cast<float>((e[0].A() * va[i] + e[1].A() * vb[i] + e[2].A() * vc[i]) / fullArea);
        out.planes.dy[i] = static_cast<float>((e[0].B() * va[i] + e[1].B() * vb[i] + e[2].B() * vc[i]) / fullArea);
    }
    return true;
}

bool SameAttributes(const RasterVertex & a, const RasterVertex & b)
{
    return std::memcmp(a.color, b.color, sizeof(a.color)) == 0 && std::memcmp(a.uv, b.uv, sizeof(a.uv)) == 0;
}

// Two triangles that split a screen-aligned rectangle along a diagonal, with
// attributes that vary linearly over it, as one rectangle: pixel centres from
// the left and top edges up to, not including, the right and bottom ones, which
// is what the two triangles cover.
bool SetUpRectangle(const RectT<int> & clip, const RasterVertex * v, Shape & out)
{
    FixedPoint p[6];
    for (int i = 0; i < 6; ++i) {
        if (!std::isfinite(v[i].x + v[i].y)) {
            return false;
        }
        p[i] = Snap(v[i]);
    }
    const auto xs = std::minmax({p[0].x, p[1].x, p[2].x, p[3].x, p[4].x, p[5].x});
    const auto ys = std::minmax({p[0].y, p[1].y, p[2].y, p[3].y, p[4].y, p[5].y});
    if (xs.first == xs.second || ys.first == ys.second) {
        return false;
    }
    // Corners 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    const RasterVertex * corners[4] = {};
    int missing[2] = {6, 6};
    for (int t = 0; t < 2; ++t) {
        int seen = 0;
        for (int k = 0; k < 3; ++k) {
            const FixedPoint & q = p[3 * t + k];
            if ((q.x != xs.first && q.x != xs.second) || (q.y != ys.first && q.y != ys.second)) {
                return false;
            }
            const int corner = (q.x == xs.second ? 1 : 0) | (q.y == ys.second ? 2 : 0);
            const RasterVertex & vertex = v[3 * t + k];
            if ((seen & (1 << corner)) != 0 || (corners[corner] && !SameAttributes(*corners[corner], vertex))) {
                return false;
            }
            seen |= 1 << corner;
            corners[corner] = &vertex;
        }
        missing[t] = (~seen & 0xF) == 0 ? 6 : __builtin_ctz(~seen & 0xF);
    }
    // The triangles must leave out opposite corners, or they overlap.
    if ((missing[0] ^ missing[1]) != 3) {
        return false;
    }
    float attributes[4][c_Attributes];
    for (int c = 0; c < 4; ++c) {
        Attributes(*corners[c], attributes[c]);
    }
    for (int i = 0; i < c_Attributes; ++i) {
        if (attributes[0][i] + attributes[3][i] != attributes[1][i] + attributes[2][i]) {
            return false;
        }
    }
    // The planes of the top-left half hold for the whole rectangle.
    Shape half;
    const RectT<int> everywhere(-(1 << 30), -(1 << 30), 1 << 30, 1 << 30);
    if (!SetUpTriangle(everywhere, *corners[0], *corners[1], *corners[2], half)) {
        return false;
    }
    out.planes = half.planes;
    out.left = std::max<std::int64_t>(clip.left, -FloorDiv(-xs.first, c_Subpixels));
    out.right = std::min<std::int64_t>(clip.right - 1, FloorDiv(xs.second - 1, c_Subpixels));
    out.top = std::max<std::int64_t>(clip.top, -FloorDiv(-ys.first, c_Subpixels));
    out.bottom = std::min<std::int64_t>(clip.bottom - 1, FloorDiv(ys.second - 1, c_Subpixels));
    return true;
}

// Rows first .. last of a triangle: each row's span lies inside all three edges.
void FillTriangleRows(const Edge (&edges)[3], const AttributePlanes & planes, int fromX, int toX,
                      const SpanProgram & program, int first, int last)
{
    EdgeWalk walks[3] = {EdgeWalk(edges[0], first), EdgeWalk(edges[1], first), EdgeWalk(edges[2], first)};
    for (int y = first; y <= last; ++y) {
        std::int64_t left = fromX;
        std::int64_t right = toX;
        for (EdgeWalk & walk : walks) {
            walk.Limit(left, right);
            walk.NextRow();
        }
        if (left <= right) {
            program.Draw(planes, y, static_cast<int>(left), static_cast<int>(right));
        }
    }
}

} // namespace

// What filling a primitive needs: its planes, bounds and program, and for a
// triangle where its edges are kept (a rectangle's rows all run from left to
// right).
struct Rasterizer::Primitive {
    AttributePlanes planes;
    int top = 0;
    int bottom = -1;
    int left = 0;
    int right = -1;
    std::uint32_t program = 0;
    std::int32_t edges = -1;
};

struct Rasterizer::TriangleEdges {
    Edge edges[3];
};

Rasterizer::Rasterizer() = default;

Rasterizer::~Rasterizer() = default;

void Rasterizer::Add(const RasterState & state, const RasterVertex * vertices, std::size_t count)
{
    if (!state.target || IsDxtFormat(state.target->GetFormat())) {
        return;
    }
    const RectT<int> bounds(0, 0, static_cast<int>(state.target->GetWidth()),
                            static_cast<int>(state.target->GetHeight()));
    RectT<int> clip;
    if (!state.clip.Intersect(bounds, clip)) {
        return;
    }
    if (m_Primitives.empty()) {
        m_Pixels = 0;
        m_Top = std::numeric_limits<int>::max();
        m_Bottom = std::numeric_limits<int>::min();
    }
    const auto program = static_cast<std::uint32_t>(m_States.size());
    const std::size_t first = m_Primitives.size();
    const std::size_t triangles = count / 3;
    for (std::size_t t = 0; t < triangles; ++t) {
        Shape shape;
        const RasterVertex * v = vertices + 3 * t;
        const bool rectangle = t + 1 < triangles && SetUpRectangle(clip, v, shape);
        if (rectangle) {
            ++t;
        } else if (!SetUpTriangle(clip, v[0], v[1], v[2], shape)) {
            continue;
        }
        if (shape.top > shape.bottom || shape.left > shape.right) {
            continue;
        }
        Primitive & primitive = m_Primitives.emplace_back();
        primitive.planes = shape.planes;
        primitive.top = shape.top;
        primitive.bottom = shape.bottom;
        primitive.left = shape.left;
        primitive.right = shape.right;
        primitive.program = program;
        if (!rectangle) {
            primitive.edges = static_cast<std::int32_t>(m_Edges.size());
            m_Edges.push_back(TriangleEdges{{shape.edges[0], shape.edges[1], shape.edges[2]}});
        }
        m_Pixels += static_cast<std::int64_t>(shape.right - shape.left + 1) * (shape.bottom - shape.top + 1);
        m_Top = std::min(m_Top, shape.top);
        m_Bottom = std::max(m_Bottom, shape.bottom);
    }
    if (m_Primitives.size() != first) {
        m_States.push_back(&state);
    }
}

void Rasterizer::Bin(int bands)
{
    const int top = m_Top;
    const auto bandOf = [top](int y) { return static_cast<std::size_t>((y - top) / c_BandRows); };
    m_BandStarts.assign(static_cast<std::size_t>(bands) + 1, 0);
    for (const Primitive & primitive : m_Primitives) {
        for (std::size_t band = bandOf(primitive.top); band <= bandOf(primitive.bottom); ++band) {
            ++m_BandStarts[band + 1];
        }
    }
    for (std::size_t band = 1; band < m_BandStarts.size(); ++band) {
        m_BandStarts[band] += m_BandStarts[band - 1];
    }
    m_Binned.resize(m_BandStarts.back());
    m_BandEnds.assign(m_BandStarts.begin(), m_BandStarts.end() - 1);
    for (std::size_t i = 0; i < m_Primitives.size(); ++i) {
        const Primitive & primitive = m_Primitives[i];
        for (std::size_t band = bandOf(primitive.top); band <= bandOf(primitive.bottom); ++band) {
            m_Binned[m_BandEnds[band]++] = static_cast<std::uint32_t>(i);
        }
    }
}

void Rasterizer::FillBand(int band, int bands) const
{
    const int first = bands == 1 ? m_Top : m_Top + band * c_BandRows;
    const int last = bands == 1 ? m_Bottom : first + c_BandRows - 1;
    const auto fill = [&](const Primitive & primitive) {
        const SpanProgram & program = m_Programs[primitive.program];
        const int from = std::max(first, primitive.top);
        const int to = std::min(last, primitive.bottom);
        if (primitive.edges < 0) {
            for (int y = from; y <= to; ++y) {
                program.Draw(primitive.planes, y, primitive.left, primitive.right);
            }
            return;
        }
        FillTriangleRows(m_Edges[static_cast<std::size_t>(primitive.edges)].edges, primitive.planes, primitive.left,
                         primitive.right, program, from, to);
    };
    // Small primitives land all over the target, whose rows have often left the cache since
    // it was cleared: the first row of the primitive a few places ahead is fetched early.
    const SoftwareSurface & target = *m_States.front()->target;
    const std::uint8_t * bits = target.GetBits();
    const auto pitch = static_cast<std::ptrdiff_t>(target.GetPitch());
    const auto texelBytes = static_cast<std::ptrdiff_t>(FormatBlockBytes(target.GetFormat()));
    const auto prefetch = [&](const Primitive & primitive) {
        __builtin_prefetch(bits + std::max(first, primitive.top) * pitch + primitive.left * texelBytes);
    };
    constexpr std::size_t c_Ahead = 8;
    if (bands == 1) {
        for (std::size_t i = 0; i < m_Primitives.size(); ++i) {
            if (i + c_Ahead < m_Primitives.size()) {
                prefetch(m_Primitives[i + c_Ahead]);
            }
            fill(m_Primitives[i]);
        }
        return;
    }
    const std::uint32_t end = m_BandStarts[static_cast<std::size_t>(band) + 1];
    for (std::uint32_t i = m_BandStarts[static_cast<std::size_t>(band)]; i < end; ++i) {
        if (i + c_Ahead < end) {
            prefetch(m_Primitives[m_Binned[i + c_Ahead]]);
        }
        fill(m_Primitives[m_Binned[i]]);
    }
}

void Rasterizer::Fill(const SpanKernels & kernels, RasterWorkers & workers)
{
    if (m_Primitives.empty()) {
        m_States.clear();
        return;
    }
    // The programs read the textures, which they may only do now that the device is filling.
    m_Programs.clear();
    for (const RasterState * state : m_States) {
        m_Programs.emplace_back(*state, kernels);
    }
    const int bands = m_Pixels < c_ParallelPixels ? 1 : (m_Bottom - m_Top) / c_BandRows + 1;
    if (bands > 1) {
        Bin(bands);
    }
    workers.Run(bands, [this, bands](int band) { FillBand(band, bands); });
    m_States.front()->target->MarkChanged();
    m_States.clear();
    m_Primitives.clear();
    m_Edges.clear();
}

void RasterizeDraws(const std::vector<const RasterDraw *> & draws, const SpanKernels & kernels,
                    RasterWorkers & workers)
{
    Rasterizer rasterizer;
    for (const RasterDraw * draw : draws) {
        rasterizer.Add(draw->state, draw->vertices.data(), draw->vertices.size());
    }
    rasterizer.Fill(kernels, workers);
}

} // namespace zyn::impl::dx8
