#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace te {

class Mesh;
class Material;

/// Simple particle effects simulated on the game clock: a burst (fireworks) or a steady emission
/// (a shine). Particles are small quads drawn in one instanced batch per effect. Their random
/// numbers come from the effect's own generator, so effects never disturb the scene's shared one.
class ParticleSystem : public Component {
public:
    struct Settings {
        int burstCount = 80;     ///< particles launched by play() (0: none)
        float emissionRate = 0;  ///< particles per second while playing (0: none)
        float duration = 1.5f;   ///< seconds of emission; then the effect stops unless looping
        bool loop = false;
        bool playOnAwake = false;
        float lifetime = 1.2f;  ///< seconds a particle lives
        float speedMin = 3, speedMax = 6;
        float radius = 0;  ///< particles start on a sphere of this radius
        Vector3 gravity{0, -4, 0};
        float sizeStart = 0.25f, sizeEnd = 0.05f;
        float spin = 180;  ///< degrees per second about the view axis
        Color colorA{1, 0.85f, 0.2f, 1}, colorB{1, 0.3f, 0.6f, 1};  ///< random between the two
        bool fadeOut = true;                                        ///< alpha goes to 0 over the lifetime
    };
    struct Particle {
        Vector3 position, velocity;
        Color color;
        float age, lifetime, angle;
    };

    Settings settings;

    /// A firework burst: many fast particles, gravity, fading.
    static Settings firework();
    /// A shine: a slow steady sparkle around the object, looping.
    static Settings shine();

    /// Starts emitting (a burst at once, then the emission rate for the duration).
    void play();
    /// Stops emitting; live particles finish their lives.
    void stop();
    /// Removes every particle.
    void clear();
    bool isPlaying() const { return m_playing; }
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    const std::vector<Particle>& particles() const { return m_particles; }
    void setSeed(uint64_t seed) { m_rng = seed ? seed : 1; }

    /// What the particles draw with (shared by all effects unless replaced).
    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
    const std::shared_ptr<Material>& material() const { return m_material; }
    void setMaterial(std::shared_ptr<Material> m) { m_material = std::move(m); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Advances the simulation by dt seconds (Update does it with the frame's game time).
    void simulate(float dt);

private:
    void emit(int n);
    float random01();

    std::vector<Particle> m_particles;
    std::shared_ptr<Mesh> m_mesh;
    std::shared_ptr<Material> m_material;
    uint64_t m_rng = 0x9E3779B97F4A7C15ull;
    float m_time = 0, m_emitDebt = 0;
    bool m_playing = false;
};

}  // namespace te
