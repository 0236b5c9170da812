/*
 * Implements the matrix product and exact matrix equality. It also supplies the block sizes of
 * formats, which the loaders and surfaces use to step through texel memory.
 */
#include "engine/platform/dx8/DeviceTypes.h"

namespace zyn::impl::dx8 {

// Each result element is the dot product of this matrix's row with other's column. With row
// vectors, p * (a * b) therefore applies a first, then b.
Matrix Matrix::operator*(const Matrix & other) const
{
    Matrix result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += m[row][k] * other.m[k][column];
            }
            result.m[row][column] = sum;
        }
    }
    return result;
}

// Exact float comparison, element by element, with no tolerance.
bool Matrix::operator==(const Matrix & other) const
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (m[row][column] != other.m[row][column]) {
                return false;
            }
        }
    }
    return true;
}

// Returns 0 for Unknown and any unlisted format, which LoadSurfaceFromMemory treats as
// unsupported.
unsigned FormatBlockBytes(e_Format format)
{
    switch (format) {
    case e_Format::A8R8G8B8:
    case e_Format::X8R8G8B8:
        return 4;
    case e_Format::R8G8B8:
        return 3;
    case e_Format::R5G6B5:
    case e_Format::A4R4G4B4:
    case e_Format::A8L8:
        return 2;
    case e_Format::A4L4:
    case e_Format::L8:
        return 1;
    case e_Format::DXT1:
        return 8;
    case e_Format::DXT3:
    case e_Format::DXT5:
        return 16;
    default:
        return 0;
    }
}

bool IsDxtFormat(e_Format format)
{
    return format == e_Format::DXT1 || format == e_Format::DXT3 || format == e_Format::DXT5;
}

unsigned FormatBlockSide(e_Format format)
{
    return IsDxtFormat(format) ? 4 : 1;
}

// Partial blocks count as whole ones. A 5x5 DXT1 surface is 2x2 blocks of 8 bytes, 32 bytes in
// all.
unsigned SurfaceBytes(e_Format format, unsigned width, unsigned height)
{
    const unsigned side = FormatBlockSide(format);
    return ((width + side - 1) / side) * ((height + side - 1) / side) * FormatBlockBytes(format);
}

} // namespace zyn::impl::dx8
