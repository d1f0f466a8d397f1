#pragma once
#include <cstdint>

namespace te {

/// The shared pseudo-random generator (xorshift128). One per scene; reached through the static
/// functions, which use the current scene's generator.
class Random {
public:
    struct State {
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    explicit Random(uint32_t seed = 0) { initState(seed); }

    /// Re-seeds the generator.
    void initState(uint32_t seed);
    /// The full state, to be restored with setState.
    State state() const { return m_state; }
    void setState(const State& s) { m_state = s; }
    /// Next raw 32-bit value.
    uint32_t nextU32();
    /// Integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    /// Float in [min, maxInclusive].
    float range(float min, float maxInclusive);
    /// Float in [0, 1].
    float value();

    // The scene's shared generator.
    static Random& shared();
    static void InitState(uint32_t seed) { shared().initState(seed); }
    static State GetState() { return shared().state(); }
    static void SetState(const State& s) { shared().setState(s); }
    static int Range(int min, int maxExclusive) { return shared().range(min, maxExclusive); }
    static float Range(float min, float maxInclusive) { return shared().range(min, maxInclusive); }
    static float Value() { return shared().value(); }

private:
    State m_state;
};

}  // namespace te
