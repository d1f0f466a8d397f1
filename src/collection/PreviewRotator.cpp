/*
 * Turns its object by a fixed angle per Update, so the speed follows the frame rate.
 */
#include "collection/PreviewRotator.h"

#include "engine/core/Transform.h"

namespace tessera {

void PreviewRotator::Update() {
    transform().Rotate({0, 1, 0});
}

}  // namespace tessera
