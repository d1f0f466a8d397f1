#pragma once
// The menu's "LEVEL N" line: follows the current level number of the board.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class Text;
}

namespace tessera {

class MenuLevelLabel : public te::Component {
public:
    te::Ref<te::Text> label;
    std::string prefix = "LEVEL ";

    void LateUpdate() override;

private:
    int m_shown = -1;
};

}  // namespace tessera
