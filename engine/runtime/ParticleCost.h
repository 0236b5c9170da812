#pragma once

namespace zyn {

// What the particle budgets count of an emitter, whichever library plays it: how many
// particles it may hold, the larger side of one, and the line of its effect file where it
// begins, which a cut of it names.
struct ParticleCost {
    unsigned maxParticles = 0;
    float size = 0.0f;
    int line = 0;
};

} // namespace zyn
