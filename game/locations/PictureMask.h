#pragma once

#include "engine/graphics/pictures/ImageMask.h"

namespace zyn {
class Image;
}

namespace TarnelCore {

// The hit mask of a mask picture: black-on-white pictures mark by their black pixels,
// pictures with transparency by their opaque pixels, as the sprites' own opaque masks do.
zyn::RefCounterPtr<zyn::ImageMask> MakePictureMask(zyn::Image & image);

} // namespace TarnelCore
