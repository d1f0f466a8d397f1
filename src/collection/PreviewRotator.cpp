/*
 * Takes a fixed step per Update with no time scaling, so the turning speed follows the frame rate.
 */
#include "collection/PreviewRotator.h"

#include "engine/core/Transform.h"

void PreviewRotator::Update() {
    transform().Rotate({0, 1, 0});
}
