#pragma once

namespace te {

/// Easing curves of tweens. Each maps the fraction of a step (0 to 1) to the fraction of the value
/// change; Back and Elastic leave 0 … 1 on the way.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The curves behind Ease.
class Easing {
public:
    /// Ease of tweens that are not given one.
    static constexpr Ease kDefault = Ease::OutQuad;
    /// Eased fraction of t; t is clamped to [0, 1], and evaluate(e, 0) = 0, evaluate(e, 1) = 1.
    static float evaluate(Ease e, float t);
};

}  // namespace te
