#pragma once

namespace zyn {

// Components of a vertex; a vertex holds those whose bits are set, packed in this order
// without padding.
enum class e_VertexFormat : unsigned {
    Position = 0x01, // x, y, z floats: 12 bytes
    Color = 0x02,    // 4 bytes in the renderer's colour order
    Normal = 0x04,   // x, y, z floats: 12 bytes
    Tex1 = 0x08,     // u, v floats: 8 bytes
    Tex2 = 0x10,     // u, v floats: 8 bytes
};

// The formats the engine's drawers use.
constexpr unsigned c_SpriteVertexFormat = 0x09;
constexpr unsigned c_ParticleVertexFormat = 0x0b;
constexpr unsigned c_CrossFadeVertexFormat = 0x1b;

// Colour orders: 0 red, green, blue, alpha in memory; 1 blue, green, red, alpha.
constexpr int c_ColorOrderRGBA = 0;
constexpr int c_ColorOrderBGRA = 1;

inline bool HasVertexComponent(unsigned format, e_VertexFormat component)
{
    return (format & static_cast<unsigned>(component)) != 0;
}

// The sum of the sizes of the components present.
unsigned VertexStructSize(unsigned format);
// vertex plus the sizes of the components present in format that precede component; a
// value that is no single component gives the end of the vertex.
unsigned char * VertexStructOffset(unsigned char * vertex, unsigned format, e_VertexFormat component);

// A sprite vertex (format 9).
struct SpriteVertex {
    float x, y, z;
    float u, v;
};

// A particle vertex (format 0x0b); colour in order 0.
struct ParticleVertex {
    float x, y, z;
    unsigned char color[4];
    float u, v;
};

// A cross-fade vertex (format 0x1b); colour in order 0.
struct CrossFadeVertex {
    float x, y, z;
    unsigned char color[4];
    float u1, v1;
    float u2, v2;
};

static_assert(sizeof(SpriteVertex) == 20, "sprite vertices are packed");
static_assert(sizeof(ParticleVertex) == 24, "particle vertices are packed");
static_assert(sizeof(CrossFadeVertex) == 32, "cross-fade vertices are packed");

} // namespace zyn
