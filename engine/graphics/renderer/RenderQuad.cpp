/*
 * Draws a single quad by preparing a local copy, uploading it to the start of the device buffer
 * and drawing it.
 */
#include "engine/graphics/renderer/RenderQuad.h"

#include "engine/graphics/renderer/PrimitiveRenderer.h"
#include "engine/graphics/renderer/VertexFormat.h"

#include <cstring>

namespace zyn {

void RenderQuad(PrimitiveRenderer & quad, const float (&vertices)[4][3], const RenderingParams & params)
{
    float prepared[4][3];
    // The copy leaves the caller's const array untouched, since preparation converts colours in
    // place.
    std::memcpy(prepared, vertices, sizeof(prepared));
    quad.PrepareVertices(prepared, 4, params, c_ColorOrderRGBA);
    void * target = quad.LockVertices(0, 4, false);
    if (!target) {
        return;
    }
    std::memcpy(target, prepared, sizeof(prepared));
    quad.UnlockVertices();
    quad.RenderPrimitives(0, 4, params);
}

} // namespace zyn
