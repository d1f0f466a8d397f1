#pragma once
#include "engine/core/Component.h"

namespace te {

/// Alpha and input switches for a whole subtree of widgets.
class CanvasGroup : public Component {
public:
    /// Multiplies the alpha of every widget below, nested groups multiply.
    float alpha = 1.0f;
    /// False makes every button and toggle below ignore input (they still block it).
    bool interactable = true;
    /// False lets presses pass through the subtree to what lies beneath.
    bool blocksRaycasts = true;
};

}  // namespace te
