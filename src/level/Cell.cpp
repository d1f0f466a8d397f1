/*
 * Looks up a cell's sibling components on Awake, keeping any pointer that was assigned before it
 * ran.
 */
#include "level/Cell.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace tessera {

void Cell::Awake() {
    if (!mr) mr = getComponent<te::MeshRenderer>();
    if (!bc) bc = getComponent<te::BoxCollider>();
    if (!rb) rb = getComponent<te::Rigidbody>();
}

}  // namespace tessera
