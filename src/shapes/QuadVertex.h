#pragma once
// Vertex colours of one quad, with a timed fade from one colour to another.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace te {
class Mesh;
}

namespace tessera {

class QuadVertex : public te::Component {
public:
    struct Front {
        te::Color uppearLeft = te::Color::white();
        te::Color uppearRight = te::Color::white();
        te::Color downLeft = te::Color::white();
        te::Color downRight = te::Color::white();
    };

    /// Shared by every instance; sized by the mesh of the most recently created one.
    static std::vector<te::Color> colors;

    Front front;
    bool isApply = false;
    te::Color currentColor = te::Color::white();

    void Awake() override;
    void Update() override;

    /// Writes currentColor to the first four vertices.
    void UpdateColor();
    /// Writes the four corners of front to the first four vertices.
    void DoApply();
    /// Stops any fade and shows col.
    void ChangeColor(const te::Color& col);
    /// Fades from p_fromColor to p_toColor over duration seconds of game clock.
    void TweenColor(const te::Color& p_fromColor, const te::Color& p_toColor, float duration);
    /// Fades the alpha of currentColor from fromAlpha to toAlpha.
    void TweenAlpha(float fromAlpha, float toAlpha, float duration);
    /// Jumps to the end colour of the fade.
    void TweenColorFinished();
    bool isFading() const { return isTweenColor; }
    const std::shared_ptr<te::Mesh>& mesh() const { return msh; }

private:
    std::shared_ptr<te::Mesh> msh;
    te::Color fromColor, toColor;
    float TweenColorDuratoin = 1;
    bool isTweenColor = false;
    float timer_TweenColor = 0;

    void store();
};

}  // namespace tessera
