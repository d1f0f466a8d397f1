#include "shapes/GradientVerts.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

void GradientVerts::Awake() {
    if (auto* mr = getComponent<te::MeshRenderer>(); mr && mr->sharedMesh()) msh = mr->mesh();
}

void GradientVerts::DoCopyColor() {
    const te::Color c = top.uppearLeft;
    for (Corners* face : std::initializer_list<Corners*>{&top, &bottom, &left, &right, &front, &back})
        face->uppearLeft = face->uppearRight = face->downLeft = face->downRight = c;
    DoApply();
}

std::vector<te::Color> GradientVerts::cornerColors() const {
    // Same order as DoApply.
    return {back.downRight,    back.downLeft,     back.uppearRight,   back.uppearLeft, top.downRight,
            top.downLeft,      front.downRight,   front.downLeft,     top.uppearRight, top.uppearLeft,
            front.uppearRight, front.uppearLeft,  bottom.uppearRight, bottom.downLeft, bottom.uppearLeft,
            bottom.downRight,  left.downLeft,     left.uppearRight,   left.downRight,  left.uppearLeft,
            right.downLeft,    right.uppearRight, right.downRight,    right.uppearLeft};
}

void GradientVerts::DoApply() {
    if (!msh || msh->vertexCount() < 24) return;  // the table needs the 24-vertex cube
    std::vector<te::Color> colors(static_cast<size_t>(msh->vertexCount()), te::Color(0, 0, 0, 0));
    const te::Color corners[24] = {
        back.downRight,    back.downLeft,     back.uppearRight,   back.uppearLeft, top.downRight,
        top.downLeft,      front.downRight,   front.downLeft,     top.uppearRight, top.uppearLeft,
        front.uppearRight, front.uppearLeft,  bottom.uppearRight, bottom.downLeft, bottom.uppearLeft,
        bottom.downRight,  left.downLeft,     left.uppearRight,   left.downRight,  left.uppearLeft,
        right.downLeft,    right.uppearRight, right.downRight,    right.uppearLeft};
    std::copy(std::begin(corners), std::end(corners), colors.begin());
    msh->setColors(std::move(colors));
}
