#include "engine/core/Random.h"

#include "engine/core/Scene.h"

namespace te {

void Random::initState(uint32_t seed) {
    // Spread the seed over the four words as the Mersenne Twister initialiser does, so that nearby
    // seeds give unrelated sequences.
    m_state.s0 = seed;
    m_state.s1 = m_state.s0 * 1812433253u + 1u;
    m_state.s2 = m_state.s1 * 1812433253u + 1u;
    m_state.s3 = m_state.s2 * 1812433253u + 1u;
}

uint32_t Random::nextU32() {
    uint32_t t = m_state.s0 ^ (m_state.s0 << 11);
    m_state.s0 = m_state.s1;
    m_state.s1 = m_state.s2;
    m_state.s2 = m_state.s3;
    m_state.s3 = m_state.s3 ^ (m_state.s3 >> 19) ^ t ^ (t >> 8);
    return m_state.s3;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<int64_t>(min) + nextU32() % span);
}

float Random::value() {
    // 23 bits of mantissa over [0, 1] inclusive of both ends.
    return static_cast<float>(nextU32() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::range(float min, float maxInclusive) {
    const float t = value();
    return min + (maxInclusive - min) * t;
}

Random& Random::shared() {
    static Random fallback(0);  // used only when no scene exists (tools)
    Scene* s = Scene::current();
    return s ? s->random() : fallback;
}

}  // namespace te
