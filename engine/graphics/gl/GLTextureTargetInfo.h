#pragma once

#include <GL/glew.h>

namespace zyn::impl {

// How the driver stores one class of textures; every texture copies the record it uses.
struct GLTextureTargetInfo {
    // GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE_ARB.
    GLenum target = GL_TEXTURE_2D;
    // Whether sides need not be powers of two.
    bool anySize = false;
    // 1 when driver compression may be asked for.
    int compression = 0;
};

} // namespace zyn::impl
