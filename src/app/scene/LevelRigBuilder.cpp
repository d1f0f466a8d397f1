#include "app/scene/LevelRigBuilder.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "level/Cell.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/Level_Creator.h"
#include "level/Smart_Camea_Aspect.h"
#include "level/WallReturn.h"
#include "level/boundary.h"
#include "level/camFollow.h"
#include "shapes/GradientVerts.h"
#include "shapes/ShapeBuilder.h"

namespace tessera {

using te::Vector3;

namespace {

std::shared_ptr<te::Material> lit(const te::Color& c) {
    auto m = te::Material::create("Tessera/Lit");
    m->setColor(c);
    return m;
}

// The unit cube moved and stretched so that its box is `size` around `centre`: walls grow outwards
// from their local origin on the board's edge.
std::shared_ptr<te::Mesh> boxMesh(const Vector3& centre, const Vector3& size) {
    auto mesh = te::Mesh::cube()->clone();
    std::vector<Vector3> v = mesh->vertices();
    for (Vector3& p : v) p = p * size + centre;
    mesh->setGeometry(std::move(v), mesh->triangles(), mesh->normals(), mesh->uv());
    return mesh;
}

te::GameObject& child(te::Scene& scene, const char* name, te::GameObject& parent) {
    return scene.createObject(name, &parent.transform());
}

te::GameObject& wall(te::Scene& scene, const char* name, te::GameObject& parent, const Vector3& centre,
                     const Vector3& size, const std::shared_ptr<te::Material>& mat) {
    te::GameObject& go = child(scene, name, parent);
    go.addComponent<te::MeshRenderer>(boxMesh(centre, size), mat);
    auto& bc = go.addComponent<te::BoxCollider>();
    bc.setSize(size);
    bc.setCenter(centre);
    // Unseen, behind the wall: three times as thick again. A body pressed into the wall deeper than
    // half its thickness (the booster's blade is wider than the wall is thick, and grows or turns
    // into it at once) would otherwise be pushed out on the far side, off the field for good.
    const Vector3 out = glm::sign(Vector3(centre.x, 0, centre.z));
    auto& backing = child(scene, "backing", go).addComponent<te::BoxCollider>();
    backing.setSize(size + glm::abs(out) * 2.0f);
    backing.setCenter(centre + out * 2.0f);
    return go;
}

te::GameObject& quad(te::Scene& scene, const char* name, te::GameObject& parent, float y,
                     const std::shared_ptr<te::Material>& mat) {
    te::GameObject& go = child(scene, name, parent);
    go.transform().setLocalPosition(Vector3(0, y, 0));
    go.transform().setLocalRotation(te::Rotation::Euler(90, 0, 0));  // the quad's face turned up
    go.addComponent<te::MeshRenderer>(te::Mesh::quad(), mat);
    return go;
}

}  // namespace

float LevelRigBuilder::HoleFlushLift(const LevelData& d) {
    // A hole's top under the un-lifted frame: holder at -1, the hole half a cell above it.
    const float holeTop = -1 + 0.5f + 0.5f * d.emptyCubeScale;
    return 0.5f * d.solidCubeScale - holeTop;
}

Level_Creator& LevelRigBuilder::Build(te::Scene& scene, const LevelData& d,
                                      std::shared_ptr<const LevelCatalog> catalog) {
    if (!ShapeBuilder::instance) scene.createObject("ShapeBuilder").addComponent<ShapeBuilder>();

    te::GameObject& level = scene.createObject("Level");
    te::GameObject& solids = child(scene, "solidCubeParent", level);
    // The holes' holder sits at (0, -1, 0) with the holes half a cell above it, which would leave a
    // filled hole sunk in its pit: the frame raises the whole picture so that a filled hole stands
    // flush with the solid cells, and frames the finished picture on screen (Level_Creator).
    const float flush = HoleFlushLift(d);
    te::GameObject& frame = child(scene, "pictureFrame", level);
    frame.transform().setLocalPosition(Vector3(0, flush, 0));
    te::GameObject& holes = child(scene, "emptyCubeParent", frame);
    holes.transform().setLocalPosition(Vector3(0, -1, 0));

    // Floor under the holes: the grid, a wider plate beneath it, and the end-of-level overlay.
    te::GameObject& gridHolder = child(scene, "baseGrid", level);
    gridHolder.transform().setLocalPosition(Vector3(0, d.floorY, 0));
    auto& floor = gridHolder.addComponent<te::BoxCollider>();
    floor.setSize(Vector3(1, 0.2f, 1));
    floor.setCenter(Vector3(0, -0.1f, 0));
    // An invisible lid level with the solid cells: loose cubes slide over open holes (their triggers
    // reach up to it) and over filled ones alike, instead of dropping into pits they could never leave.
    te::GameObject& lid = child(scene, "baseGrid_Lid", gridHolder);
    lid.transform().setLocalPosition(Vector3(0, 0.5f * d.solidCubeScale - d.floorY, 0));
    auto& lidBox = lid.addComponent<te::BoxCollider>();
    lidBox.setSize(Vector3(1, 0.2f, 1));
    lidBox.setCenter(Vector3(0, -0.1f, 0));
    auto gridMat = te::Material::create("Tessera/Lit");
    gridMat->setMainTexture(
        te::Texture::grid(d.gridTexturePixels, d.gridLineWidth, d.gridLineColor, d.gridFillColor));
    te::GameObject& grid = quad(scene, "baseGrid_Square", gridHolder, 0.001f, gridMat);
    auto plateMat = lit(d.gridLineColor);
    te::GameObject& plate = quad(scene, "baseGrid_Solid", gridHolder, -0.01f, plateMat);
    // The marks of the open holes: one picture over the whole board, hidden inside the solid cells
    // and seen only down the pits, below where a filled hole's top will be.
    auto marksMat = te::Material::create("Tessera/Lit");
    // Floors under everything cast on nothing.
    for (auto* m : {gridMat.get(), plateMat.get(), marksMat.get()}) m->castShadows = false;
    // The marks' floor covers the grid and the plate wherever they could be seen: drawing them too
    // would only shade the whole board twice more (the grid with anisotropic filtering) for nothing.
    for (te::GameObject* hidden : {&grid, &plate}) hidden->getComponent<te::MeshRenderer>()->setEnabled(false);
    te::GameObject& marks =
        quad(scene, "baseGrid_Marks", gridHolder, 0.5f * d.solidCubeScale - d.holeMarkDepth - d.floorY, marksMat);
    auto overlayMat = te::Material::create("Tessera/Transparent");
    overlayMat->setColor(te::Color(1, 1, 1, 0));
    te::GameObject& overlay = quad(scene, "baseOverlay", gridHolder, 1.53f, overlayMat);
    overlay.setActive(false);

    // Walls, centred on the board.
    te::GameObject& walls = child(scene, "boundary", level);
    auto wallMat = lit(d.wallColor);
    const float h = d.wallHeight, yc = h / 2 - 0.5f;
    te::GameObject& left = wall(scene, "leftWall", walls, {-0.5f, yc, 0}, {1, h, 1}, wallMat);
    te::GameObject& right = wall(scene, "rightWall", walls, {0.5f, yc, 0}, {1, h, 1}, wallMat);
    te::GameObject& top = wall(scene, "topWall", walls, {0, yc, 0.5f}, {1, h, 1}, wallMat);
    te::GameObject& bottom = wall(scene, "bottomWall", walls, {0, yc, -0.5f}, {1, h, 1}, wallMat);
    auto& b = walls.addComponent<boundary>();
    b.leftObj = &left;
    b.rightObj = &right;
    b.topObj = &top;
    b.bottomObj = &bottom;
    b.isInnerMode = d.isInnerMode;
    b.LeftMargin = d.LeftMargin;
    b.RightMargin = d.RightMargin;
    b.TopMargin = d.TopMargin;
    b.BottomMargin = d.BottomMargin;
    b.Inner_LeftMargin = d.Inner_LeftMargin;
    b.Inner_RightMargin = d.Inner_RightMargin;
    b.Inner_TopMargin = d.Inner_TopMargin;
    b.Inner_BottomMargin = d.Inner_BottomMargin;
    // Return volumes over each wall and a little into the field: a cube pushed against a wall,
    // where it could only slide along it, or thrown onto one, comes back into the open field.
    const char* edges[] = {"leftReturn", "rightReturn", "topReturn", "bottomReturn"};
    const float depth = d.wallReturnDepth, above = 2.0f;
    const float yr = yc + above / 2, hr = h + above;
    const Vector3 sizes[] = {{d.LeftMargin + depth, hr, 1},
                             {d.RightMargin + depth, hr, 1},
                             {1, hr, d.TopMargin + depth},
                             {1, hr, d.BottomMargin + depth}};
    const Vector3 centres[] = {{(depth - d.LeftMargin) / 2, yr, 0},
                               {(d.RightMargin - depth) / 2, yr, 0},
                               {0, yr, (d.TopMargin - depth) / 2},
                               {0, yr, (depth - d.BottomMargin) / 2}};
    for (int i = 0; i < 4; ++i) {
        te::GameObject& holder = child(scene, edges[i], walls);
        auto& box = holder.addComponent<te::BoxCollider>();
        box.setIsTrigger(true);
        box.setSize(sizes[i]);
        box.setCenter(centres[i]);
        holder.addComponent<WallReturn>().surfaceY = 0.5f * d.solidCubeScale;
        b.returnObjs[i] = &holder;
    }

    te::GameObject& heap = scene.createObject("GeneratedCubeParent");
    heap.transform().setLocalPosition(d.heapHolderPosition);
    te::GameObject& catchAll = scene.createObject("baseTrigger");
    catchAll.transform().setLocalPosition(d.baseTriggerPosition);
    auto& catchBox = catchAll.addComponent<te::BoxCollider>();
    catchBox.setSize(d.baseTriggerSize);
    catchBox.setIsTrigger(true);

    // Templates, far outside the view.
    te::GameObject& templates = scene.createObject("TEMPLATE_PARENT");
    auto cube = te::Mesh::cube();
    te::GameObject& solid = child(scene, "solidCell_3D", templates);
    // The solid cells make one flat top: their shadows would fall only into the pits, where they
    // would hide the holes' marks.
    auto solidMat = lit(d.solidColor);
    solidMat->castShadows = false;
    solid.addComponent<te::MeshRenderer>(cube, solidMat);
    solid.addComponent<te::BoxCollider>();
    auto& solidCell = solid.addComponent<Cell>();

    te::GameObject& hole = child(scene, "EmptyCell_3D", templates);
    hole.setActive(false);
    hole.setTag("EmptyCube");
    hole.addComponent<te::MeshRenderer>(cube, lit(te::Color::white()));  // colour comes from the vertices
    auto& trigger = hole.addComponent<te::BoxCollider>();
    trigger.setIsTrigger(true);
    trigger.setSize(d.holeTriggerSize);
    // The data place the trigger around a hole at its own height; the frame's lift is taken back, so
    // cubes fill holes where they always did.
    trigger.setCenter(d.holeTriggerCenter - Vector3(0, flush / d.emptyCubeScale, 0));
    hole.addComponent<te::Rigidbody>().setIsKinematic(true);
    hole.addComponent<GradientVerts>();
    auto& holeCell = hole.addComponent<Cell>();
    holeCell.celltype = _CELLTYPE::EMPTY;
    hole.setActive(true);

    te::GameObject& loose = child(scene, "movingCubeTemplate", templates);
    loose.setActive(false);
    loose.addComponent<te::MeshRenderer>(cube, lit(te::Color(0.95f, 0.55f, 0.3f, 1)));
    loose.addComponent<te::BoxCollider>();
    loose.addComponent<te::Rigidbody>();
    loose.addComponent<Cell>();

    te::GameObject& owner = scene.createObject("Level_Creator");
    owner.setActive(false);
    auto& lc = owner.addComponent<Level_Creator>();
    lc.catalog = catalog;
    if (catalog) {
        lc.finalPathList = catalog->finalPathList;
        lc.levelList = catalog->levelList;
    }
    lc.isForceFlip = d.isForceFlip;
    lc.solidCubeScale = d.solidCubeScale;
    lc.emptyCubeScale = d.emptyCubeScale;
    lc.cubeScale = d.cubeScale;
    lc.heapParentPosition = d.heapParentPosition;
    lc.levelParent = &level;
    lc.solidCubeParent = &solids;
    lc.emptyCubeParent = &holes;
    lc.baseGrid_Square = &grid;
    lc.baseGrid_Solid = &plate;
    lc.baseGrid_Marks = &marks;
    lc.pictureFrame = &frame;
    lc.holeMarkFloor = d.gridFillColor;
    lc.baseOverlay = &overlay;
    lc.boundyRef = &b;
    lc.solidCell_3D = &solidCell;
    lc.EmptyCell_3D = &holeCell;
    lc.movingCubeTemplate = &loose;
    lc.GeneratedCubeParent = &heap;
    lc.TEMPLATE_PARENT = &templates;
    lc.baseTrigger = &catchAll;
    owner.setActive(true);
    return lc;
}

te::GameObject& LevelRigBuilder::BuildCamera(te::Scene& scene, const LevelData& d) {
    te::GameObject& go = scene.createObject("Main Camera");
    go.setActive(false);
    go.setTag("MainCamera");
    go.transform().setLocalPosition(d.cameraPosition);
    go.transform().setLocalEulerAngles(d.cameraEuler);
    go.addComponent<te::Camera>();
    auto& aspect = go.addComponent<Smart_Camea_Aspect>();
    aspect.IS_FEATURE_ENABLED = d.IS_FEATURE_ENABLED;
    aspect.is_Smart_FOV = d.is_Smart_FOV;
    aspect.Higher_Aspect_Ratio = d.Higher_Aspect_Ratio;
    aspect.Higher_Aspect_FOV = d.Higher_Aspect_FOV;
    aspect.Lower_Aspect_Ratio = d.Lower_Aspect_Ratio;
    aspect.Lower_Aspect_FOV = d.Lower_Aspect_FOV;
    auto& follow = go.addComponent<camFollow>();
    follow.XFollow = d.XFollow;
    follow.YFollow = d.YFollow;
    follow.ZFollow = d.ZFollow;
    follow.posSmoothFactor = d.posSmoothFactor;
    go.setActive(true);
    return go;
}

}  // namespace tessera
