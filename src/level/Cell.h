#pragma once
// The component of every board cell and every loose cube.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace te {
class MeshRenderer;
class BoxCollider;
class Rigidbody;
}  // namespace te

namespace tessera {

enum class _CELLTYPE : int32_t { SOLID = 0, EMPTY = 1 };

class Cell : public te::Component {
public:
    _CELLTYPE celltype = _CELLTYPE::SOLID;
    // Components of the same object: they live exactly as long as this one.
    te::MeshRenderer* mr = nullptr;
    te::BoxCollider* bc = nullptr;
    te::Rigidbody* rb = nullptr;
    int rowIndex = 0;
    int columnIndex = 0;
    /// The animation running on the cell, killed before it is replaced.
    te::Tween attachedTween;

    /// Finds the renderer, collider and body of its object when they were not given.
    void Awake() override;
};

}  // namespace tessera
