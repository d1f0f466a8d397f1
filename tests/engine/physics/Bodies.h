#pragma once
// Small scene-building helpers shared by the physics tests.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

enum class Kind { Static, Kinematic, Dynamic };

/// A box object; dynamic and kinematic ones get a Rigidbody.
inline te::GameObject& box(te::Scene& s, const std::string& name, te::Vector3 pos, Kind kind,
                           te::Vector3 size = {1, 1, 1}, bool trigger = false) {
    te::GameObject& go = s.createObject(name);
    go.transform().setPosition(pos);
    if (kind != Kind::Static) go.addComponent<te::Rigidbody>().setIsKinematic(kind == Kind::Kinematic);
    auto& bc = go.addComponent<te::BoxCollider>();
    bc.setSize(size);
    bc.setIsTrigger(trigger);
    return go;
}

inline te::Rigidbody& rb(te::GameObject& go) {
    return *go.getComponent<te::Rigidbody>();
}
inline te::BoxCollider& bc(te::GameObject& go) {
    return *go.getComponent<te::BoxCollider>();
}

/// Records every OnTriggerEnter as the other object's name.
struct TriggerLog : te::Component {
    std::vector<std::string> hits;
    void OnTriggerEnter(te::Collider& other) override { hits.push_back(other.gameObject().name()); }
};

inline TriggerLog& log(te::GameObject& go) {
    auto* l = go.getComponent<TriggerLog>();
    return l ? *l : go.addComponent<TriggerLog>();
}

}  // namespace physics_test
