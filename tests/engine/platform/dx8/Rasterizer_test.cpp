/*
 * Checks the software rasterizer against independent references, and every comparison is exact,
 * byte for byte. Single triangles are checked against a pixel-by-pixel top-left rule. Two-triangle
 * draws are checked against the same triangles drawn apart. A multi-draw call is checked against
 * the draws made one at a time, the texel-copying fetch against the bilinear filter, and whole
 * device frames against different thread counts. Most tests build RasterDraw records directly and
 * pass them, with a span kernel table and a worker pool, to RasterizeDraws; the last one goes
 * through SoftwareDevice.
 */
#include "engine/platform/dx8/DeviceHelpers.h"
#include "engine/platform/dx8/RasterWorkers.h"
#include "engine/platform/dx8/Rasterizer.h"
#include "engine/platform/dx8/ResourceRegistry.h"
#include "engine/platform/dx8/SoftwareDevice.h"
#include "engine/platform/dx8/SoftwareSurface.h"
#include "engine/platform/dx8/SpanKernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace zyn::impl::dx8 {
namespace {

// Side of the square coverage target in pixels; the clip set in SetUp and the random corner ranges
// of both coverage tests are derived from it.
constexpr int c_Side = 48;

// Each covered pixel gains 1 in every channel: the target counts how often
// every pixel was filled.
class RasterizerCoverageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Left 3, top 2, right 44, bottom 47 for a side of 48, which leaves margins on all four
        // sides. The first test treats right and bottom as exclusive, so columns 44 to 47 and row
        // 47 must stay zero.
        state.clip = RectT<int>(3, 2, c_Side - 4, c_Side - 1);
        // The stage passes the interpolated diffuse colour and alpha through unchanged.
        state.stages[0].colorOp = e_TextureOp::SelectArg1;
        state.stages[0].colorArg1 = e_TextureArg::Diffuse;
        state.stages[0].alphaOp = e_TextureOp::SelectArg1;
        state.stages[0].alphaArg1 = e_TextureArg::Diffuse;
        state.blend = true;
        // One plus One adds the source to what is already there. With every vertex channel at 1, a
        // pixel filled twice reads 2, which is how the second test shows overlapping triangles.
        state.srcBlend = e_BlendFactor::One;
        state.destBlend = e_BlendFactor::One;
    }

    // A new A8R8G8B8 target for each draw under test; the assertions expect a fresh surface to
    // read zero wherever nothing was drawn.
    RefCounterPtr<SoftwareSurface> Target()
    {
        return RefCounterPtr<SoftwareSurface>(new SoftwareSurface(*registry, e_Format::A8R8G8B8, c_Side, c_Side, 0,
                                                                  e_Pool::Managed, e_ResourceType::Surface));
    }

    void Fill(SoftwareSurface & target, const std::vector<RasterVertex> & vertices)
    {
        // Wraps the vertices in one RasterDraw with the fixture's current state, points it at the
        // target and rasterizes it as a call of its own. Consecutive Fill calls on one target
        // therefore add up in draw order.
        RasterDraw draw{state, vertices};
        draw.state.target = &target;
        RasterizeDraws({&draw}, GetSpanKernels(), workers);
    }

    // All four colour channels at 1.0, which the One and One blend turns into one step per fill in
    // every byte of the target.
    static RasterVertex Vertex(float x, float y)
    {
        RasterVertex v;
        v.x = x;
        v.y = y;
        std::fill(v.color, v.color + 4, 1.0f);
        return v;
    }

    // Fixed seed, so the random triangles, and the round an assertion prints, are the same on
    // every run.
    std::mt19937 random{7};
    RefCounterPtr<ResourceRegistry> registry{new ResourceRegistry()};
    RasterState state;
    RasterWorkers workers{1};
};

// The rule written out pixel by pixel: centres strictly inside, or on a top or
// left edge, of the triangle snapped to 1/256 pixel.
int CoveredTimes(const RasterVertex * v, int x, int y)
{
    std::int64_t px[3];
    std::int64_t py[3];
    for (int i = 0; i < 3; ++i) {
        // Corners are snapped to the nearest 1/256 pixel in 64-bit integers, so every edge test
        // below is exact; pixel centres sit at whole coordinates, hence x * 256.
        px[i] = std::llround(static_cast<double>(v[i].x) * 256.0);
        py[i] = std::llround(static_cast<double>(v[i].y) * 256.0);
    }
    // Twice the signed area in snapped units; zero means the three corners lie on one line and
    // nothing is covered.
    std::int64_t area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
    if (area == 0) {
        return 0;
    }
    // Swapping two corners turns the other winding around, so centres inside give non-negative
    // values on all three edges. Example: (0, 0), (1, 0), (0, 1) gives 256 * 256 = 65536, which is
    // positive, so the corners are kept as they are.
    if (area < 0) {
        std::swap(px[1], px[2]);
        std::swap(py[1], py[2]);
    }
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        // Edge function of edge i to j at the pixel centre. For the example triangle at pixel (0,
        // 0), edge 0 to 1 gives 0, edge 1 to 2 gives 65536 and edge 2 to 0 gives 0.
        const std::int64_t value = -(py[j] - py[i]) * (x * 256 - px[i]) + (px[j] - px[i]) * (y * 256 - py[i]);
        // A top edge is horizontal and runs towards larger x; a left edge runs towards smaller y.
        // In the example, edge 0 to 1 is top and edge 2 to 0 is left, so pixel (0, 0) counts as
        // covered.
        const bool topLeft = (py[j] == py[i] && px[j] > px[i]) || py[j] < py[i];
        // A centre outside any edge is rejected, and so is a centre exactly on an edge that is
        // neither top nor left. This keeps a centre on an edge shared by two triangles from being
        // counted for both.
        if (value < 0 || (value == 0 && !topLeft)) {
            return 0;
        }
    }
    return 1;
}

TEST_F(RasterizerCoverageTest, RowsOfSpansCoverExactlyThePixelCentresOfTheTopLeftRule)
{
    // Corners on a coarse grid of whole, half and quarter pixels, so that edges
    // run through many pixel centres, and a few beyond the clip.
    std::uniform_int_distribution<int> quarter(-24, (c_Side + 6) * 4);
    // Quarters from -24 to 216 place corners between -6 and 54 pixels, past the 48-pixel target on
    // both sides. Each round draws one triangle onto a fresh target, so counts never carry over
    // between rounds.
    for (int round = 0; round < 300; ++round) {
        const auto target = Target();
        RasterVertex v[3];
        for (RasterVertex & vertex : v) {
            // Each coordinate is a multiple of 0.25, so snapping to 1/256 in the reference loses
            // nothing.
            vertex = Vertex(static_cast<float>(quarter(random)) / 4.0f, static_cast<float>(quarter(random)) / 4.0f);
        }
        Fill(*target, std::vector<RasterVertex>(v, v + 3));
        for (int y = 0; y < c_Side; ++y) {
            for (int x = 0; x < c_Side; ++x) {
                // Pixels outside the clip must stay 0 whatever the triangle covers; inside the
                // clip the reference decides.
                const bool inClip =
                    x >= state.clip.left && x < state.clip.right && y >= state.clip.top && y < state.clip.bottom;
                const int expected = inClip ? CoveredTimes(v, x, y) : 0;
                // The low byte of an A8R8G8B8 texel is blue, and one fill adds 1 there, so a pixel
                // drawn twice or missed shows up in this byte.
                ASSERT_EQ(static_cast<int>(target->GetTexels()[y * c_Side + x] & 0xFF), expected)
                    << "triangle " << round << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(RasterizerCoverageTest, TwoTrianglesOfARectangleFillAsTheTrianglesWouldAndOverlapsStayTriangles)
{
    // Corners from -2 to 50 pixels in quarters, slightly past the 48-pixel target.
    std::uniform_int_distribution<int> quarter(-8, (c_Side + 2) * 4);
    std::uniform_int_distribution<int> corner(0, 3);
    for (int round = 0; round < 400; ++round) {
        float xs[2] = {static_cast<float>(quarter(random)) / 4.0f, static_cast<float>(quarter(random)) / 4.0f};
        float ys[2] = {static_cast<float>(quarter(random)) / 4.0f, static_cast<float>(quarter(random)) / 4.0f};
        // Corners 0 top left, 1 top right, 2 bottom left, 3 bottom right; each
        // triangle leaves one out, opposite ones for a rectangle, any two for the
        // overlapping cases.
        const int leftOut[2] = {corner(random), round % 3 == 0 ? corner(random) : 3 - corner(random)};
        std::vector<RasterVertex> pair;
        // Each triangle takes the three corners other than its left-out one, in ascending corner
        // order.
        for (const int missing : leftOut) {
            for (int c = 0; c < 4; ++c) {
                if (c != missing) {
                    // Corner c sits at xs[c & 1], ys[c >> 1]; for example, corner 3 is (xs[1],
                    // ys[1]).
                    pair.push_back(Vertex(xs[c & 1], ys[c >> 1]));
                }
            }
            // On odd rounds the last two vertices of each triangle swap places, reversing its
            // winding, so both orientations are compared.
            if (round % 2 == 1) {
                std::swap(pair[pair.size() - 1], pair[pair.size() - 2]);
            }
        }
        // together gets both triangles as one six-vertex draw, and apart gets them as two
        // three-vertex draws. Because additive blending makes an overlap read 2 in both, the
        // targets match only if splitting a draw changes no pixel's coverage.
        const auto together = Target();
        const auto apart = Target();
        Fill(*together, pair);
        Fill(*apart, std::vector<RasterVertex>(pair.begin(), pair.begin() + 3));
        Fill(*apart, std::vector<RasterVertex>(pair.begin() + 3, pair.end()));
        // All 48 * 48 texels of four bytes each are compared, alpha included.
        ASSERT_EQ(std::memcmp(together->GetTexels(), apart->GetTexels(), c_Side * c_Side * 4), 0) << "pair " << round;
    }
}

// Enough small, overlapping, blended quads and triangles to be split into bands, many
// crossing the bands' borders: filled together (each band takes the primitives that touch
// it) they must give the picture of the draws filled one by one, in order.
TEST(RasterizerBandsTest, PrimitivesListedByBandFillAsTheDrawsDoOneByOne)
{
    constexpr int c_Width = 200;
    constexpr int c_Height = 150;
    RefCounterPtr<ResourceRegistry> registry(new ResourceRegistry());
    const auto target = [&] {
        return RefCounterPtr<SoftwareSurface>(new SoftwareSurface(*registry, e_Format::X8R8G8B8, c_Width, c_Height,
                                                                  0, e_Pool::Managed, e_ResourceType::Surface));
    };
    std::mt19937 random(5);
    // x runs from -10 to 210 against a width of 200. y, scaled below by 0.75, runs from -7.5 to
    // 157.5 against a height of 150, so shapes cross every border of the target.
    std::uniform_real_distribution<float> place(-10.0f, 210.0f);
    std::uniform_real_distribution<float> side(1.0f, 40.0f);
    std::uniform_real_distribution<float> channel(0.0f, 255.0f);
    // 60 draws of 20 shapes each, every draw with its own state.
    std::vector<RasterDraw> draws(60);
    for (RasterDraw & draw : draws) {
        draw.state.clip = RectT<int>(0, 0, c_Width, c_Height);
        draw.state.stages[0].colorOp = e_TextureOp::SelectArg1;
        draw.state.stages[0].colorArg1 = e_TextureArg::Diffuse;
        draw.state.stages[0].alphaOp = e_TextureOp::SelectArg1;
        draw.state.stages[0].alphaArg1 = e_TextureArg::Diffuse;
        draw.state.blend = true;
        // Source alpha over inverse source alpha gives different bytes when two overlapping
        // primitives are drawn in the other order, so any reordering fails the comparison.
        draw.state.srcBlend = e_BlendFactor::SrcAlpha;
        draw.state.destBlend = e_BlendFactor::InvSrcAlpha;
        for (int shape = 0; shape < 20; ++shape) {
            const float x = place(random);
            const float y = place(random) * 0.75f;
            const float w = side(random);
            const float h = side(random);
            RasterVertex corners[4];
            for (int c = 0; c < 4; ++c) {
                corners[c].x = (c & 1) ? x + w : x;
                corners[c].y = (c & 2) ? y + h : y;
                for (float & value : corners[c].color) {
                    value = channel(random);
                }
            }
            // Every other shape a rectangle (two triangles), the rest single triangles.
            const int order[6] = {0, 1, 2, 1, 3, 2};
            // Even shapes push all six vertices, odd shapes only the first triangle.
            for (int k = 0; k < (shape % 2 == 0 ? 6 : 3); ++k) {
                draw.vertices.push_back(corners[order[k]]);
            }
        }
    }
    RasterWorkers workers(3);
    const auto together = target();
    const auto oneByOne = target();
    std::vector<const RasterDraw *> all;
    // All 60 draws point at one target and go to RasterizeDraws in a single call.
    for (RasterDraw & draw : draws) {
        draw.state.target = together.Get();
        all.push_back(&draw);
    }
    RasterizeDraws(all, GetSpanKernels(), workers);
    // The same draws are retargeted and then drawn one call each, in list order; only the target
    // pointer differs between the two passes.
    for (RasterDraw & draw : draws) {
        draw.state.target = oneByOne.Get();
        RasterizeDraws({&draw}, GetSpanKernels(), workers);
    }
    // All 200 * 150 texels of four bytes each are compared exactly.
    ASSERT_EQ(std::memcmp(together->GetTexels(), oneByOne->GetTexels(), c_Width * c_Height * 4), 0);
}

// Quads of bilinear, tinted, blended sprites: most one texel to a pixel at texel centres,
// as the interface draws them (whole textures and cells of a sheet, of power-of-two sizes
// and others, clamped and wrapped), and beside them the cases that only look alike: shifted
// by a fraction of a pixel, mirrored, magnified, turned upside down, reaching past the
// texture's edge.
std::vector<RasterDraw> TexelCentreScene(const std::vector<RefCounterPtr<SoftwareSurface>> & textures)
{
    // Fixed seed: every call builds the same 120 draws.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> place(-20, 300);
    std::uniform_int_distribution<int> kind(0, 9);
    std::vector<RasterDraw> draws;
    for (int i = 0; i < 120; ++i) {
        // Textures are taken in turn, i modulo their count.
        const SoftwareSurface & texture = *textures[static_cast<std::size_t>(i) % textures.size()];
        RasterDraw & draw = draws.emplace_back();
        draw.state.clip = RectT<int>(0, 0, 320, 240);
        RasterStage & stage = draw.state.stages[0];
        stage.texture = &texture;
        stage.linear = true;
        // Every third draw (i = 0, 3, 6, ...) wraps, and the others clamp in both directions.
        stage.clampU = stage.clampV = i % 3 != 0;
        // Texture times diffuse for colour and alpha, so each fetched texel passes through the
        // tint and the blend before reaching the target.
        stage.colorOp = stage.alphaOp = e_TextureOp::Modulate;
        stage.colorArg1 = stage.alphaArg1 = e_TextureArg::Texture;
        stage.colorArg2 = stage.alphaArg2 = e_TextureArg::Diffuse;
        draw.state.blend = true;
        draw.state.srcBlend = e_BlendFactor::SrcAlpha;
        draw.state.destBlend = e_BlendFactor::InvSrcAlpha;
        const auto width = static_cast<float>(texture.GetWidth());
        const auto height = static_cast<float>(texture.GetHeight());
        // Corners in pixels and texture coordinates: the whole texture, one texel a pixel.
        float x0 = static_cast<float>(place(random)) - 0.5f;
        // The 0.75 scale keeps some rows on the grid and moves others off it: place 8 gives 5.5,
        // while place 3 gives 1.75, a quarter pixel off.
        float y0 = static_cast<float>(place(random)) * 0.75f - 0.5f;
        float w = width;
        float h = height;
        float u0 = 0.0f;
        float v0 = 0.0f;
        float u1 = 1.0f;
        float v1 = 1.0f;
        // kind runs from 0 to 9: six cases vary the quad, and the other four keep the whole
        // texture at one texel a pixel.
        switch (kind(random)) {
        case 0:
            x0 += 0.25f;
            break;
        case 1:
            std::swap(u0, u1);
            break;
        case 2:
            w *= 2.0f;
            break;
        case 3:
            std::swap(v0, v1);
            break;
        case 4:
            // Coordinates from -0.25 to 1.25 over 1.5 widths keep one texel a pixel but reach a
            // quarter texture past both edges, where clamping and wrapping differ.
            u0 = -0.25f;
            u1 = 1.25f;
            w *= 1.5f;
            break;
        case 5:
            // A cell of a quarter of the texture each way, at its texels.
            u0 = 0.25f;
            v0 = 0.5f;
            u1 = 0.5f;
            v1 = 0.75f;
            // For a 64 by 64 texture this is a 16 by 16 pixel quad showing texels 16 to 31 across
            // and 32 to 47 down; for the 50 by 30 texture the quad is 12.5 by 7.5 pixels.
            w /= 4.0f;
            h /= 4.0f;
            break;
        default:
            break;
        }
        // Rows hold x, y, u, v for the top left, top right, bottom left and bottom right corners.
        const float corners[4][4] = {
            {x0, y0, u0, v0}, {x0 + w, y0, u1, v0}, {x0, y0 + h, u0, v1}, {x0 + w, y0 + h, u1, v1}};
        for (const int c : {0, 1, 2, 1, 3, 2}) {
            RasterVertex vertex;
            vertex.x = corners[c][0];
            vertex.y = corners[c][1];
            vertex.uv[0][0] = corners[c][2];
            vertex.uv[0][1] = corners[c][3];
            // Alpha rises by 40 a corner, from 100 at the top left to 220 at the bottom right, so
            // it varies across the quad and the blend differs from pixel to pixel.
            vertex.color[3] = static_cast<float>(100 + 40 * c);
            draw.vertices.push_back(vertex);
        }
    }
    return draws;
}

// Counts calls to the centred fetch over every render that uses CountingCentredFetch; the kernel
// slot takes a plain function, so the count lives outside it.
int s_CentredRows = 0;

// Counts the call and then forwards it to the default table's centred fetch, so the picture itself
// is unchanged.
void CountingCentredFetch(const SpanTexture & texture, const SpanCoords & coords, int x, int count, std::uint32_t * out)
{
    ++s_CentredRows;
    GetSpanKernels().fetchLinearCentred(texture, coords, x, count, out);
}

// Where pixels fall on texel centres one to one, the texels are copied instead of filtered:
// every byte must be the filter's.
TEST(RasterizerTexelCentresTest, CopiedTexelsGiveTheFiltersBytes)
{
    RefCounterPtr<ResourceRegistry> registry(new ResourceRegistry());
    std::mt19937 random(3);
    std::vector<RefCounterPtr<SoftwareSurface>> textures;
    // Five sizes: square and not, power-of-two and not, and 1 by 1. Every byte, alpha included, is
    // random.
    for (const auto & size : {std::pair<unsigned, unsigned>(64, 64), {50, 30}, {128, 32}, {1, 1}, {33, 7}}) {
        textures.emplace_back(new SoftwareSurface(*registry, e_Format::A8R8G8B8, size.first, size.second, 0,
                                                  e_Pool::Managed, e_ResourceType::Surface));
        for (unsigned i = 0; i < size.first * size.second * 4; ++i) {
            textures.back()->GetBits()[i] = static_cast<std::uint8_t>(random());
        }
        textures.back()->MarkChanged();
    }
    std::vector<RasterDraw> draws = TexelCentreScene(textures);
    RasterWorkers workers(2);
    // Renders the whole scene in one call onto a fresh 320 by 240 target with the given kernel
    // table, and returns a copy of its pixels.
    const auto draw = [&](const SpanKernels & kernels) {
        RefCounterPtr<SoftwareSurface> target(new SoftwareSurface(*registry, e_Format::X8R8G8B8, 320, 240, 0,
                                                                  e_Pool::Managed, e_ResourceType::Surface));
        std::vector<const RasterDraw *> all;
        for (RasterDraw & each : draws) {
            each.state.target = target.Get();
            all.push_back(&each);
        }
        RasterizeDraws(all, kernels, workers);
        return std::vector<std::uint32_t>(target->GetTexels(), target->GetTexels() + 320 * 240);
    };
    // The AVX2 table comes as a pointer and is skipped when it is null.
    for (const SpanKernels * kernels : {&GetSse2SpanKernels(), GetAvx2SpanKernels()}) {
        if (!kernels) {
            continue;
        }
        // A copy of the table whose centred slot holds the general bilinear fetch, so the two
        // renders differ only in whether centred spans are copied or filtered.
        SpanKernels filtering = *kernels;
        filtering.fetchLinearCentred = kernels->fetchLinear;
        EXPECT_EQ(draw(*kernels), draw(filtering)) << kernels->name;
    }
    // The scene does take the copying path.
    SpanKernels counting = GetSpanKernels();
    counting.fetchLinearCentred = CountingCentredFetch;
    draw(counting);
    EXPECT_GT(s_CentredRows, 1000);
}

// A textured, blended scene on the device, drawn with 1 to 4 threads.
std::vector<std::uint32_t> DrawScene(unsigned threads)
{
    PresentParameters params;
    params.backBufferWidth = 320;
    params.backBufferHeight = 240;
    params.backBufferFormat = e_Format::X8R8G8B8;
    RefCounterPtr<SoftwareDevice> device(new SoftwareDevice(Caps(), 64u << 20, params));
    device->SetRasterThreads(threads);
    // No culling, so the random triangles are drawn whichever way they wind.
    device->SetRenderState(e_RenderState::CullMode, static_cast<unsigned>(e_Cull::None));
    // Left 0, right 320, bottom 240, top 0: vertex x and y are back-buffer pixels, with y growing
    // downwards.
    device->SetTransform(e_Transform::Projection, MatrixOrthoOffCenterLH(0, 320, 240, 0, -1, 1));
    // Fixed seed: each call draws the same texture and triangles, whatever the thread count.
    std::mt19937 random(11);
    std::vector<std::uint32_t> texels(64 * 64);
    for (std::uint32_t & texel : texels) {
        texel = random();
    }
    RefCounterPtr<SoftwareTexture> texture;
    device->CreateTexture(64, 64, 1, 0, e_Format::A8R8G8B8, e_Pool::Managed, texture);
    RefCounterPtr<SoftwareSurface> level;
    texture->GetSurfaceLevel(0, level);
    const RectT<int> whole(0, 0, 64, 64);
    LoadSurfaceFromMemory(*level, nullptr, texels.data(), e_Format::A8R8G8B8, 64 * 4, whole);
    device->SetTexture(0, texture.Get());
    for (const e_StageState filter : {e_StageState::MinFilter, e_StageState::MagFilter}) {
        device->SetTextureStageState(0, filter, static_cast<unsigned>(e_Filter::Linear));
    }
    device->SetTextureStageState(0, e_StageState::AlphaOp, static_cast<unsigned>(e_TextureOp::Modulate));
    device->SetTextureStageState(0, e_StageState::AlphaArg2, static_cast<unsigned>(e_TextureArg::Diffuse));
    device->SetTextureStageState(0, e_StageState::ColorArg2, static_cast<unsigned>(e_TextureArg::Diffuse));
    device->SetRenderState(e_RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(e_RenderState::SrcBlend, static_cast<unsigned>(e_BlendFactor::SrcAlpha));
    device->SetRenderState(e_RenderState::DestBlend, static_cast<unsigned>(e_BlendFactor::InvSrcAlpha));
    // Position, diffuse colour and one coordinate pair, in the order the FVF flags below name
    // them.
    struct Vertex {
        float x, y, z;
        std::uint32_t argb;
        float u, v;
    };
    // Positions from -40 to 360 reach past all four edges. The same values divided by 100 give
    // texture coordinates from -0.4 to 3.6, so the texture is sampled past its edges.
    std::uniform_real_distribution<float> position(-40.0f, 360.0f);
    std::vector<Vertex> vertices;
    // 60 vertices make the 20 triangles of the list drawn below.
    for (int i = 0; i < 60; ++i) {
        vertices.push_back(Vertex{position(random), position(random), 0, static_cast<std::uint32_t>(random()),
                                  position(random) / 100.0f, position(random) / 100.0f});
    }
    RefCounterPtr<SoftwareBuffer> buffer;
    device->CreateVertexBuffer(static_cast<unsigned>(vertices.size() * sizeof(Vertex)), 0,
                               c_FvfXyz | c_FvfDiffuse | c_FvfTex1, e_Pool::Managed, buffer);
    std::uint8_t * data = nullptr;
    buffer->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex));
    buffer->Unlock();
    device->SetStreamSource(0, buffer.Get(), sizeof(Vertex));
    device->SetVertexShader(c_FvfXyz | c_FvfDiffuse | c_FvfTex1);
    device->BeginScene();
    device->Clear(0, nullptr, c_ClearTarget, 0xFF204060u, 1.0f, 0);
    device->DrawPrimitive(e_Primitive::TriangleList, 0, 20);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    return device->GetPresentedImage();
}

TEST(RasterizerThreadsTest, ThePictureIsTheSameForAnyThreadCount)
{
    // One thread is the reference; 2, 3 and 4 threads must give exactly the same pixels.
    const std::vector<std::uint32_t> alone = DrawScene(1);
    for (unsigned threads = 2; threads <= 4; ++threads) {
        EXPECT_EQ(DrawScene(threads), alone) << threads << " threads";
    }
}

} // namespace
} // namespace zyn::impl::dx8
