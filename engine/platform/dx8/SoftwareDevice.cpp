/*
 * Emulates a drawing device in software. The Set calls only store state. Each draw turns that
 * state into a queued record, transforms and culls its triangles, and hands them to the
 * rasterizer, which fills later. The queued fill runs through the registry's pending work before
 * anything reads or changes a surface, and before the target changes. Present copies the back
 * buffer straight into the SDL window when the layouts match; otherwise it decodes and stretches
 * it. Read-back then takes the picture from the window or from the decoded copy. Reset needs every
 * default-pool resource released.
 */
#include "engine/platform/dx8/SoftwareDevice.h"

#include "engine/platform/dx8/RasterWorkers.h"
#include "engine/platform/dx8/Rasterizer.h"
#include "engine/platform/dx8/SpanKernels.h"
#include "engine/platform/dx8/Texels.h"
#include "engine/platform/RunHook.h"
#include "engine/runtime/PowerOfTwo.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace zyn::impl::dx8 {
namespace {

constexpr unsigned c_FloatBytes = 4;
// Threads that fill a frame unless told otherwise: a few are enough for full frames, and
// the game has other work for the rest of the processor.
constexpr unsigned c_DefaultRasterThreads = 4;

// The second-set bit wins over the first, so the count is 0, 1 or 2.
unsigned TextureSets(unsigned fvf)
{
    if (fvf & c_FvfTex2) {
        return 2;
    }
    return (fvf & c_FvfTex1) ? 1 : 0;
}

// Bytes the layout needs per vertex, e.g. position, diffuse and one set give 12 + 4 + 8 = 24; Draw
// refuses a stride below this.
unsigned VertexBytes(unsigned fvf)
{
    return ((fvf & c_FvfXyz) ? 3 * c_FloatBytes : 0) + ((fvf & c_FvfDiffuse) ? 4 : 0) + TextureSets(fvf) * 8;
}

// Copied byte-wise because a vertex with an arbitrary stride need not start on a float boundary.
float ReadFloat(const std::uint8_t * p)
{
    float value = 0.0f;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

} // namespace

// The registry is counted, so resources made here keep it after the device is gone; the
// pending-work callback captures this device, which is why the destructor clears it.
SoftwareDevice::SoftwareDevice(const Caps & caps, unsigned textureMemory, const PresentParameters & params)
    : m_pRegistry(new ResourceRegistry()), m_Caps(caps), m_TextureMemory(textureMemory), m_Params(params),
      m_pKernels(&GetSpanKernels())
{
    // hardware_concurrency may report 0, hence at least 1; e.g. 16 cores give 4 threads and an
    // unknown count gives 1.
    SetRasterThreads(std::min(c_DefaultRasterThreads, std::max(1u, std::thread::hardware_concurrency())));
    m_pRegistry->SetPendingWork([this] { FinishDraws(); });
    // The back buffer comes first because the default viewport takes its size.
    CreateBackBuffer();
    SetDefaultStates();
}

SoftwareDevice::~SoftwareDevice()
{
    // Resources may outlive the device; its queued draws go with it.
    m_pRegistry->SetPendingWork(nullptr);
}

void SoftwareDevice::SetRasterThreads(unsigned threads)
{
    m_pWorkers = std::make_unique<RasterWorkers>(std::max(1u, threads));
}

// Queued draws are filled with the kernels in force when they were added, before the new ones
// apply.
void SoftwareDevice::SetSpanKernels(const SpanKernels & kernels)
{
    m_pRegistry->FinishPendingWork();
    m_pKernels = &kernels;
}

unsigned SoftwareDevice::GetRasterThreads() const
{
    return m_pWorkers->GetThreadCount();
}

void SoftwareDevice::CreateBackBuffer()
{
    // An unknown format becomes X8R8G8B8 and a zero size becomes 1, so the back buffer always has
    // at least one texel.
    const e_Format format = m_Params.backBufferFormat == e_Format::Unknown ? e_Format::X8R8G8B8
                                                                              : m_Params.backBufferFormat;
    // Managed, not default, so the back buffer never counts against the zero that Reset needs.
    m_pBackBuffer = new SoftwareSurface(*m_pRegistry, format, std::max(1u, m_Params.backBufferWidth),
                                        std::max(1u, m_Params.backBufferHeight), c_UsageRenderTarget,
                                        e_Pool::Managed, e_ResourceType::Surface);
}

void SoftwareDevice::SetDefaultStates()
{
    // Everything starts at zero; only the states listed below have other defaults.
    std::fill(std::begin(m_RenderStates), std::end(m_RenderStates), 0u);
    m_RenderStates[static_cast<int>(e_RenderState::ZEnable)] = 1;
    m_RenderStates[static_cast<int>(e_RenderState::Lighting)] = 1;
    m_RenderStates[static_cast<int>(e_RenderState::CullMode)] = static_cast<unsigned>(e_Cull::CounterClockwise);
    m_RenderStates[static_cast<int>(e_RenderState::SrcBlend)] = static_cast<unsigned>(e_BlendFactor::One);
    m_RenderStates[static_cast<int>(e_RenderState::DestBlend)] = static_cast<unsigned>(e_BlendFactor::Zero);
    m_RenderStates[static_cast<int>(e_RenderState::BlendOp)] = static_cast<unsigned>(e_BlendOp::Add);
    m_RenderStates[static_cast<int>(e_RenderState::TextureFactor)] = 0xFFFFFFFFu;
    // Stage 0 modulates its texture with the current colour and takes alpha from the texture;
    // later stages are disabled, so the cascade stops after stage 0.
    for (int s = 0; s < c_StageCount; ++s) {
        unsigned * states = m_StageStates[s];
        states[static_cast<int>(e_StageState::ColorOp)] =
            static_cast<unsigned>(s == 0 ? e_TextureOp::Modulate : e_TextureOp::Disable);
        states[static_cast<int>(e_StageState::ColorArg1)] = static_cast<unsigned>(e_TextureArg::Texture);
        states[static_cast<int>(e_StageState::ColorArg2)] = static_cast<unsigned>(e_TextureArg::Current);
        states[static_cast<int>(e_StageState::AlphaOp)] =
            static_cast<unsigned>(s == 0 ? e_TextureOp::SelectArg1 : e_TextureOp::Disable);
        states[static_cast<int>(e_StageState::AlphaArg1)] = static_cast<unsigned>(e_TextureArg::Texture);
        states[static_cast<int>(e_StageState::AlphaArg2)] = static_cast<unsigned>(e_TextureArg::Current);
        states[static_cast<int>(e_StageState::MinFilter)] = static_cast<unsigned>(e_Filter::Point);
        states[static_cast<int>(e_StageState::MagFilter)] = static_cast<unsigned>(e_Filter::Point);
        states[static_cast<int>(e_StageState::AddressU)] = static_cast<unsigned>(e_Address::Wrap);
        states[static_cast<int>(e_StageState::AddressV)] = static_cast<unsigned>(e_Address::Wrap);
    }
    for (Matrix & m : m_Transforms) {
        m = Matrix::Identity();
    }
    m_Viewport = Viewport();
    m_Viewport.width = m_pBackBuffer->GetWidth();
    m_Viewport.height = m_pBackBuffer->GetHeight();
    m_PixelShader = 0;
}

// Drops the device's own references, so resources held only by the device are freed before Reset
// counts them.
void SoftwareDevice::UnbindAll()
{
    m_pRenderTarget.Reset();
    for (RefCounterPtr<SoftwareTexture> & texture : m_pTextures) {
        texture.Reset();
    }
    m_pStream.Reset();
    m_pIndices.Reset();
}

Result SoftwareDevice::Reset(PresentParameters & params)
{
    // A scripted result is returned before anything changes.
    if (m_ScriptedReset != c_Ok) {
        return m_ScriptedReset;
    }
    // Queued records hold their target and textures; finishing the draws releases those references
    // before the count is checked.
    m_pRegistry->FinishPendingWork();
    UnbindAll();
    // Any live default-pool resource fails the reset. The bindings are already dropped, so the
    // caller releases its resources and calls again.
    if (m_pRegistry->GetDefaultPoolCount() != 0) {
        return c_InvalidCall;
    }
    m_Params = params;
    CreateBackBuffer();
    // The back buffer is new, so the render target is pointed at it explicitly.
    m_pRenderTarget = m_pBackBuffer;
    SetDefaultStates();
    m_InScene = false;
    m_CooperativeLevel = c_Ok;
    return c_Ok;
}

Result SoftwareDevice::GetDeviceCaps(Caps & caps) const
{
    caps = m_Caps;
    return c_Ok;
}

Result SoftwareDevice::BeginScene()
{
    if (m_InScene) {
        return c_InvalidCall;
    }
    m_InScene = true;
    return c_Ok;
}

Result SoftwareDevice::EndScene()
{
    if (!m_InScene) {
        return c_InvalidCall;
    }
    m_InScene = false;
    return c_Ok;
}

Result SoftwareDevice::Clear(unsigned count, const RectT<int> * rects, unsigned flags, std::uint32_t argb, float,
                             unsigned)
{
    // Depth and stencil are not kept, so only the target flag does anything; without it the call
    // returns the cooperative level, which is c_Ok on a working device.
    if (m_CooperativeLevel != c_Ok || (flags & c_ClearTarget) == 0) {
        return m_CooperativeLevel;
    }
    m_pRegistry->FinishPendingWork();
    RefCounterPtr<SoftwareSurface> target;
    GetRenderTarget(target);
    const RectT<int> viewport(static_cast<int>(m_Viewport.x), static_cast<int>(m_Viewport.y),
                              static_cast<int>(m_Viewport.x + m_Viewport.width),
                              static_cast<int>(m_Viewport.y + m_Viewport.height));
    const RectT<int> whole(0, 0, static_cast<int>(target->GetWidth()), static_cast<int>(target->GetHeight()));
    std::vector<RectT<int>> areas;
    // No rectangles means the whole viewport.
    if (count == 0 || !rects) {
        areas.push_back(viewport);
    } else {
        areas.assign(rects, rects + count);
    }
    // The colour is encoded once in the target's format, then copied texel by texel.
    const unsigned texelBytes = FormatBlockBytes(target->GetFormat());
    std::uint8_t texel[4] = {};
    WriteTexel(target->GetFormat(), texel, argb);
    for (const RectT<int> & area : areas) {
        RectT<int> inViewport;
        RectT<int> r;
        // Each rectangle is clipped to the viewport, then to the surface; whatever falls outside
        // is skipped.
        if (!area.Intersect(viewport, inViewport) || !inViewport.Intersect(whole, r)) {
            continue;
        }
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint8_t * p = target->GetBits() + static_cast<std::ptrdiff_t>(y) * target->GetPitch() +
                               static_cast<std::ptrdiff_t>(r.left) * texelBytes;
            // Four-byte texels are filled a word at a time; the memcpy reads the encoded bytes as
            // a word without aliasing them.
            if (texelBytes == 4) {
                std::uint32_t word = 0;
                std::memcpy(&word, texel, sizeof(word));
                std::fill_n(reinterpret_cast<std::uint32_t *>(p), r.right - r.left, word);
                continue;
            }
            for (int x = r.left; x < r.right; ++x, p += texelBytes) {
                std::memcpy(p, texel, texelBytes);
            }
        }
    }
    target->MarkChanged();
    return c_Ok;
}

Result SoftwareDevice::Present(const RectT<int> * source, const RectT<int> * destination, void * window,
                               const void * dirty)
{
    // Only a whole-back-buffer present to the device's own window is supported: any source or
    // destination rectangle, window override or dirty region is refused, and so is a present
    // inside a scene.
    if (source || destination || window || dirty || m_InScene) {
        return c_InvalidCall;
    }
    if (m_CooperativeLevel != c_Ok) {
        return m_CooperativeLevel;
    }
    // The queued draws must land before the back buffer is read.
    m_pRegistry->FinishPendingWork();
    const SoftwareSurface & back = *m_pBackBuffer;
    m_PresentedSize = PointT<int>(static_cast<int>(back.GetWidth()), static_cast<int>(back.GetHeight()));
    // Cleared so read-back uses the decoded copy unless CopyIntoWindow records a window.
    m_PresentedWindow = 0;
    ++m_PresentCount;
    auto * shown = static_cast<SDL_Window *>(m_Params.deviceWindow);
    // Without a window, or when the direct copy is not possible, the frame is decoded to ARGB
    // words; it is stretched into the window only if there is one.
    if (!shown || !CopyIntoWindow(shown)) {
        m_Presented.resize(static_cast<std::size_t>(back.GetWidth()) * back.GetHeight());
        DecodeTexels(back.GetFormat(), back.GetBits(), back.GetPitch(), back.GetWidth(), back.GetHeight(),
                     m_Presented.data());
        if (shown) {
            StretchIntoWindow(shown);
        }
    }
    if (RunHook * hook = RunHook::Get(); hook && shown) {
        // The hook gets a reader rather than the pixels, so the picture is read back only when it
        // is wanted.
        hook->OnFramePresented(SDL_GetWindowID(shown), [this](FramePicture & picture) { return ReadPresented(picture); });
    }
    return c_Ok;
}

namespace {

// The window's surface, a plain framebuffer: the picture is made in memory, not drawn
// through GL textures.
SDL_Surface * WindowSurface(SDL_Window * window)
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface * screen = SDL_GetWindowSurface(window);
    // A surface of zero size is treated as no surface.
    return screen && screen->w > 0 && screen->h > 0 ? screen : nullptr;
}

bool IsWordLayout(std::uint32_t format)
{
    // Both formats store each pixel as one 32-bit word with red, green and blue in the same places
    // as the back buffer, so rows copy straight across.
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

} // namespace

bool SoftwareDevice::CopyIntoWindow(SDL_Window * window)
{
    const SoftwareSurface & back = *m_pBackBuffer;
    const e_Format format = back.GetFormat();
    // Only 32-bit back buffers, a window of the same size and a word layout take this path;
    // otherwise the caller falls back to decode and stretch.
    if (format != e_Format::X8R8G8B8 && format != e_Format::A8R8G8B8) {
        return false;
    }
    SDL_Surface * screen = WindowSurface(window);
    if (!screen || screen->w != m_PresentedSize.x || screen->h != m_PresentedSize.y ||
        !IsWordLayout(screen->format->format) || (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0)) {
        return false;
    }
    // The one copy of the frame: the window's memory then holds the presented picture,
    // which read-back takes from there.
    // Without alpha in memory, texels read as opaque.
    const std::uint32_t opaque = format == e_Format::X8R8G8B8 ? 0xFF000000u : 0u;
    for (int y = 0; y < screen->h; ++y) {
        const std::uint8_t * from = back.GetBits() + static_cast<std::ptrdiff_t>(y) * back.GetPitch();
        auto * to = static_cast<std::uint8_t *>(screen->pixels) + static_cast<std::ptrdiff_t>(y) * screen->pitch;
        CopyTexelRow(from, to, static_cast<unsigned>(screen->w), opaque);
    }
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
    SDL_UpdateWindowSurface(window);
    // Read-back will take the picture from this window's memory.
    m_PresentedWindow = SDL_GetWindowID(window);
    return true;
}

void SoftwareDevice::StretchIntoWindow(SDL_Window * window)
{
    SDL_Surface * screen = WindowSurface(window);
    if (!screen) {
        return;
    }
    // A back buffer of another size than the window is stretched over it.
    const std::uint32_t * rows = m_Presented.data();
    std::vector<std::uint32_t> stretched;
    // Nearest-neighbour stretch: source row y*srcH/dstH, column x*srcW/dstW; e.g. a 640-wide back
    // buffer in a 1280-wide window maps column 3 to 3*640/1280 = 1.
    if (screen->w != m_PresentedSize.x || screen->h != m_PresentedSize.y) {
        stretched.resize(static_cast<std::size_t>(screen->w) * screen->h);
        for (int y = 0; y < screen->h; ++y) {
            const std::uint32_t * from = m_Presented.data() +
                                         static_cast<std::size_t>(y * m_PresentedSize.y / screen->h) * m_PresentedSize.x;
            for (int x = 0; x < screen->w; ++x) {
                stretched[static_cast<std::size_t>(y) * screen->w + x] = from[x * m_PresentedSize.x / screen->w];
            }
        }
        rows = stretched.data();
    }
    // If the surface cannot be locked, the window keeps its old contents.
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) {
        return;
    }
    // SDL converts the ARGB words into whatever format the window surface uses.
    SDL_ConvertPixels(screen->w, screen->h, SDL_PIXELFORMAT_ARGB8888, rows, screen->w * 4, screen->format->format,
                      screen->pixels, screen->pitch);
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
    SDL_UpdateWindowSurface(window);
}

const std::vector<std::uint32_t> & SoftwareDevice::GetPresentedImage() const
{
    // m_PresentedWindow marks a picture still in window memory; once read it is cleared, so later
    // calls return the cached copy.
    if (m_PresentedWindow == 0) {
        return m_Presented;
    }
    SDL_Window * window = SDL_GetWindowFromID(m_PresentedWindow);
    // Cleared before the read, so a failed read is not retried; the picture then stays black.
    m_PresentedWindow = 0;
    m_Presented.assign(static_cast<std::size_t>(m_PresentedSize.x) * m_PresentedSize.y, 0u);
    SDL_Surface * screen = window ? WindowSurface(window) : nullptr;
    // A window resized since the present no longer holds the picture: it reads as black.
    if (!screen || screen->w != m_PresentedSize.x || screen->h != m_PresentedSize.y ||
        !IsWordLayout(screen->format->format) || (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0)) {
        return m_Presented;
    }
    // Copied row by row because the window's pitch may be wider than width * 4.
    for (int y = 0; y < screen->h; ++y) {
        std::memcpy(m_Presented.data() + static_cast<std::size_t>(y) * m_PresentedSize.x,
                    static_cast<const std::uint8_t *>(screen->pixels) + static_cast<std::ptrdiff_t>(y) * screen->pitch,
                    static_cast<std::size_t>(m_PresentedSize.x) * 4);
    }
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
    return m_Presented;
}

bool SoftwareDevice::ReadPresented(FramePicture & picture) const
{
    // There is nothing to read before the first present.
    if (m_PresentedSize.x <= 0 || m_PresentedSize.y <= 0) {
        return false;
    }
    picture.width = m_PresentedSize.x;
    picture.height = m_PresentedSize.y;
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    // The hook takes bytes in R, G, B, A order, so the ARGB words are converted.
    return SDL_ConvertPixels(picture.width, picture.height, SDL_PIXELFORMAT_ARGB8888, GetPresentedImage().data(),
               picture.width * 4, SDL_PIXELFORMAT_RGBA32, picture.rgba.data(), picture.width * 4) == 0;
}

Result SoftwareDevice::SetRenderState(e_RenderState state, unsigned value)
{
    // Sets are range-checked; GetRenderState and GetTextureStageState are not, so callers must
    // pass valid values.
    if (static_cast<int>(state) < 0 || state >= e_RenderState::Count) {
        return c_InvalidCall;
    }
    m_RenderStates[static_cast<int>(state)] = value;
    return c_Ok;
}

unsigned SoftwareDevice::GetRenderState(e_RenderState state) const
{
    return m_RenderStates[static_cast<int>(state)];
}

Result SoftwareDevice::SetTextureStageState(unsigned stage, e_StageState state, unsigned value)
{
    if (stage >= static_cast<unsigned>(c_StageCount) || state >= e_StageState::Count) {
        return c_InvalidCall;
    }
    m_StageStates[stage][static_cast<int>(state)] = value;
    return c_Ok;
}

unsigned SoftwareDevice::GetTextureStageState(unsigned stage, e_StageState state) const
{
    return m_StageStates[stage][static_cast<int>(state)];
}

Result SoftwareDevice::SetTexture(unsigned stage, SoftwareTexture * texture)
{
    if (stage >= static_cast<unsigned>(c_StageCount)) {
        return c_InvalidCall;
    }
    // The device keeps its own reference; each draw also copies it into its record.
    m_pTextures[stage] = texture;
    return c_Ok;
}

SoftwareTexture * SoftwareDevice::GetTexture(unsigned stage) const
{
    return stage < static_cast<unsigned>(c_StageCount) ? m_pTextures[stage].Get() : nullptr;
}

Result SoftwareDevice::SetViewport(const Viewport & viewport)
{
    RefCounterPtr<SoftwareSurface> target;
    GetRenderTarget(target);
    // Checked against the current target, which SetRenderTarget also resets the viewport to; set
    // the target first.
    if (viewport.x + viewport.width > target->GetWidth() || viewport.y + viewport.height > target->GetHeight()) {
        return c_InvalidCall;
    }
    m_Viewport = viewport;
    return c_Ok;
}

Result SoftwareDevice::SetTransform(e_Transform type, const Matrix & matrix)
{
    m_Transforms[static_cast<int>(type)] = matrix;
    return c_Ok;
}

const Matrix & SoftwareDevice::GetTransform(e_Transform type) const
{
    return m_Transforms[static_cast<int>(type)];
}

Result SoftwareDevice::CreateVertexBuffer(unsigned length, unsigned usage, unsigned fvf, e_Pool pool,
                                          RefCounterPtr<SoftwareBuffer> & out)
{
    // Reset first, so a failure leaves the out pointer empty.
    out.Reset();
    if (length == 0) {
        return c_InvalidCall;
    }
    out = new SoftwareBuffer(*m_pRegistry, e_ResourceType::VertexBuffer, length, usage, fvf, pool);
    return c_Ok;
}

// The format is not kept: DrawIndexedPrimitive always reads 16-bit little-endian indices.
Result SoftwareDevice::CreateIndexBuffer(unsigned length, unsigned usage, e_Format, e_Pool pool,
                                         RefCounterPtr<SoftwareBuffer> & out)
{
    out.Reset();
    if (length == 0) {
        return c_InvalidCall;
    }
    out = new SoftwareBuffer(*m_pRegistry, e_ResourceType::IndexBuffer, length, usage, 0, pool);
    return c_Ok;
}

Result SoftwareDevice::CreateTexture(unsigned width, unsigned height, unsigned levels, unsigned usage,
                                     e_Format format, e_Pool pool, RefCounterPtr<SoftwareTexture> & out)
{
    out.Reset();
    const bool pow2 = (m_Caps.textureCaps & c_TextureCapsPow2) != 0;
    // Render-target textures must be in the default pool, and DXT sizes must be whole 4 x 4
    // blocks.
    if (width == 0 || height == 0 || width > m_Caps.maxTextureWidth || height > m_Caps.maxTextureHeight ||
        format == e_Format::Unknown || ((usage & c_UsageRenderTarget) != 0 && pool != e_Pool::Default) ||
        (IsDxtFormat(format) && (width % 4 != 0 || height % 4 != 0))) {
        return c_InvalidCall;
    }
    // Under the power-of-two cap, other sizes pass only with the conditional cap, e.g. 640 x 480
    // is refused and 256 x 128 accepted.
    if (pow2 && !(IsPowerOfTwo(width) && IsPowerOfTwo(height)) &&
        (m_Caps.textureCaps & c_TextureCapsNonPow2Conditional) == 0) {
        return c_InvalidCall;
    }
    out = new SoftwareTexture(*m_pRegistry, width, height, levels, usage, format, pool);
    return c_Ok;
}

Result SoftwareDevice::SetStreamSource(unsigned stream, SoftwareBuffer * buffer, unsigned stride)
{
    // Only stream 0 exists; a null buffer unbinds it. The stride is checked when a draw runs.
    if (stream != 0 || (buffer && buffer->GetType() != e_ResourceType::VertexBuffer)) {
        return c_InvalidCall;
    }
    m_pStream = buffer;
    m_Stride = stride;
    return c_Ok;
}

Result SoftwareDevice::SetVertexShader(unsigned fvf)
{
    m_Fvf = fvf;
    return c_Ok;
}

Result SoftwareDevice::SetIndices(SoftwareBuffer * buffer, unsigned baseVertex)
{
    if (buffer && buffer->GetType() != e_ResourceType::IndexBuffer) {
        return c_InvalidCall;
    }
    m_pIndices = buffer;
    // Added to every index at draw time.
    m_BaseVertex = baseVertex;
    return c_Ok;
}

Result SoftwareDevice::DrawIndexedPrimitive(e_Primitive type, unsigned minIndex, unsigned vertexCount,
                                            unsigned startIndex, unsigned primitiveCount)
{
    if (!m_pIndices) {
        return c_InvalidCall;
    }
    // A list uses three indices per triangle and a strip one per triangle plus two, e.g. a strip
    // of 4 triangles reads 6 indices.
    const unsigned count = type == e_Primitive::TriangleList ? primitiveCount * 3 : primitiveCount + 2;
    // Two bytes per index, so the last index read must lie inside the buffer.
    if ((startIndex + count) * 2 > m_pIndices->GetLength()) {
        return c_InvalidCall;
    }
    m_Indices.resize(count);
    const std::uint8_t * data = m_pIndices->GetData() + static_cast<std::size_t>(startIndex) * 2;
    for (unsigned i = 0; i < count; ++i) {
        // Assembled little-endian.
        const unsigned index = data[2 * i] | (data[2 * i + 1] << 8);
        // One index outside [minIndex, minIndex + vertexCount) refuses the whole call before
        // anything is drawn.
        if (index < minIndex || index >= minIndex + vertexCount) {
            return c_InvalidCall;
        }
        m_Indices[i] = index;
    }
    return Draw(type, m_BaseVertex);
}

Result SoftwareDevice::DrawPrimitive(e_Primitive type, unsigned startVertex, unsigned primitiveCount)
{
    // Indices 0, 1, 2, ... with startVertex as the base; Draw checks them against the buffer's
    // vertex count.
    const unsigned count = type == e_Primitive::TriangleList ? primitiveCount * 3 : primitiveCount + 2;
    m_Indices.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        m_Indices[i] = i;
    }
    return Draw(type, startVertex);
}

Result SoftwareDevice::Draw(e_Primitive type, unsigned baseVertex)
{
    // A position, a bound stream and a stride that holds the whole layout are required; drawing is
    // only allowed inside a scene.
    if (!m_InScene || !m_pStream || (m_Fvf & c_FvfXyz) == 0 || m_Stride < VertexBytes(m_Fvf)) {
        return c_InvalidCall;
    }
    if (m_CooperativeLevel != c_Ok) {
        // A lost device swallows draws.
        return c_Ok;
    }
    RefCounterPtr<SoftwareSurface> target;
    // NextRecord compares this target with the queued draws' one, so it is looked up first.
    GetRenderTarget(target);
    for (const RefCounterPtr<SoftwareTexture> & texture : m_pTextures) {
        // Sampling the surface being drawn gives no defined picture.
        if (texture && &texture->GetTop() == target.Get()) {
            return c_InvalidCall;
        }
    }
    // May fill the queued draws if the target differs from theirs.
    QueuedDraw & queued = NextRecord(target);
    RasterState & state = queued.state;
    // Records are reused from frame to frame, so the state starts fresh every time.
    state = RasterState();
    state.target = target.Get();
    state.clip = RectT<int>(static_cast<int>(m_Viewport.x), static_cast<int>(m_Viewport.y),
                            static_cast<int>(m_Viewport.x + m_Viewport.width),
                            static_cast<int>(m_Viewport.y + m_Viewport.height));
    state.textureFactor = GetRenderState(e_RenderState::TextureFactor);
    state.blend = GetRenderState(e_RenderState::AlphaBlendEnable) != 0;
    state.srcBlend = static_cast<e_BlendFactor>(GetRenderState(e_RenderState::SrcBlend));
    state.destBlend = static_cast<e_BlendFactor>(GetRenderState(e_RenderState::DestBlend));
    state.blendOp = static_cast<e_BlendOp>(GetRenderState(e_RenderState::BlendOp));
    // Handle 0, or one since deleted, finds nothing and leaves the stage cascade in use. The
    // record's shared pointer keeps the program alive through the queued fill even if it is
    // deleted meanwhile.
    const auto shader = m_Shaders.find(m_PixelShader);
    if (shader != m_Shaders.end()) {
        queued.shader = shader->second;
        state.shader = queued.shader.get();
    }
    for (int s = 0; s < c_StageCount; ++s) {
        const unsigned * states = m_StageStates[s];
        RasterStage & stage = state.stages[s];
        // The state holds plain pointers; the record's counted references keep the textures alive
        // until the fill.
        queued.textures[s] = m_pTextures[s];
        stage.texture = m_pTextures[s] ? &m_pTextures[s]->GetTop() : nullptr;
        stage.colorOp = static_cast<e_TextureOp>(states[static_cast<int>(e_StageState::ColorOp)]);
        stage.colorArg1 = static_cast<e_TextureArg>(states[static_cast<int>(e_StageState::ColorArg1)]);
        stage.colorArg2 = static_cast<e_TextureArg>(states[static_cast<int>(e_StageState::ColorArg2)]);
        stage.alphaOp = static_cast<e_TextureOp>(states[static_cast<int>(e_StageState::AlphaOp)]);
        stage.alphaArg1 = static_cast<e_TextureArg>(states[static_cast<int>(e_StageState::AlphaArg1)]);
        stage.alphaArg2 = static_cast<e_TextureArg>(states[static_cast<int>(e_StageState::AlphaArg2)]);
        // Only the magnification filter chooses linear sampling; the minification filter is not
        // read.
        stage.linear = states[static_cast<int>(e_StageState::MagFilter)] == static_cast<unsigned>(e_Filter::Linear);
        stage.clampU = states[static_cast<int>(e_StageState::AddressU)] == static_cast<unsigned>(e_Address::Clamp);
        stage.clampV = states[static_cast<int>(e_StageState::AddressV)] == static_cast<unsigned>(e_Address::Clamp);
        // Stage s reads coordinate set s; with one set, fetch copies set 0 into set 1, so both
        // stages see the same coordinates.
        stage.coordSet = static_cast<unsigned>(s);
    }

    // Row vectors: a point goes through World, then View, then Projection.
    const Matrix transform =
        m_Transforms[static_cast<int>(e_Transform::World)] * m_Transforms[static_cast<int>(e_Transform::View)] *
        m_Transforms[static_cast<int>(e_Transform::Projection)];
    const unsigned sets = TextureSets(m_Fvf);
    // Whole vertices in the buffer, e.g. 100 bytes at stride 24 give 4; an index at or past this
    // stops the draw.
    const unsigned vertexTotal = m_pStream->GetLength() / m_Stride;
    const auto fetch = [&](unsigned index, RasterVertex & v) {
        const std::uint8_t * p = m_pStream->GetData() + static_cast<std::size_t>(index) * m_Stride;
        const float x = ReadFloat(p);
        const float y = ReadFloat(p + 4);
        const float z = ReadFloat(p + 8);
        p += 12;
        const float * m0 = transform.m[0];
        const float * m1 = transform.m[1];
        const float * m2 = transform.m[2];
        const float * m3 = transform.m[3];
        const float cx = x * m0[0] + y * m1[0] + z * m2[0] + m3[0];
        const float cy = x * m0[1] + y * m1[1] + z * m2[1] + m3[1];
        // Only x, y and w are needed: z feeds w but no depth is kept, and a w of 0 is taken as 1
        // rather than divided by.
        const float cw = x * m0[3] + y * m1[3] + z * m2[3] + m3[3];
        const float w = cw == 0.0f ? 1.0f : cw;
        // Maps -1..1 onto the viewport with y turned downward, e.g. at width 640 a centred x lands
        // at viewport x + 320.
        v.x = static_cast<float>(m_Viewport.x) + (cx / w + 1.0f) * 0.5f * static_cast<float>(m_Viewport.width);
        v.y = static_cast<float>(m_Viewport.y) + (1.0f - cy / w) * 0.5f * static_cast<float>(m_Viewport.height);
        if (m_Fvf & c_FvfDiffuse) {
            // Stored as 0xAARRGGBB: blue, green, red, alpha in memory.
            v.color[0] = p[2];
            v.color[1] = p[1];
            v.color[2] = p[0];
            v.color[3] = p[3];
            p += 4;
        }
        for (unsigned set = 0; set < sets; ++set, p += 8) {
            v.uv[set][0] = ReadFloat(p);
            v.uv[set][1] = ReadFloat(p + 4);
        }
        if (sets == 1) {
            v.uv[1][0] = v.uv[0][0];
            v.uv[1][1] = v.uv[0][1];
        }
    };
    const auto cull = static_cast<e_Cull>(GetRenderState(e_RenderState::CullMode));
    std::vector<RasterVertex> & triangles = m_Triangles;
    triangles.clear();
    RasterVertex v[3];
    // A list advances three indices per triangle, a strip one, so each strip triangle shares two
    // vertices with the one before.
    const std::size_t step = type == e_Primitive::TriangleList ? 3 : 1;
    for (std::size_t i = 0; i + 2 < m_Indices.size(); i += step) {
        for (int k = 0; k < 3; ++k) {
            const unsigned index = baseVertex + m_Indices[i + k];
            if (index >= vertexTotal) {
                // The triangles before the bad index are drawn.
                m_Rasterizer.Add(state, triangles.data(), triangles.size());
                return c_InvalidCall;
            }
            fetch(index, v[k]);
        }
        // Every other triangle of a strip runs the other way round.
        if (type == e_Primitive::TriangleStrip && (i % 2) == 1) {
            std::swap(v[1], v[2]);
        }
        // Twice the signed area; a zero area is never culled, and any other cull mode keeps both
        // windings.
        const float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
        // On screen (y down) a positive area runs clockwise.
        if ((cull == e_Cull::Clockwise && area > 0.0f) || (cull == e_Cull::CounterClockwise && area < 0.0f)) {
            continue;
        }
        // m_Triangles is reused from draw to draw, since Add sets up the primitives at once and
        // keeps no vertices.
        triangles.insert(triangles.end(), v, v + 3);
    }
    m_Rasterizer.Add(state, triangles.data(), triangles.size());
    ++m_DrawCount;
    return c_Ok;
}

SoftwareDevice::QueuedDraw & SoftwareDevice::NextRecord(const RefCounterPtr<SoftwareSurface> & target)
{
    // The draws filled together share their target.
    if (m_QueuedCount > 0 && m_Queue[m_QueuedCount - 1].target != target) {
        // The rasterizer needs every draw added before a fill to share one target, so the earlier
        // draws are filled before one with a new target is recorded.
        m_pRegistry->FinishPendingWork();
    }
    // The queue grows only when every record is in use; after a fill the count returns to 0 and
    // slots are reused from the start.
    if (m_QueuedCount == m_Queue.size()) {
        m_Queue.emplace_back();
    }
    QueuedDraw & record = m_Queue[m_QueuedCount++];
    record.target = target;
    return record;
}

void SoftwareDevice::FinishDraws()
{
    if (m_QueuedCount == 0) {
        return;
    }
    // Surface access made by the fill goes through FinishPendingWork, whose guard makes it return
    // without filling again.
    m_Rasterizer.Fill(*m_pKernels, *m_pWorkers);
    // The records stay for the next frame, not what they read.
    for (std::size_t i = 0; i < m_QueuedCount; ++i) {
        QueuedDraw & record = m_Queue[i];
        record.target.Reset();
        for (RefCounterPtr<SoftwareTexture> & texture : record.textures) {
            texture.Reset();
        }
        record.shader.reset();
    }
    // The next record starts again at slot 0.
    m_QueuedCount = 0;
}

Result SoftwareDevice::GetBackBuffer(unsigned index, e_BackBuffer, RefCounterPtr<SoftwareSurface> & out)
{
    out.Reset();
    // There is a single back buffer.
    if (index != 0) {
        return c_InvalidCall;
    }
    out = m_pBackBuffer;
    return c_Ok;
}

Result SoftwareDevice::SetRenderTarget(SoftwareSurface * target, SoftwareSurface *)
{
    // The queued draws belong to the old target and are filled before it changes.
    m_pRegistry->FinishPendingWork();
    SurfaceDesc desc;
    // The comma fills desc, then tests its usage; a null target means the back buffer.
    if (target && (target->GetDesc(desc), (desc.usage & c_UsageRenderTarget) == 0)) {
        return c_InvalidCall;
    }
    m_pRenderTarget = target;
    RefCounterPtr<SoftwareSurface> current;
    GetRenderTarget(current);
    // The viewport is reset to the whole of the new target.
    m_Viewport = Viewport();
    m_Viewport.width = current->GetWidth();
    m_Viewport.height = current->GetHeight();
    return c_Ok;
}

Result SoftwareDevice::GetRenderTarget(RefCounterPtr<SoftwareSurface> & out) const
{
    out = m_pRenderTarget ? m_pRenderTarget : m_pBackBuffer;
    return c_Ok;
}

Result SoftwareDevice::CopyRects(SoftwareSurface * source, const RectT<int> * rects, unsigned count,
                                 SoftwareSurface * destination, const PointT<int> * points)
{
    // The copy is a raw byte copy, so both surfaces need one format and no block compression; a
    // surface cannot copy onto itself.
    if (!source || !destination || source == destination || source->GetFormat() != destination->GetFormat() ||
        IsDxtFormat(source->GetFormat())) {
        return c_InvalidCall;
    }
    m_pRegistry->FinishPendingWork();
    const RectT<int> whole(0, 0, static_cast<int>(source->GetWidth()), static_cast<int>(source->GetHeight()));
    const RectT<int> target(0, 0, static_cast<int>(destination->GetWidth()),
                            static_cast<int>(destination->GetHeight()));
    // Without rectangles the whole source is copied once and count is ignored; without points each
    // rectangle keeps its position.
    const unsigned n = rects ? count : 1;
    const unsigned texelBytes = FormatBlockBytes(source->GetFormat());
    for (unsigned i = 0; i < n; ++i) {
        const RectT<int> r = rects ? rects[i] : whole;
        const PointT<int> at = points ? points[i] : PointT<int>(r.left, r.top);
        const RectT<int> placed(at.x, at.y, at.x + r.GetWidth(), at.y + r.GetHeight());
        RectT<int> inside;
        RectT<int> placedInside;
        // Each rectangle must be non-empty and lie wholly in the source, and its placed copy
        // wholly in the destination; e.g. 10 wide at x 630 fits a 640-wide target, at 631 it does
        // not. A bad rectangle returns after the ones before it are copied.
        if (r.IsEmpty() || !r.Intersect(whole, inside) || inside != r || !placed.Intersect(target, placedInside) ||
            placedInside != placed) {
            return c_InvalidCall;
        }
        for (int y = 0; y < r.GetHeight(); ++y) {
            const std::uint8_t * from = source->GetBits() + static_cast<std::ptrdiff_t>(r.top + y) * source->GetPitch() +
                                        static_cast<std::ptrdiff_t>(r.left) * texelBytes;
            std::uint8_t * to = destination->GetBits() +
                                static_cast<std::ptrdiff_t>(at.y + y) * destination->GetPitch() +
                                static_cast<std::ptrdiff_t>(at.x) * texelBytes;
            std::memcpy(to, from, static_cast<std::size_t>(r.GetWidth()) * texelBytes);
        }
    }
    destination->MarkChanged();
    return c_Ok;
}

Result SoftwareDevice::CreatePixelShader(const std::uint32_t * tokens, std::size_t count, unsigned & handle)
{
    handle = 0;
    PixelShaderProgram program;
    if (!tokens || Failed(PixelShaderProgram::Decode(std::vector<std::uint32_t>(tokens, tokens + count), program))) {
        return c_InvalidCall;
    }
    // Each success takes the next handle, so a deleted handle is not given out again by this
    // counter.
    handle = m_NextShader++;
    m_Shaders.emplace(handle, std::make_shared<const PixelShaderProgram>(std::move(program)));
    return c_Ok;
}

Result SoftwareDevice::SetPixelShader(unsigned handle)
{
    // Handle 0 selects no shader, so the stage cascade applies.
    if (handle != 0 && m_Shaders.count(handle) == 0) {
        return c_InvalidCall;
    }
    m_PixelShader = handle;
    return c_Ok;
}

Result SoftwareDevice::DeletePixelShader(unsigned handle)
{
    if (m_Shaders.erase(handle) == 0) {
        return c_InvalidCall;
    }
    // Draws already queued keep their own reference to the deleted program.
    if (m_PixelShader == handle) {
        m_PixelShader = 0;
    }
    return c_Ok;
}

} // namespace zyn::impl::dx8
