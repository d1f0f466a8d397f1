#pragma once
// A light streak that sweeps across a button now and then (a glowTween over a clipped child).
namespace te {
class Scene;
class Button;
}  // namespace te

namespace tessera {

class glowTween;

/// Adds the streak to `button`'s face; call while the button's window is still being built.
glowTween& addGlow(te::Scene& scene, te::Button& button);

}  // namespace tessera
