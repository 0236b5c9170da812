/*
 * Implements the OpenGL renderer on an SDL-made context and registers it with RendererFactory as
 * the OpenGL back end. The constructor loads entry points, picks texture targets from the
 * extensions present, sets fixed state and directs drawing at the window target. Most GL paths
 * first make the context current and do nothing, or report failure, when that fails. Target
 * switches, offset moves and projection or window-mode changes reapply the viewport, scissor and
 * orthographic projection, whose y direction depends on whether a texture target is current.
 * Device info lists vendor strings, extension support and runtime-compression probes.
 */
#include "engine/graphics/gl/GLRenderer.h"

#include "engine/graphics/gl/GLRenderTarget.h"
#include "engine/graphics/gl/GLWindowRenderTarget.h"
#include "engine/graphics/renderer/RendererFactory.h"
#include "engine/platform/GLContextSDL.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/Random.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

namespace zyn::impl {
namespace {

const char * YesNo(bool value)
{
    return value ? "Yes" : "No";
}

bool HasTextureCompression()
{
    return GLRenderer::IsExtensionSupported("GL_ARB_texture_compression") ||
           GLRenderer::IsExtensionSupported("GL_EXT_texture_compression");
}

bool HasTextureRectangle()
{
    return GLRenderer::IsExtensionSupported("GL_ARB_texture_rectangle") ||
           GLRenderer::IsExtensionSupported("GL_EXT_texture_rectangle") ||
           GLRenderer::IsExtensionSupported("GL_NV_texture_rectangle");
}

bool HasNonPowerOfTwo()
{
    return GLRenderer::IsExtensionSupported("GL_ARB_texture_non_power_of_two");
}

const char * TargetName(GLenum target)
{
    return target == GL_TEXTURE_RECTANGLE_ARB ? "GL_TEXTURE_RECTANGLE_ARB" : "GL_TEXTURE_2D";
}

// Fails through ExceptionStream when the window is not an engine Window or has no native handle,
// since the context is created from that handle.
Window & RequireEngineWindow(GraphicsWindow & window)
{
    Window * engineWindow = dynamic_cast<Window *>(&window);
    if (!engineWindow || !engineWindow->GetHandle()) {
        ExceptionStream() << "Failed to get window device context." << zyn::ExceptionStreamEnd;
    }
    return *engineWindow;
}

} // namespace

GLRenderer::GLRenderer(GraphicsWindow & window)
    : Renderer(window), m_Factory(*this), m_pEngineWindow(&RequireEngineWindow(window))
{
    m_pEngineWindow->SetCooperativeMode(true);
    m_pWindowTarget = new GLWindowRenderTarget(*this);
    m_pContext.reset(new GLContextSDL(static_cast<SDL_Window *>(m_pEngineWindow->GetHandle())));
    if (!m_pContext->InitEntryPoints()) {
        ExceptionStream() << "Failed to load the OpenGL entry points." << zyn::ExceptionStreamEnd;
    }
    // Falls back to the ARB-suffixed multitexture entry points when the core ones are missing; the
    // primitive renderer checks these pointers before each use.
    if (!glActiveTexture && glActiveTextureARB) {
        glActiveTexture = glActiveTextureARB;
    }
    if (!glClientActiveTexture && glClientActiveTextureARB) {
        glClientActiveTexture = glClientActiveTextureARB;
    }
    glHint(GL_TEXTURE_COMPRESSION_HINT, GL_NICEST);
    // Target choice and base state need the context and entry points loaded above; the viewport
    // and projection need m_pTarget assigned, because IsTextureTargetCurrent reads it.
    ChooseTargetInfos();
    SetBaseState();
    m_pTarget = m_pWindowTarget;
    ApplyViewport();
    ApplyProjection();
    m_pEngineWindow->AddSink(*this);
}

GLRenderer::~GLRenderer()
{
    // The sink is removed first so no window event reaches a renderer being torn down; the targets
    // are released while the context still exists.
    m_pEngineWindow->RemoveSink(*this);
    m_pTarget.Reset();
    m_pWindowTarget.Reset();
    m_pContext.reset();
}

void GLRenderer::Register()
{
    RendererFactory::Instance().RegisterBackEnd(e_RendererTrait::OpenGL,
                                                [](GraphicsWindow & window, RefCounterPtr<Renderer> & out) {
                                                    out = new GLRenderer(window);
                                                });
}

bool GLRenderer::IsExtensionSupported(const char * name)
{
    return glewIsSupported(name) == GL_TRUE;
}

void GLRenderer::ChooseTargetInfos()
{
    const bool nonPowerOfTwo = HasNonPowerOfTwo();
    const bool rectangle = HasTextureRectangle();
    // Uncompressed textures prefer GL_TEXTURE_2D with non-power-of-two support, then rectangle
    // textures; with neither, m_UncompressedInfo keeps its default.
    if (nonPowerOfTwo) {
        m_UncompressedInfo = GLTextureTargetInfo{GL_TEXTURE_2D, true, 0};
    } else if (rectangle) {
        m_UncompressedInfo = GLTextureTargetInfo{GL_TEXTURE_RECTANGLE_ARB, true, 0};
    }
    if (HasTextureCompression()) {
        m_CompressedInfo =
            GLTextureTargetInfo{GL_TEXTURE_2D, nonPowerOfTwo && CheckRuntimeCompression(false, GL_TEXTURE_2D), 1};
        return;
    }
    m_CompressedInfo = m_UncompressedInfo;
}

bool GLRenderer::CheckRuntimeCompression(bool powerOfTwo, GLenum target)
{
    if (!HasTextureCompression() || target == GL_TEXTURE_RECTANGLE_ARB || !MakeCurrent()) {
        return false;
    }
    const auto * rendererName = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    // For the non-power-of-two probe, a renderer name containing "Unknown" answers false without
    // testing.
    if (!powerOfTwo && rendererName && std::strstr(rendererName, "Unknown")) {
        return false;
    }
    const GLsizei width = 32;
    // A non-power-of-two probe uses 32 by 20 pixels, giving 2560 bytes of RGBA data.
    const GLsizei height = powerOfTwo ? 32 : 20;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
    for (unsigned char & byte : pixels) {
        byte = static_cast<unsigned char>(Random::Next());
    }
    // The target is enabled just for the probe and restored afterwards.
    const bool wasEnabled = glIsEnabled(target) == GL_TRUE;
    if (!wasEnabled) {
        glEnable(target);
    }
    // Earlier errors are drained so the check below sees only this upload's result; a failed
    // upload leaves compressed at 0.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    glTexImage2D(target, 0, GL_COMPRESSED_RGBA_ARB, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLint compressed = 0;
    if (glGetError() == GL_NO_ERROR) {
        glGetTexLevelParameteriv(target, 0, GL_TEXTURE_COMPRESSED_ARB, &compressed);
    }
    glDeleteTextures(1, &name);
    if (!wasEnabled) {
        glDisable(target);
    }
    return compressed != 0;
}

void GLRenderer::SetBaseState()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

bool GLRenderer::MakeCurrent()
{
    return m_pContext && m_pContext->MakeCurrent();
}

bool GLRenderer::SwapBuffers()
{
    if (!m_pContext) {
        return false;
    }
    // Waits for every queued command to finish before swapping.
    glFinish();
    return m_pContext->Swap();
}

PointT<int> GLRenderer::GetBackBufferSize() const
{
    return m_pContext ? m_pContext->GetDrawableSize() : PointT<int>();
}

void GLRenderer::SetVSync(bool vsync)
{
    m_pContext->SetVSync(vsync);
}

int GLRenderer::GetTextureUnitCount()
{
    // Queried once and cached, a negative value meaning not yet asked. At least 2 is reported even
    // when the query fails or gives 1; while the context cannot be made current, 2 is returned and
    // nothing is cached.
    if (m_TextureUnits < 0 && MakeCurrent()) {
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        m_TextureUnits = units < 2 ? 2 : units;
    }
    return m_TextureUnits < 2 ? 2 : m_TextureUnits;
}

int GLRenderer::GetMaxTextureSize()
{
    GLint size = 0;
    if (MakeCurrent()) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    }
    // Not cached; a failed query or a result of 0 gives 1024.
    return size > 0 ? size : 1024;
}

bool GLRenderer::IsTextureTargetCurrent() const
{
    const auto * target = dynamic_cast<const GLRenderTarget *>(m_pTarget.Get());
    return target && target->IsTextureTarget();
}

RefCounterPtr<RenderTarget> GLRenderer::SetRenderTarget(RenderTarget * target)
{
    // Quads batched for the old target must reach it before the switch.
    Renderer::OnWorldProjectionChanged(GetWorldProjection(), c_ProjectionViewChanged | c_ProjectionViewportChanged);
    RefCounterPtr<RenderTarget> previous = m_pTarget;
    // A null target selects the window target; the previous target is returned so the caller can
    // restore it.
    m_pTarget = target ? target : m_pWindowTarget.Get();
    ApplyViewport();
    ApplyProjection();
    return previous;
}

bool GLRenderer::BeginScene()
{
    if (!MakeCurrent()) {
        return false;
    }
    FireBegin2DScene();
    return true;
}

void GLRenderer::Clear(const Color & color)
{
    if (!MakeCurrent()) {
        return;
    }
    glClearColor(color.GetFloatR(), color.GetFloatG(), color.GetFloatB(), color.GetFloatA());
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLRenderer::Display()
{
    auto * target = dynamic_cast<GLRenderTarget *>(m_pTarget.Get());
    const bool presented = target && target->Present();
    // AfterDisplay hears of success only when the window target presented; presenting into a
    // texture target passes false.
    AfterDisplay(presented && m_pTarget == m_pWindowTarget);
}

PointT<float> GLRenderer::SetOffset(const PointT<float> & offset)
{
    const PointT<float> previous = Renderer::SetOffset(offset);
    ApplyViewport();
    return previous;
}

void GLRenderer::OnWorldProjectionChanged(WorldProjection & projection, unsigned flags)
{
    Renderer::OnWorldProjectionChanged(projection, flags);
    // The base handling always runs; the GL state updates are skipped while no target is set.
    if (!m_pTarget) {
        return;
    }
    if (flags & c_ProjectionViewChanged) {
        ApplyProjection();
    }
    if (flags & c_ProjectionViewportChanged) {
        ApplyViewport();
    }
}

void GLRenderer::OnWindowModeChanged(Window &, int)
{
    if (MakeCurrent()) {
        // Lets pending commands finish before the viewport and projection are recomputed for the
        // new mode.
        glFinish();
    }
    ApplyViewport();
    ApplyProjection();
}

void GLRenderer::ApplyViewport()
{
    if (!MakeCurrent()) {
        return;
    }
    RectT<float> world;
    RectT<float> window;
    GetMapRects(&world, &window);
    const RectT<float> shifted = ShiftRectangle(window, GetOffset());
    const auto x = static_cast<GLint>(shifted.left);
    const auto y = static_cast<GLint>(shifted.top);
    const auto w = static_cast<GLsizei>(shifted.GetWidth());
    const auto h = static_cast<GLsizei>(shifted.GetHeight());
    // GL counts viewport rows from the bottom, so window targets flip y: with a video mode 600
    // high, y 100 and h 200 give glY 300. Texture targets keep y, matching the flipped projection
    // below.
    const GLint glY = IsTextureTargetCurrent() ? y : GetWindow().GetVideoModeSize().y - (y + h);
    glViewport(x, glY, w, h);
    // The viewport does not bound clears: the scissor does, whenever the viewport leaves
    // part of the back buffer out.
    const PointT<int> backBuffer = GetBackBufferSize();
    // The scissor is turned off only when the viewport covers the back buffer exactly.
    if (x == 0 && glY == 0 && w == backBuffer.x && h == backBuffer.y) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, glY, w, h);
}

void GLRenderer::ApplyProjection()
{
    if (!MakeCurrent()) {
        return;
    }
    RectT<float> world;
    RectT<float> window;
    GetMapRects(&world, &window);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // World y grows downwards on the window; in a texture target it grows upwards in the
    // frame buffer, so the rows copied into the texture come out top row first.
    if (IsTextureTargetCurrent()) {
        glOrtho(world.left, world.right, world.top, world.bottom, -1.0, 1.0);
    } else {
        glOrtho(world.left, world.right, world.bottom, world.top, -1.0, 1.0);
    }
    // Leaves the model-view matrix selected for later matrix calls.
    glMatrixMode(GL_MODELVIEW);
}

std::string GLRenderer::GetDeviceInfo()
{
    if (!MakeCurrent()) {
        return std::string();
    }
    auto glText = [](GLenum name) {
        const auto * text = reinterpret_cast<const char *>(glGetString(name));
        return std::string(text ? text : "");
    };
    std::ostringstream info;
    info << "OpenGL Vendor: " << glText(GL_VENDOR) << "\n";
    info << "OpenGL Renderer: " << glText(GL_RENDERER) << "\n";
    info << "OpenGL Version: " << glText(GL_VERSION) << "\n";
    static const char * const c_Extensions[] = {
        "ARB_texture_rectangle",   "EXT_texture_rectangle",   "NV_texture_rectangle",
        "ARB_texture_non_power_of_two", "ARB_texture_compression", "EXT_texture_compression",
        "EXT_texture_compression_s3tc", "ARB_multitexture"};
    for (const char * extension : c_Extensions) {
        // The list omits the "GL_" prefix, which is added for the query.
        info << extension << ": " << YesNo(IsExtensionSupported((std::string("GL_") + extension).c_str())) << "\n";
    }
    // Rectangle targets are always reported without runtime compression, matching
    // CheckRuntimeCompression, which refuses them.
    info << "GL_TEXTURE_RECTANGLE_ARB NPOT Runtime Compression: No\n";
    info << "GL_TEXTURE_RECTANGLE_ARB POT Runtime Compression: No\n";
    // Each request reruns both probes, creating and deleting a test texture each time.
    info << "GL_TEXTURE_2D NPOT Runtime Compression: " << YesNo(CheckRuntimeCompression(false, GL_TEXTURE_2D)) << "\n";
    info << "GL_TEXTURE_2D POT Runtime Compression: " << YesNo(CheckRuntimeCompression(true, GL_TEXTURE_2D)) << "\n";
    info << "\n";
    // Rectangle is reported only without compression or non-power-of-two support, the case in
    // which ChooseTargetInfos copies the uncompressed info.
    const GLenum compressedTarget =
        !HasTextureCompression() && !HasNonPowerOfTwo() && HasTextureRectangle() ? GL_TEXTURE_RECTANGLE_ARB
                                                                                 : GL_TEXTURE_2D;
    info << "Compressed texture target: " << TargetName(compressedTarget) << "\n";
    info << "Not-compressed texture target: " << TargetName(m_UncompressedInfo.target);
    return info.str();
}

} // namespace zyn::impl
