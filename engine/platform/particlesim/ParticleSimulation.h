#pragma once

#include "engine/runtime/ParticleCost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::impl {

// What an emitter of either particle library does, as read from its effect file.
struct ParticleParams {
    float rate = 20.0f;           // particles born per second while emitting
    unsigned burst = 0;           // particles born at once when emission starts
    float lifeMin = 1.0f;         // seconds
    float lifeMax = 1.0f;
    float speedMin = 50.0f;       // units per second
    float speedMax = 50.0f;
    float direction = 270.0f;     // degrees; 0 is +x, 90 is +y (down on screen)
    float spread = 360.0f;        // degrees around the direction
    float sizeStart = 8.0f;       // side of a particle's square in units
    float sizeEnd = 8.0f;
    float colorStart[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float colorEnd[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    float gravityX = 0.0f;        // units per second squared
    float gravityY = 0.0f;
    float duration = 1.0f;        // seconds of emission; 0 emits for ever
    unsigned maxParticles = 200;
    std::uint32_t seed = 1;
    // The line of the effect file where the emitter begins, which a cut of it names.
    int line = 0;

    // What the particle budgets count of the emitter.
    ParticleCost Cost() const;
    // Takes the line where the emitter named emitter begins, and cuts its limit of particles
    // alive at once down to what fits one emitter's budget, adding to notes what it cut.
    void FitBudget(int emitterLine, const std::string & emitter, std::vector<std::string> & notes);
};

struct Particle {
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float age = 0.0f;
    float life = 1.0f;
};

// A deterministic particle system: the same parameters and the same steps give the same
// particles on every machine, because it draws from a generator of its own that every
// reset seeds again.
class ParticleSimulation {
public:
    static constexpr unsigned c_MaxParticles = 16384;

    explicit ParticleSimulation(const ParticleParams & params);

    const ParticleParams & GetParams() const { return m_Params; }
    // No particles, emission from its beginning, the generator seeded again.
    void Reset();
    // From now on steps only the oldest count particles, up to the emitter's own limit, and
    // gives birth only while fewer are alive; the others wait as they are. With none the
    // emitter stands still.
    void SetLimit(unsigned count);
    // How many particles the emitter would hold after a step of dt that nothing holds back:
    // those it holds and those it may give birth to in the step (one at least while it emits,
    // so that its emission goes on), at most its own limit.
    unsigned Demand(float dt) const;
    // Ages and moves the particles by dt and drops those past their life; the wind is a
    // velocity every particle drifts with.
    void Advance(float dt, float windX, float windY);
    // Births for dt seconds at (x, y) while emit is set and the emission time lasts.
    void Emit(float dt, float x, float y, bool emit);
    // Emission begins again, with its burst when withBurst is set; live particles stay.
    void RestartEmission(bool withBurst);
    void SetDirection(float degrees) { m_Params.direction = degrees; }
    // Whether the emission time is over (never for an endless emitter).
    bool IsEmissionOver() const;
    float GetEmissionTime() const { return m_EmissionTime; }

    const std::vector<Particle> & GetParticles() const { return m_Particles; }
    // The particle's colour, RGBA in 0..1, and its side.
    void GetColor(const Particle & particle, float color[4]) const;
    float GetSize(const Particle & particle) const;

    // The whole changing state as bytes, and back; false for bytes that are no such state.
    void SaveState(std::vector<unsigned char> & bytes) const;
    bool LoadState(const std::vector<unsigned char> & bytes);

private:
    float NextUnit();
    float NextInRange(float minimum, float maximum);
    void Spawn(float x, float y);

    ParticleParams m_Params;
    unsigned m_Limit = 0;
    std::vector<Particle> m_Particles;
    std::uint32_t m_RandomState = 1;
    float m_EmissionTime = 0.0f;
    float m_BirthCredit = 0.0f;
    bool m_BurstDone = false;
};

} // namespace zyn::impl
