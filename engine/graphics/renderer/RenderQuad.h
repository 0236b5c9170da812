#pragma once

namespace zyn {

class PrimitiveRenderer;
struct RenderingParams;

// Draws one quad of four untextured positions (x, y, z) with the parameters' colour through a
// primitive renderer of four vertices; nothing is drawn when its vertices cannot be locked.
void RenderQuad(PrimitiveRenderer & quad, const float (&vertices)[4][3], const RenderingParams & params);

} // namespace zyn
