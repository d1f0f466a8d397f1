#include "level/movingCube.h"

#include "collection/ThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTween.h"
#include "level/Cell.h"
#include "level/PlayerController.h"
#include "level/WiperController.h"

namespace tessera {

namespace {
// Glide speed into a filled hole, units per second.
constexpr float kFillSpeed = 6.5f;
}  // namespace

void movingCube::Awake() {
    if (!bc) bc = getComponent<te::BoxCollider>();
    if (!rb) rb = getComponent<te::Rigidbody>();
}

void movingCube::OnTriggerEnter(te::Collider& other) {
    // Contacts of one physics step arrive together: a cube already gliding into a hole, or a hole
    // already taken by another cube in the same step, must not count a second fill.
    if (te::BoxCollider* own = bc.get(); own && !own->enabled()) return;
    te::GameObject& go = other.gameObject();
    if (go.compareTag("EmptyCube")) {
        Cell* hole = go.getComponent<Cell>();
        if (!hole || (hole->bc && !hole->bc->enabled())) return;
        // Counted at the moment of contact, before the glide.
        if (PlayerController::instance) PlayerController::instance->UpdatePaintedCounter(1, false);
        if (hole->mr && ThemeManager::instance)
            hole->mr->setSharedMaterial(ThemeManager::instance->emptyCube_Mat);
        // Both colliders off: the hole takes no other cube, and the cube touches nothing on its way.
        if (hole->bc) hole->bc->setEnabled(false);
        if (auto* own = bc.get()) own->setEnabled(false);
        te::Ref<Cell> holeRef(hole);
        te::Ref<te::GameObject> self(&gameObject());
        te::TransformTween::move(transform(), hole->transform().position(), kFillSpeed)
            .setSpeedBased()
            .onComplete([holeRef, self] {
                if (Cell* h = holeRef.get())
                    if (h->mr) h->mr->setEnabled(true);
                if (te::GameObject* cube = self.get()) cube->setActive(false);
            });
        te::TransformTween::rotate(transform(), {0, 0, 0}, 0.5f, te::RotateMode::FastBeyond360);
        return;
    }
    if (go.name() == "baseTrigger") {
        if (auto* body = rb.get()) {
            body->setVelocity({0, 0, 0});
            body->setAngularVelocity({0, 0, 0});
        }
        if (WiperController::instance)
            transform().setPosition(WiperController::instance->transform().position() + te::Vector3(0, 2, 0));
    }
}

}  // namespace tessera
