#pragma once

#include "engine/platform/dx8/DeviceTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// The utility layer over the software device: texture requirements, loading surfaces from
// memory (with DXT compression through libsquish), pixel-program assembly, the orthographic
// projection and the texts of results.
namespace zyn::impl::dx8 {

class SoftwareDevice;
class SoftwareSurface;

// Adjusts a texture request to what the device takes: sides rounded up to powers of two
// when the device needs them, DXT sides to multiples of 4, sides capped at the maximum, and
// 24-bit colour (which the device cannot sample) widened to 32 bits. Null arguments are
// left alone.
Result CheckTextureRequirements(const SoftwareDevice & device, unsigned * width, unsigned * height,
                                unsigned * levels, unsigned usage, e_Format * format, e_Pool pool);

// Converts sourceRect of texels in sourceFormat (rows sourcePitch bytes apart, rows of blocks
// for DXT) into destinationRect of the surface (null: all of it), stretching with point
// sampling when the sizes differ. The surface must not be locked.
Result LoadSurfaceFromMemory(SoftwareSurface & destination, const RectT<int> * destinationRect, const void * source,
                             e_Format sourceFormat, unsigned sourcePitch, const RectT<int> & sourceRect);

// Tokens of a version 1.0 pixel program; errors (when given) receives the assembler's text.
Result AssembleShader(const std::string & source, unsigned flags, std::vector<std::uint32_t> & tokens,
                      std::string * errors);

// Maps x from left..right and y from bottom..top to -1..1, z from zNear..zFar to 0..1.
Matrix MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);

// A readable text for a result.
std::u16string GetErrorText(Result result);

} // namespace zyn::impl::dx8
