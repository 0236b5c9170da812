/*
 * Computes vertex sizes and component offsets from a format bitmask by walking one table of
 * components in packed order, so that size and offset agree on the layout.
 */
#include "engine/graphics/renderer/VertexFormat.h"

namespace zyn {
namespace {

struct Component {
    e_VertexFormat bit;
    unsigned size;
};

constexpr Component c_Layout[] = {
    {e_VertexFormat::Position, 12}, {e_VertexFormat::Color, 4}, {e_VertexFormat::Normal, 12},
    {e_VertexFormat::Tex1, 8},      {e_VertexFormat::Tex2, 8},
};

} // namespace

unsigned VertexStructSize(unsigned format)
{
    unsigned size = 0;
    // Example: format 0x0b (position, colour, tex1) gives 12 + 4 + 8 = 24 bytes.
    for (const Component & component : c_Layout) {
        if (HasVertexComponent(format, component.bit)) {
            size += component.size;
        }
    }
    return size;
}

unsigned char * VertexStructOffset(unsigned char * vertex, unsigned format, e_VertexFormat component)
{
    unsigned offset = 0;
    // Only the present components before the asked one count: Tex1 in format 0x0b sits at 12 + 4 =
    // 16.
    for (const Component & c : c_Layout) {
        if (c.bit == component) {
            break;
        }
        if (HasVertexComponent(format, c.bit)) {
            offset += c.size;
        }
    }
    return vertex + offset;
}

} // namespace zyn
