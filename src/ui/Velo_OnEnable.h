#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tessera {

/// Raises an action list each time its object is activated, at once or after a delay.
class Velo_OnEnable : public te::Component {
public:
    te::ActionList c_OnEnable;
    float actionDealy = 0;  ///< seconds; 0 raises at once

    void OnEnable() override;

private:
    te::Routine Delayed();
};

}  // namespace tessera
