/*
 * Runs one emitter's particles with its own linear congruential generator, so the same seed and
 * steps give the same particles. Emit gives birth to the burst and then to particles paid for by a
 * rate credit. Advance ages and moves particles and drops dead ones. SetLimit caps both. Particles
 * are appended, so the front of the vector holds the oldest, and the limit acts on those.
 * SaveState and LoadState copy a fixed header followed by the raw particle array.
 */
#include "engine/platform/particlesim/ParticleSimulation.h"

#include "engine/runtime/ParticleBudget.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zyn::impl {

namespace {
constexpr float c_Pi = 3.14159265358979f;

// Linear interpolation: t 0 gives from, t 1 gives to, 0.5 gives their midpoint.
float Mix(float from, float to, float t)
{
    return from + (to - from) * t;
}

// Copied byte for byte with memcpy, so saved bytes follow this struct's in-memory layout and byte
// order.
struct StateHeader {
    std::uint32_t magic;
    std::uint32_t randomState;
    float emissionTime;
    float birthCredit;
    std::uint32_t burstDone;
    std::uint32_t count;
};
constexpr std::uint32_t c_StateMagic = 0x50534d31; // "PSM1"
} // namespace

ParticleCost ParticleParams::Cost() const
{
    return {maxParticles, std::max(sizeStart, sizeEnd), line};
}

void ParticleParams::FitBudget(int emitterLine, const std::string & emitter, std::vector<std::string> & notes)
{
    // The line is set before Cost is taken, so the cost handed to the budget carries it.
    line = emitterLine;
    maxParticles = ParticleBudget::Fit(emitter, Cost(), notes);
}

ParticleSimulation::ParticleSimulation(const ParticleParams & params) : m_Params(params)
{
    // Clamping here keeps every later limit, and LoadState's count check, at no more than
    // c_MaxParticles.
    m_Params.maxParticles = std::min(m_Params.maxParticles, c_MaxParticles);
    m_Limit = m_Params.maxParticles;
    // Reset seeds the generator from params, so a new simulation starts exactly as a reset one
    // does.
    Reset();
}

void ParticleSimulation::SetLimit(unsigned count)
{
    m_Limit = std::min(count, m_Params.maxParticles);
}

// For example, rate 20, dt 0.1 and credit 0.5 give floor(2.5) = 2 births. An unfinished burst of
// 10 raises that to 12, and 5 particles already held make 17, capped by maxParticles. With rate
// 20, dt 1/60 and credit 0.2, floor(0.53) = 0 is raised to 1.
unsigned ParticleSimulation::Demand(float dt) const
{
    double births = 0.0;
    if (!IsEmissionOver()) {
        // As Emit counts them: the burst once, then the credit of the rate; and one at least,
        // for an emitter held to none stands still, its emission and its credit with it.
        births = (m_BurstDone ? 0.0 : static_cast<double>(m_Params.burst)) +
                 std::max(1.0, std::floor(static_cast<double>(m_BirthCredit + m_Params.rate * dt)));
    }
    const double held = static_cast<double>(m_Particles.size()) + births;
    return static_cast<unsigned>(std::min(held, static_cast<double>(m_Params.maxParticles)));
}

void ParticleSimulation::Reset()
{
    m_Particles.clear();
    // The generator is reseeded with the same seed on every reset, so a replay after a reset draws
    // the same numbers.
    m_RandomState = m_Params.seed;
    m_EmissionTime = 0.0f;
    m_BirthCredit = 0.0f;
    m_BurstDone = false;
}

float ParticleSimulation::NextUnit()
{
    // Unsigned arithmetic wraps modulo 2^32.
    m_RandomState = m_RandomState * 1664525u + 1013904223u;
    // The top 24 bits are divided by 2^24, giving a value in [0, 1) in steps of 2^-24 that never
    // reaches 1.
    return static_cast<float>(m_RandomState >> 8) / static_cast<float>(1u << 24);
}

float ParticleSimulation::NextInRange(float minimum, float maximum)
{
    return Mix(minimum, maximum, NextUnit());
}

void ParticleSimulation::Advance(float dt, float windX, float windY)
{
    // Only the oldest min(size, limit) particles age and move; the rest keep their state
    // untouched.
    const auto stepped = m_Particles.begin() + std::min<std::size_t>(m_Particles.size(), m_Limit);
    for (auto particle = m_Particles.begin(); particle != stepped; ++particle) {
        particle->age += dt;
        particle->vx += m_Params.gravityX * dt;
        particle->vy += m_Params.gravityY * dt;
        particle->x += (particle->vx + windX) * dt;
        particle->y += (particle->vy + windY) * dt;
    }
    // remove_if keeps the order of survivors, and only the stepped range is erased. The oldest
    // particles therefore stay at the front, and the unstepped ones move down unchanged.
    m_Particles.erase(std::remove_if(m_Particles.begin(), stepped,
                                     [](const Particle & particle) { return particle.age >= particle.life; }),
                      stepped);
}

void ParticleSimulation::RestartEmission(bool withBurst)
{
    m_EmissionTime = 0.0f;
    // The birth credit is kept, so a fractional birth carried over from before the restart is not
    // lost.
    m_BurstDone = !withBurst;
}

bool ParticleSimulation::IsEmissionOver() const
{
    // A duration of 0 or less means emission never ends.
    return m_Params.duration > 0.0f && m_EmissionTime >= m_Params.duration;
}

void ParticleSimulation::Emit(float dt, float x, float y, bool emit)
{
    // With a limit of 0, emission time and credit stay still as well, which is why Demand reports
    // at least one birth.
    if (!emit || IsEmissionOver() || m_Limit == 0) {
        return;
    }
    if (!m_BurstDone) {
        m_BurstDone = true;
        // Burst births past the limit are dropped by Spawn and consume no random numbers.
        for (unsigned i = 0; i < m_Params.burst; ++i) {
            Spawn(x, y);
        }
    }
    m_EmissionTime += dt;
    m_BirthCredit += m_Params.rate * dt;
    // A long step would otherwise give birth to more particles than could ever live.
    m_BirthCredit = std::min(m_BirthCredit, static_cast<float>(m_Limit));
    while (m_BirthCredit >= 1.0f) {
        m_BirthCredit -= 1.0f;
        Spawn(x, y);
    }
}

void ParticleSimulation::Spawn(float x, float y)
{
    if (m_Particles.size() >= m_Limit) {
        return;
    }
    // (NextUnit() - 0.5) * spread lies in [-spread/2, spread/2). For example, direction 270 with
    // spread 90 gives angles from 225 up to 315 degrees.
    const float angle = (m_Params.direction + (NextUnit() - 0.5f) * m_Params.spread) * c_Pi / 180.0f;
    // Each particle draws angle, speed and life in that order. Changing the order or count of
    // draws changes every effect's output.
    const float speed = NextInRange(m_Params.speedMin, m_Params.speedMax);
    Particle particle;
    particle.x = x;
    particle.y = y;
    particle.vx = std::cos(angle) * speed;
    particle.vy = std::sin(angle) * speed;
    // The floor of 0.001 seconds keeps the age/life divisions in GetColor and GetSize from
    // dividing by zero.
    particle.life = std::max(NextInRange(m_Params.lifeMin, m_Params.lifeMax), 0.001f);
    m_Particles.push_back(particle);
}

void ParticleSimulation::GetColor(const Particle & particle, float color[4]) const
{
    // Age past life, possible for particles not stepped, is held at the end colour.
    const float t = std::min(particle.age / particle.life, 1.0f);
    for (int i = 0; i < 4; ++i) {
        color[i] = std::clamp(Mix(m_Params.colorStart[i], m_Params.colorEnd[i], t), 0.0f, 1.0f);
    }
}

float ParticleSimulation::GetSize(const Particle & particle) const
{
    return Mix(m_Params.sizeStart, m_Params.sizeEnd, std::min(particle.age / particle.life, 1.0f));
}

void ParticleSimulation::SaveState(std::vector<unsigned char> & bytes) const
{
    const StateHeader header{c_StateMagic, m_RandomState, m_EmissionTime, m_BirthCredit,
                             m_BurstDone ? 1u : 0u, static_cast<std::uint32_t>(m_Particles.size())};
    // The byte size is the header plus count times sizeof(Particle).
    bytes.resize(sizeof(header) + m_Particles.size() * sizeof(Particle));
    std::memcpy(bytes.data(), &header, sizeof(header));
    if (!m_Particles.empty()) {
        std::memcpy(bytes.data() + sizeof(header), m_Particles.data(), m_Particles.size() * sizeof(Particle));
    }
}

bool ParticleSimulation::LoadState(const std::vector<unsigned char> & bytes)
{
    StateHeader header;
    if (bytes.size() < sizeof(header)) {
        return false;
    }
    std::memcpy(&header, bytes.data(), sizeof(header));
    // Thanks to short-circuiting, count is checked against maxParticles, which is at most 16384,
    // before it is multiplied, so the size product cannot overflow. On any rejection the
    // simulation is left unchanged.
    if (header.magic != c_StateMagic || header.count > m_Params.maxParticles ||
        bytes.size() != sizeof(header) + header.count * sizeof(Particle)) {
        return false;
    }
    // Params, the seed and the limit are not part of the bytes. Loading therefore keeps this
    // simulation's own values for them.
    m_RandomState = header.randomState;
    m_EmissionTime = header.emissionTime;
    m_BirthCredit = header.birthCredit;
    m_BurstDone = header.burstDone != 0;
    m_Particles.resize(header.count);
    if (header.count != 0) {
        std::memcpy(m_Particles.data(), bytes.data() + sizeof(header), header.count * sizeof(Particle));
    }
    return true;
}

} // namespace zyn::impl
