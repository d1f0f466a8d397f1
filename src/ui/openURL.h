#pragma once
// A button that opens a link.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class Button;
}

namespace tessera {

class openURL : public te::Component {
public:
    std::string URL;
    te::Ref<te::Button> button;

    void Awake() override;
    /// Opens URL (trimmed) unless it is empty.
    void Open();
};

}  // namespace tessera
