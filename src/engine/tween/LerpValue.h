#pragma once
#include <cmath>
#include <functional>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/tween/TweenValue.h"

namespace te {

// How each tweenable type interpolates, adds an offset and measures a distance.
namespace tween_ops {
inline float lerp(float a, float b, float f) {
    return a + (b - a) * f;
}
inline Vector2 lerp(const Vector2& a, const Vector2& b, float f) {
    return a + (b - a) * f;
}
inline Vector3 lerp(const Vector3& a, const Vector3& b, float f) {
    return a + (b - a) * f;
}
inline Vector4 lerp(const Vector4& a, const Vector4& b, float f) {
    return a + (b - a) * f;
}
inline Color lerp(const Color& a, const Color& b, float f) {
    return Color::LerpUnclamped(a, b, f);
}
/// Rotations take the shortest path.
inline Quaternion lerp(const Quaternion& a, const Quaternion& b, float f) {
    return glm::slerp(a, b, f);
}

template <class T>
T add(const T& start, const T& offset) {
    return start + offset;
}
/// A relative rotation turns further about the start's own axes.
inline Quaternion add(const Quaternion& start, const Quaternion& offset) {
    return start * offset;
}

inline float distance(float a, float b) {
    return std::fabs(b - a);
}
template <class V>
float distance(const V& a, const V& b) {
    return glm::length(b - a);
}
inline float distance(const Color& a, const Color& b) {
    return glm::length(Vector4(b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a));
}
/// Degrees turned.
inline float distance(const Quaternion& a, const Quaternion& b) {
    const float d = std::fmin(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * 57.29577951f;
}
}  // namespace tween_ops

/// A value of type T read and written through a getter and a setter.
template <class T>
class LerpValue final : public TweenValue {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    LerpValue(Getter get, Setter set, const T& end)
        : m_get(std::move(get)), m_set(std::move(set)), m_end(end) {}

    /// Starts from v instead of the value found when the tween starts.
    void setFrom(const T& v) {
        m_from = v;
        m_hasFrom = true;
    }
    void start(bool relative) override {
        m_start = m_hasFrom ? m_from : m_get();
        m_target = relative ? tween_ops::add(m_start, m_end) : m_end;
    }
    void apply(float f) override { m_set(tween_ops::lerp(m_start, m_target, f)); }
    bool valid() const override { return m_get && m_set; }
    float distance(bool relative) const override {
        const T from = m_hasFrom ? m_from : m_get();
        return tween_ops::distance(from, relative ? tween_ops::add(from, m_end) : m_end);
    }

private:
    Getter m_get;
    Setter m_set;
    T m_end;
    T m_from{};
    T m_start{}, m_target{};
    bool m_hasFrom = false;
};

}  // namespace te
