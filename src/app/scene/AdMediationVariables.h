#pragma once
// The A/B test's variables from the ad layer's network, found at each call: the ad layer may come
// and go with its scene object.
#include "settings/AB_VariableSource.h"

namespace tessera {

class AdMediationVariables : public AB_VariableSource {
public:
    te::Event<>* onInitialized() override;
    bool isInitialized() const override;
    void loadVariables() override;
    std::string variable(std::string_view name) const override;
};

}  // namespace tessera
