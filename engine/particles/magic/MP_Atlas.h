#pragma once

#include "engine/platform/magic/MagicParticles.h"
#include "engine/runtime/Point.h"

namespace zyn {

class Image;
class MP_Emitter;
class Renderer;

// One texture atlas the particle library fills with particle frames.
class MP_Atlas {
public:
    // A particle as the library hands it over: four corners of x, y, u, v, then its colour
    // bytes blue, green, red, alpha.
    struct ParticleVertices {
        float corners[4][4];
        unsigned char color[4];
    };

    virtual ~MP_Atlas() = default;
    // The atlas that draws on renderer: itself unless it serves several renderers.
    virtual MP_Atlas * GetAtlasFor(Renderer &) { return this; }
    // A load change of the library: where the frame goes and its picture.
    virtual void LoadFrame(const MAGIC_CHANGE_ATLAS & frame) = 0;
    virtual void CleanRectangle(int, int, int, int) {}
    virtual void BeginDrawing(MP_Emitter &) {}
    virtual void EndDrawing(MP_Emitter &) {}
    virtual void SetIntense(bool) {}
    virtual void Flush() {}
    virtual void DrawParticle(const ParticleVertices &) {}
};

// An atlas that loads frames by decoding them and putting the picture into its texture.
class MP_Atlas_Impl : public MP_Atlas {
public:
    // Decodes, converts to 32-bit pixels and resizes the frame to its rectangle, then puts
    // it there; a frame that cannot be read is dropped and the rectangle keeps what it had.
    void LoadFrame(const MAGIC_CHANGE_ATLAS & frame) override;
    virtual void PutImage(Image & image, const PointT<int> & position) = 0;
};

} // namespace zyn
