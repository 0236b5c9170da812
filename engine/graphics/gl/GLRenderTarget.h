#pragma once

namespace zyn::impl {

// What the OpenGL renderer asks of its targets.
class GLRenderTarget {
public:
    virtual ~GLRenderTarget() = default;
    virtual bool IsTextureTarget() const = 0;
    // Shows what was drawn: swaps the window's buffers or copies into the texture; false when
    // that failed.
    virtual bool Present() = 0;
};

} // namespace zyn::impl
