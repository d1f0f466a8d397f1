#include "app/scene/VehicleMeshes.h"

#include <algorithm>

#include "app/scene/VehicleModels.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace tessera {

void VehicleMeshes::add(te::MeshRenderer& renderer, std::string model) {
    m_waiting.push_back({te::Ref<te::MeshRenderer>(&renderer), std::move(model)});
}

void VehicleMeshes::give(const Entry& e) {
    // The models' builder keeps each mesh: the body and the carousel model of a vehicle share it.
    if (te::MeshRenderer* r = e.renderer.get()) r->setSharedMesh(VehicleModels::mesh(e.model));
}

void VehicleMeshes::fill(const te::MeshRenderer* renderer) {
    if (!renderer) return;
    std::erase_if(m_waiting, [&](const Entry& e) {
        if (e.renderer.get() != renderer) return false;
        give(e);
        return true;
    });
}

void VehicleMeshes::fillAll() {
    for (const Entry& e : m_waiting) give(e);
    m_waiting.clear();
}

void VehicleMeshes::Update() {
    // The first frame's update runs before it is drawn, and it has enough to do.
    if (scene().clock().frameCount <= 1 || m_waiting.empty()) return;
    const size_t n = std::min(m_waiting.size(), static_cast<size_t>(std::max(perFrame, 1)));
    for (size_t i = 0; i < n; ++i) give(m_waiting[i]);
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace tessera
