#pragma once
// Vector and rotation types shared by the engine and the game.
// Frame: y up, x right, z forward (away from the viewer). glm's rotation matrices are used as they are;
// only the renderer flips z when it builds OpenGL's view matrix.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace te {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

}  // namespace te
