#pragma once

#include "engine/platform/dx8/DeviceTypes.h"
#include "engine/platform/dx8/PixelShaderProgram.h"
#include "engine/platform/dx8/Rasterizer.h"
#include "engine/platform/dx8/ResourceRegistry.h"
#include "engine/platform/dx8/SoftwareBuffer.h"
#include "engine/platform/dx8/SoftwareSurface.h"
#include "engine/platform/dx8/SoftwareTexture.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

struct SDL_Window;

namespace zyn::impl {
struct FramePicture;
}

namespace zyn::impl::dx8 {

class RasterWorkers;
struct SpanKernels;

// A graphics device that draws in memory: resources, states and draws as the engine's
// Direct3D-style back end uses them. Present shows the back buffer in the SDL window given
// in the present parameters (when there is one) and keeps a copy for read-back. Loss and
// failing resets can be scripted.
class SoftwareDevice : public RefCounter {
public:
    SoftwareDevice(const Caps & caps, unsigned textureMemory, const PresentParameters & params);
    ~SoftwareDevice() override;
    SoftwareDevice(const SoftwareDevice &) = delete;
    SoftwareDevice & operator=(const SoftwareDevice &) = delete;

    // Ok, lost or not reset.
    Result TestCooperativeLevel() const { return m_CooperativeLevel; }
    // Fails while default-pool resources are alive; restores the default states.
    Result Reset(PresentParameters & params);
    Result GetDeviceCaps(Caps & caps) const;
    unsigned GetAvailableTextureMem() const { return m_TextureMemory; }

    Result BeginScene();
    Result EndScene();
    // No rects: the viewport. Only the target flag has an effect.
    Result Clear(unsigned count, const RectT<int> * rects, unsigned flags, std::uint32_t argb, float z,
                 unsigned stencil);
    // Shows the back buffer; source, destination, window override and dirty region must be null.
    Result Present(const RectT<int> * source, const RectT<int> * destination, void * window, const void * dirty);

    Result SetRenderState(e_RenderState state, unsigned value);
    unsigned GetRenderState(e_RenderState state) const;
    Result SetTextureStageState(unsigned stage, e_StageState state, unsigned value);
    unsigned GetTextureStageState(unsigned stage, e_StageState state) const;
    Result SetTexture(unsigned stage, SoftwareTexture * texture);
    SoftwareTexture * GetTexture(unsigned stage) const;
    Result SetViewport(const Viewport & viewport);
    const Viewport & GetViewport() const { return m_Viewport; }
    Result SetTransform(e_Transform type, const Matrix & matrix);
    const Matrix & GetTransform(e_Transform type) const;

    Result CreateVertexBuffer(unsigned length, unsigned usage, unsigned fvf, e_Pool pool,
                              RefCounterPtr<SoftwareBuffer> & out);
    Result CreateIndexBuffer(unsigned length, unsigned usage, e_Format format, e_Pool pool,
                             RefCounterPtr<SoftwareBuffer> & out);
    Result CreateTexture(unsigned width, unsigned height, unsigned levels, unsigned usage, e_Format format,
                         e_Pool pool, RefCounterPtr<SoftwareTexture> & out);
    Result SetStreamSource(unsigned stream, SoftwareBuffer * buffer, unsigned stride);
    // Fixed-function drawing with the vertex layout bits.
    Result SetVertexShader(unsigned fvf);
    Result SetIndices(SoftwareBuffer * buffer, unsigned baseVertex);
    Result DrawIndexedPrimitive(e_Primitive type, unsigned minIndex, unsigned vertexCount, unsigned startIndex,
                                unsigned primitiveCount);
    Result DrawPrimitive(e_Primitive type, unsigned startVertex, unsigned primitiveCount);

    Result GetBackBuffer(unsigned index, e_BackBuffer type, RefCounterPtr<SoftwareSurface> & out);
    Result SetRenderTarget(SoftwareSurface * target, SoftwareSurface * depth);
    Result GetRenderTarget(RefCounterPtr<SoftwareSurface> & out) const;
    // Copies rectangles of one surface into another of the same format; null rects: the whole.
    Result CopyRects(SoftwareSurface * source, const RectT<int> * rects, unsigned count,
                     SoftwareSurface * destination, const PointT<int> * points);

    Result CreatePixelShader(const std::uint32_t * tokens, std::size_t count, unsigned & handle);
    Result SetPixelShader(unsigned handle);
    unsigned GetPixelShader() const { return m_PixelShader; }
    Result DeletePixelShader(unsigned handle);

    // What tests and the window see.
    const PresentParameters & GetPresentParameters() const { return m_Params; }
    // The last presented image as 0xAARRGGBB rows; the count of presented frames.
    const std::vector<std::uint32_t> & GetPresentedImage() const;
    PointT<int> GetPresentedSize() const { return m_PresentedSize; }
    unsigned GetPresentCount() const { return m_PresentCount; }
    unsigned GetDrawCount() const { return m_DrawCount; }
    int GetLiveDefaultPoolCount() const { return m_pRegistry->GetDefaultPoolCount(); }

    // Threads that fill large draws, the caller's included; the picture is the same for any count.
    void SetRasterThreads(unsigned threads);
    unsigned GetRasterThreads() const;
    // The span functions that fill the draws from now on (the processor's best by default);
    // they must outlive the device.
    void SetSpanKernels(const SpanKernels & kernels);

    // Scripting: the cooperative level from now on, and what Reset answers (Ok: succeed).
    void ScriptCooperativeLevel(Result level) { m_CooperativeLevel = level; }
    void ScriptResetResult(Result result) { m_ScriptedReset = result; }
    void ScriptLockFailures(bool fail) { m_pRegistry->SetFailLocks(fail); }

private:
    void CreateBackBuffer();
    void SetDefaultStates();
    void UnbindAll();
    // The indices are in m_Indices.
    Result Draw(e_Primitive type, unsigned baseVertex);
    // Copies the back buffer straight into the window's surface when it has the back
    // buffer's size and layout; false when the window cannot take it that way.
    bool CopyIntoWindow(SDL_Window * window);
    void StretchIntoWindow(SDL_Window * window);
    // The presented picture as the run hook takes it.
    bool ReadPresented(FramePicture & picture) const;

    RefCounterPtr<ResourceRegistry> m_pRegistry;
    Caps m_Caps;
    unsigned m_TextureMemory;
    PresentParameters m_Params;
    Result m_CooperativeLevel = c_Ok;
    Result m_ScriptedReset = c_Ok;
    bool m_InScene = false;

    RefCounterPtr<SoftwareSurface> m_pBackBuffer;
    RefCounterPtr<SoftwareSurface> m_pRenderTarget;
    unsigned m_RenderStates[static_cast<int>(e_RenderState::Count)] = {};
    unsigned m_StageStates[c_StageCount][static_cast<int>(e_StageState::Count)] = {};
    RefCounterPtr<SoftwareTexture> m_pTextures[c_StageCount];
    Viewport m_Viewport;
    Matrix m_Transforms[3];
    RefCounterPtr<SoftwareBuffer> m_pStream;
    unsigned m_Stride = 0;
    unsigned m_Fvf = 0;
    RefCounterPtr<SoftwareBuffer> m_pIndices;
    unsigned m_BaseVertex = 0;
    // Shared with the queued draws that use them, so that deleting one leaves them be.
    std::map<unsigned, std::shared_ptr<const PixelShaderProgram>> m_Shaders;
    unsigned m_NextShader = 1;
    unsigned m_PixelShader = 0;

    // Read back from the window's surface when the frame went there alone.
    mutable std::vector<std::uint32_t> m_Presented;
    mutable unsigned m_PresentedWindow = 0;
    PointT<int> m_PresentedSize;
    unsigned m_PresentCount = 0;
    unsigned m_DrawCount = 0;

    // A draw waiting to be filled, with what it reads kept alive.
    struct QueuedDraw {
        RasterState state;
        RefCounterPtr<SoftwareSurface> target;
        RefCounterPtr<SoftwareTexture> textures[c_StageCount];
        std::shared_ptr<const PixelShaderProgram> shader;
    };

    // The record of the next draw, reused from earlier frames.
    QueuedDraw & NextRecord(const RefCounterPtr<SoftwareSurface> & target);
    // Fills the queued draws; the resources' registry calls it before a surface is read or
    // changed, and so does the device before it clears, copies, presents or changes target.
    void FinishDraws();

    const SpanKernels * m_pKernels;
    std::unique_ptr<RasterWorkers> m_pWorkers;
    Rasterizer m_Rasterizer;
    // Draws are queued and filled together, so that many small ones can be spread over
    // the workers: the first m_QueuedCount records, which stay in place as more come.
    std::deque<QueuedDraw> m_Queue;
    std::size_t m_QueuedCount = 0;
    // A draw's indices and transformed triangles.
    std::vector<unsigned> m_Indices;
    std::vector<RasterVertex> m_Triangles;
};

} // namespace zyn::impl::dx8
