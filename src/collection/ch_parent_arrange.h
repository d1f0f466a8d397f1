#pragma once
// Authoring aid on the content of a collection's scroll list: lays the tiles out in two columns
// and binds every tile's fields and buttons to its children by their names.
#include "engine/core/Component.h"

namespace tessera {

class ch_parent_arrange : public te::Component {
public:
    float xOffSet = 100;
    float yOffset = 100;

    void Arrange_Characters();
};

}  // namespace tessera
