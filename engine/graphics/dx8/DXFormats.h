#pragma once

#include "engine/graphics/pictures/PixelType.h"
#include "engine/platform/dx8/DeviceTypes.h"

namespace zyn::impl {

// The device format a texture of the pixel type takes, in the compressed column when asked.
dx8::e_Format TextureFormatOf(e_PixelType type, bool compressed);
// Back from device formats: render targets answer RGBX8 for formats without a pixel type,
// read-back answers RGBA8.
e_PixelType RenderTargetPixelTypeOf(dx8::e_Format format);
e_PixelType ReadBackPixelTypeOf(dx8::e_Format format);

} // namespace zyn::impl
