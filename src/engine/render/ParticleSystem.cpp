/*
 * Simulates short-lived particles on the CPU and keeps them in a plain vector that RenderSystem
 * reads each frame to build instances. Enabling the component registers it there and disabling
 * removes it. Starting an effect launches its burst at once; each simulation step then ages and
 * moves the live particles, drops the expired ones and, while playing, emits new ones. Stopping
 * ends only the emission, so the remaining particles keep moving until their lifetimes run out.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

namespace te {

// With a rate of 0 all 120 particles come from play()'s burst; the short duration only decides how
// soon isPlaying() turns false.
ParticleSystem::Settings ParticleSystem::firework() {
    Settings s;
    s.burstCount = 120;
    s.emissionRate = 0;
    s.duration = 0.1f;
    s.lifetime = 1.4f;
    s.speedMin = 4;
    s.speedMax = 8;
    s.gravity = {0, -5, 0};
    return s;
}

ParticleSystem::Settings ParticleSystem::shine() {
    Settings s;
    s.burstCount = 0;
    s.emissionRate = 24;
    s.duration = 1;
    s.loop = true;
    s.lifetime = 0.8f;
    s.speedMin = 0.1f;
    s.speedMax = 0.4f;
    s.radius = 0.6f;
    s.gravity = {0, 0.3f, 0};
    s.sizeStart = 0.12f;
    s.sizeEnd = 0.0f;
    s.colorA = {1, 1, 1, 1};
    s.colorB = {1, 0.95f, 0.6f, 1};
    return s;
}

void ParticleSystem::Awake() {
    // One quad and one additive material for every effect: they all land in one batch per look.
    static const std::shared_ptr<Mesh> quad = Mesh::quad();
    m_mesh = quad;
    // A material given through setMaterial before Awake is kept.
    if (!m_material) m_material = Material::create("Tessera/Particle");
    if (settings.playOnAwake) play();
}

void ParticleSystem::OnEnable() {
    scene().system<RenderSystem>().addParticles(*this);
}

void ParticleSystem::OnDisable() {
    if (auto* rs = scene().findSystem<RenderSystem>()) rs->removeParticles(*this);
}

// Restarts the clock and the emission debt but keeps live particles, so calling it again adds a
// second burst to the first.
void ParticleSystem::play() {
    m_playing = true;
    m_time = 0;
    m_emitDebt = 0;
    emit(settings.burstCount);
}

void ParticleSystem::stop() {
    m_playing = false;
}
void ParticleSystem::clear() {
    m_particles.clear();
}

// Returns a value in [0, 1). The top 24 bits of the product are divided by 2^24, which a float
// holds exactly, so the largest result is 16777215/16777216 and never rounds up to 1. The state
// must not be zero, or it would stay zero; setSeed turns 0 into 1.
float ParticleSystem::random01() {
    // xorshift64*: cheap and independent of the scene's generator.
    m_rng ^= m_rng >> 12;
    m_rng ^= m_rng << 25;
    m_rng ^= m_rng >> 27;
    return static_cast<float>((m_rng * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1u << 24);
}

// Positions are in world space from the object's place at this moment, so particles already
// launched do not follow it when it moves. A count of zero or less adds nothing.
void ParticleSystem::emit(int n) {
    const Settings& s = settings;
    Vector3 origin = transform().position();
    for (int i = 0; i < n; ++i) {
        // Uniform direction on the sphere.
        float z = random01() * 2 - 1, a = random01() * 6.2831853f;
        // A uniform z with a uniform angle spreads directions evenly over the sphere. The max
        // guards the square root against a tiny negative from rounding.
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vector3 dir(r * std::cos(a), r * std::sin(a), z);
        float speed = s.speedMin + (s.speedMax - s.speedMin) * random01();
        Particle p;
        p.position = origin + dir * s.radius;
        p.velocity = dir * speed;
        p.color = Color::Lerp(s.colorA, s.colorB, random01());
        p.age = 0;
        // Varies the lifetime by a quarter either way: 1.4 gives 1.05 to 1.75 seconds. The floor
        // keeps it above zero because RenderSystem divides the age by it.
        p.lifetime = std::max(0.01f, s.lifetime * (0.75f + 0.5f * random01()));
        p.angle = random01() * 360;
        m_particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    simulate(Time::deltaTime());
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    const Settings& s = settings;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += s.gravity * dt;
        p.position += p.velocity * dt;
        p.angle += s.spin * dt;
    }
    // Expired particles go before new ones are emitted, and new ones start moving in the next
    // step.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!m_playing) return;
    m_time += dt;
    // Carries the fraction of a particle between steps so low rates still emit. At 24 per second
    // and 1/60 s steps the debt grows 0.4, 0.8, 1.2; the third step emits one and keeps 0.2.
    m_emitDebt += s.emissionRate * dt;
    int n = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(n);
    emit(n);
    if (m_time >= s.duration) {
        if (s.loop) {
            // Keeps the overshoot so loops do not drift: with a duration of 1, a time of 1.01
            // becomes 0.01. The floor avoids fmod by zero.
            m_time = std::fmod(m_time, std::max(s.duration, 0.001f));
        } else {
            m_playing = false;
        }
    }
}

}  // namespace te
