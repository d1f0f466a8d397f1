#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tessera {

/// Raises an action list each time its object is deactivated.
class Velo_OnDisable : public te::Component {
public:
    te::ActionList c_OnDisable;
    void OnDisable() override { c_OnDisable.invoke(); }
};

}  // namespace tessera
