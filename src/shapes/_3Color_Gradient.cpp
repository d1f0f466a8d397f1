/*
 * Splits a strip 10 units high between two quads and colours them so that they read as one
 * gradient. Awake looks up the parent transforms and the meshes; DoApply uses only what Awake
 * stored, so before Awake it changes nothing.
 */
#include "shapes/_3Color_Gradient.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace tessera {

void _3Color_Gradient::Awake() {
    if (mf_1) {
        part1 = mf_1->transform().parent();
        if (mf_1->sharedMesh()) msh_1 = mf_1->mesh();
    }
    if (mf_2) {
        part2 = mf_2->transform().parent();
        if (mf_2->sharedMesh()) msh_2 = mf_2->mesh();
    }
}

void _3Color_Gradient::DoApply() {
    if (part1) {
        te::Vector3 s = part1->localScale();
        // The two heights always add up to 10: with Middle at 3 the upper part gets 7 and the
        // lower 3.
        part1->setLocalScale(te::Vector3(s.x, 10 - Middle, s.z));
    }
    if (part2) {
        te::Vector3 s = part2->localScale();
        part2->setLocalScale(te::Vector3(s.x, Middle, s.z));
    }
    if (!msh_1) return;
    // Both arrays are sized by the upper mesh: the two parts must be quads of the same layout.
    const size_t n = static_cast<size_t>(msh_1->vertexCount());
    if (n < 4) return;
    std::vector<te::Color> upper(n, te::Color(0, 0, 0, 0)), lower(n, te::Color(0, 0, 0, 0));
    // Both tables put MiddleColor on the shared edge, so the seam doesn't show.
    const te::Color u[4] = {MiddleColor, TopColor, MiddleColor, TopColor};
    const te::Color l[4] = {BottomColor, MiddleColor, BottomColor, MiddleColor};
    for (size_t i = 0; i < 4; ++i) {
        upper[i] = u[i];
        lower[i] = l[i];
    }
    msh_1->setColors(std::move(upper));
    if (msh_2) msh_2->setColors(std::move(lower));
}

}  // namespace tessera
