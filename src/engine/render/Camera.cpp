/*
 * Converts between the engine's frame, where z points forward, and OpenGL's, and enters the camera
 * in the scene's RenderSystem while it is enabled. Screen points pass through the view matrix, the
 * projection and the division by w.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"

namespace te {

Camera* Camera::main() {
    Scene* s = Scene::current();
    auto* rs = s ? s->findSystem<RenderSystem>() : nullptr;
    return rs ? rs->mainCamera() : nullptr;
}

Matrix4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Rigid inverse of the camera's pose (scale ignored), then z mirrored: our z forward becomes
    // OpenGL's -z forward.
    Matrix4 rot = glm::mat4_cast(glm::conjugate(t.rotation()));
    // Moves by the negated position first, then rotates back. For an unrotated camera at z = -10,
    // the world origin lands at z = 10 and the mirroring makes it -10.
    Matrix4 view = glm::translate(rot, -t.position());
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * view;
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    // Unusable settings are replaced so the matrix stays finite: near 0 becomes 0.01, and a far
    // plane not beyond near becomes near + 1.
    float n = nearClipPlane > 0 ? nearClipPlane : 0.01f;
    float f = farClipPlane > n ? farClipPlane : n + 1;
    float fov = glm::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, n, f);
}

Vector3 Camera::worldToScreenPoint(const Vector3& world, int w, int h) const {
    Matrix4 view = viewMatrix();
    Vector4 eye = view * Vector4(world, 1);
    Vector4 clip = projectionMatrix(h > 0 ? float(w) / float(h) : 1.0f) * eye;
    float dist = -eye.z;
    // A point in the camera's own plane has no projection; returning here avoids dividing by zero.
    if (clip.w == 0) return Vector3(0, 0, dist);
    Vector3 ndc = Vector3(clip) / clip.w;
    return Vector3((ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, dist);
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const {
    return worldToScreenPoint(world, scene().input().screenWidth, scene().input().screenHeight);
}

void Camera::OnEnable() {
    scene().system<RenderSystem>().addCamera(*this);
}

void Camera::OnDisable() {
    if (auto* rs = scene().findSystem<RenderSystem>()) rs->removeCamera(*this);
}

}  // namespace te
