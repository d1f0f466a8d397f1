/*
 * Forwards each call to the Custom_AdMediation singleton, looked up anew every time, and gives
 * null, false or an empty string, or does nothing, while it is absent.
 */
#include "app/scene/AdMediationVariables.h"

#include "services/Custom_AdMediation.h"

namespace tessera {

te::Event<>* AdMediationVariables::onInitialized() {
    return Custom_AdMediation::instance ? &Custom_AdMediation::instance->onSdkInitialized : nullptr;
}

bool AdMediationVariables::isInitialized() const {
    return Custom_AdMediation::instance && Custom_AdMediation::instance->isSdkInitialized();
}

void AdMediationVariables::loadVariables() {
    if (Custom_AdMediation::instance) Custom_AdMediation::instance->network().loadVariables();
}

std::string AdMediationVariables::variable(std::string_view name) const {
    if (!Custom_AdMediation::instance) return {};
    // A variable without a value reads the same as an absent singleton: empty.
    return Custom_AdMediation::instance->network().variable(name).value_or("");
}

}  // namespace tessera
