#pragma once
// Where the A/B test reads its variables: the ad network's variable service, reached through the
// ad layer above this floor. The scene wiring provides the implementation.
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace tessera {

class AB_VariableSource {
public:
    virtual ~AB_VariableSource() = default;
    /// Raised once the network has initialised; null while there is no network to wait for.
    virtual te::Event<>* onInitialized() = 0;
    virtual bool isInitialized() const = 0;
    /// Asks the network for its variables.
    virtual void loadVariables() = 0;
    /// The variable's text as delivered; empty when it has not arrived.
    virtual std::string variable(std::string_view name) const = 0;
};

}  // namespace tessera
