#pragma once

#include "engine/runtime/Rect.h"

#include <cstdint>
#include <string>

// The vocabulary of the software graphics device: results, formats, states and the records
// that pass between the engine's Direct3D-style back end and the device.
namespace zyn::impl::dx8 {

// Negative values are failures.
using Result = std::int32_t;

constexpr Result c_Ok = 0;
constexpr Result c_DeviceLost = static_cast<Result>(0x8A000001u);
constexpr Result c_DeviceNotReset = static_cast<Result>(0x8A000002u);
constexpr Result c_InvalidCall = static_cast<Result>(0x8A000003u);
constexpr Result c_OutOfVideoMemory = static_cast<Result>(0x8A000004u);
constexpr Result c_NotAvailable = static_cast<Result>(0x8A000005u);
constexpr Result c_ShaderSyntaxError = static_cast<Result>(0x8A000006u);
constexpr Result c_DriverInternalError = static_cast<Result>(0x8A000007u);

inline bool Failed(Result result) { return result < 0; }

// The version the engine is written against; the device refuses any other.
constexpr unsigned c_SdkVersion = 220;

enum class e_Format : int {
    Unknown = 0,
    R8G8B8,
    A8R8G8B8,
    X8R8G8B8,
    R5G6B5,
    A4R4G4B4,
    A8L8,
    A4L4,
    L8,
    DXT1,
    DXT3,
    DXT5,
};

enum class e_DeviceType : int { Hardware = 1, Reference = 2 };

enum class e_Pool : int { Default = 0, Managed = 1, SystemMemory = 2 };

enum class e_ResourceType : int { Surface = 1, Texture = 2, VertexBuffer = 3, IndexBuffer = 4 };

// Usage bits of resources.
constexpr unsigned c_UsageRenderTarget = 0x1;
constexpr unsigned c_UsageWriteOnly = 0x8;
constexpr unsigned c_UsageDynamic = 0x200;

// Lock flags.
constexpr unsigned c_LockReadOnly = 0x10;
constexpr unsigned c_LockDiscard = 0x2000;
constexpr unsigned c_LockNoOverwrite = 0x1000;

// Vertex layout bits: the components present, packed in this order.
constexpr unsigned c_FvfXyz = 0x002;
constexpr unsigned c_FvfDiffuse = 0x040;
constexpr unsigned c_FvfTex1 = 0x100;
constexpr unsigned c_FvfTex2 = 0x200;

// Behaviour of a new device's vertex processing.
constexpr unsigned c_HardwareVertexProcessing = 0x40;
constexpr unsigned c_MixedVertexProcessing = 0x80;
constexpr unsigned c_SoftwareVertexProcessing = 0x20;

// Clear flags.
constexpr unsigned c_ClearTarget = 0x1;
constexpr unsigned c_ClearZBuffer = 0x2;
constexpr unsigned c_ClearStencil = 0x4;

// Texture capability bits.
constexpr unsigned c_TextureCapsPow2 = 0x2;
constexpr unsigned c_TextureCapsNonPow2Conditional = 0x100;

// Identifier flag: do not ask for the driver's certification level.
constexpr unsigned c_IdentifierNoWhql = 0x2;

enum class e_SwapEffect : int { Discard = 1, Flip = 2, Copy = 3, CopyVSync = 4 };

// Presentation intervals.
constexpr unsigned c_PresentIntervalDefault = 0;
constexpr unsigned c_PresentIntervalOne = 1;
constexpr unsigned c_PresentIntervalImmediate = 0x80000000u;

enum class e_RenderState : int {
    ZEnable = 0,
    Lighting,
    CullMode,
    AlphaBlendEnable,
    SrcBlend,
    DestBlend,
    BlendOp,
    TextureFactor,
    Wrap0,
    Wrap1,
    Wrap2,
    Wrap3,
    Wrap4,
    Wrap5,
    Wrap6,
    Wrap7,
    Count,
};

enum class e_Cull : unsigned { None = 1, Clockwise = 2, CounterClockwise = 3 };

enum class e_BlendFactor : unsigned {
    Zero = 1,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
    SrcAlphaSat,
};

enum class e_BlendOp : unsigned { Add = 1, Subtract, RevSubtract };

enum class e_StageState : int {
    ColorOp = 0,
    ColorArg1,
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    MinFilter,
    MagFilter,
    AddressU,
    AddressV,
    Count,
};

enum class e_TextureOp : unsigned {
    Disable = 1,
    SelectArg1,
    SelectArg2,
    Modulate,
    Add,
    BlendFactorAlpha,
};

enum class e_TextureArg : unsigned { Diffuse = 0, Current = 1, Texture = 2, TFactor = 3 };

enum class e_Filter : unsigned { None = 0, Point = 1, Linear = 2 };

enum class e_Address : unsigned { Wrap = 1, Clamp = 3 };

enum class e_Transform : int { View = 0, Projection = 1, World = 2 };

enum class e_Primitive : int { TriangleList = 4, TriangleStrip = 5 };

enum class e_BackBuffer : int { Mono = 0 };

constexpr int c_StageCount = 4;

struct Caps {
    e_DeviceType deviceType = e_DeviceType::Hardware;
    unsigned textureCaps = 0;
    unsigned maxTextureWidth = 2048;
    unsigned maxTextureHeight = 2048;
    // Major version in the high byte, minor in the low byte.
    unsigned pixelShaderVersion = 0x0104;
};

struct DisplayMode {
    unsigned width = 0;
    unsigned height = 0;
    unsigned refreshRate = 0;
    e_Format format = e_Format::Unknown;
};

struct AdapterIdentifier {
    std::string driver;
    std::string description;
};

struct PresentParameters {
    unsigned backBufferWidth = 0;
    unsigned backBufferHeight = 0;
    e_Format backBufferFormat = e_Format::Unknown;
    unsigned backBufferCount = 0;
    unsigned multiSampleType = 0;
    e_SwapEffect swapEffect = e_SwapEffect::Discard;
    // The SDL window presented into; null presents nowhere (the image is kept).
    void * deviceWindow = nullptr;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    unsigned flags = 0;
    unsigned fullScreenRefreshRate = 0;
    unsigned presentationInterval = c_PresentIntervalDefault;
};

struct Viewport {
    unsigned x = 0;
    unsigned y = 0;
    unsigned width = 0;
    unsigned height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// Row vectors: a point p maps to p * m.
struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix Identity() { return Matrix(); }
    Matrix operator*(const Matrix & other) const;
    bool operator==(const Matrix & other) const;
};

struct SurfaceDesc {
    e_Format format = e_Format::Unknown;
    e_ResourceType type = e_ResourceType::Surface;
    unsigned usage = 0;
    e_Pool pool = e_Pool::Default;
    unsigned size = 0;
    unsigned width = 0;
    unsigned height = 0;
};

struct LockedRect {
    int pitch = 0;
    void * bits = nullptr;
};

// Bytes of one block (4x4 texels for the DXT formats, one texel otherwise).
unsigned FormatBlockBytes(e_Format format);
// 4 for the DXT formats, 1 otherwise.
unsigned FormatBlockSide(e_Format format);
bool IsDxtFormat(e_Format format);
// Bytes of a width x height surface of the format.
unsigned SurfaceBytes(e_Format format, unsigned width, unsigned height);

} // namespace zyn::impl::dx8
