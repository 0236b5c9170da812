#pragma once

#include <exception>
#include <string>

// The particle kit's small graphics-device interface: the kit draws through it and the
// program implements it over its own renderer. Operations answer 0 for success.
namespace PyroParticles::PyroGraphics {

// Kit vertex-format flags.
constexpr unsigned c_VertexPosition = 0x1;       // x, y, z floats
constexpr unsigned c_VertexPosition4 = 0x4;      // with 0x1: a fourth position float
constexpr unsigned c_VertexColor = 0x8;          // 4 bytes
constexpr unsigned c_VertexNormal = 0x10;        // x, y, z floats
constexpr unsigned c_VertexTex1 = 0x10000;       // u, v floats
constexpr unsigned c_VertexTex2 = 0x20000;       // u, v floats

// Render states of SetRenderState.
constexpr int c_StateBlend = 0;

// Blend factors of SetBlendFunc, numbered as the program's renderer numbers them.
constexpr int c_BlendOne = 1;
constexpr int c_BlendSrcAlpha = 4;
constexpr int c_BlendInvSrcAlpha = 5;

// RGBA8 pixels handed from the program to the kit and back.
class CBitmap {
public:
    CBitmap(const void * pixels, int width, int height, int flags)
        : m_pPixels(pixels), m_Width(width), m_Height(height), m_Flags(flags)
    {
    }
    const void * GetPixels() const { return m_pPixels; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetFlags() const { return m_Flags; }

private:
    const void * m_pPixels;
    int m_Width;
    int m_Height;
    int m_Flags;
};

class ITexture {
public:
    virtual ~ITexture() = default;
};

class IVertexBuffer2 {
public:
    virtual ~IVertexBuffer2() = default;
    // Writes length bytes of kit vertices at byteOffset; discard allows the whole buffer to
    // be thrown away first. 0 on success.
    virtual int Write(const void * source, unsigned byteOffset, unsigned length, bool discard) = 0;
};

class IDevice {
public:
    virtual ~IDevice() = default;
    virtual int SetRenderState(int state, int value) = 0;
    virtual int SetBlendFunc(int source, int destination) = 0;
    virtual int SetTextureStageState(int stage, int state, int value) = 0;
    virtual int CreateVertexBuffer(IVertexBuffer2 ** out, unsigned vertexCount, unsigned vertexSize,
                                   unsigned formatFlags) = 0;
    virtual int CreateIndexBuffer(void ** out, unsigned indexCount) = 0;
    virtual int CreateTexture(ITexture ** out, const CBitmap & bitmap) = 0;
    virtual int CreateBitmap(CBitmap ** out, const void * pixels, int width, int height, int flags) = 0;
    virtual void SetWorldMatrix(const float * matrix) = 0;
    virtual int SetTexture(int stage, ITexture * texture) = 0;
    virtual int DrawIndexedQuads(void * indexBuffer, unsigned firstQuad, unsigned quadCount) = 0;
    // Draws quadCount quads of four vertices from quad firstQuad of the buffer.
    virtual int RenderQuads(IVertexBuffer2 & buffer, unsigned firstQuad, unsigned quadCount) = 0;
    // 1 when colours are written red, green, blue, alpha; 0 for blue, green, red, alpha.
    virtual int IsRGBA() = 0;
};

} // namespace PyroParticles::PyroGraphics
