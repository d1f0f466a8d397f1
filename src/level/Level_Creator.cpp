#include "level/Level_Creator.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticRegistry.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/storage/CheckedPrefs.h"
#include "level/LevelCatalog.h"
#include "level/WiperController.h"
#include "level/boundary.h"
#include "shapes/GradientVerts.h"
#include "ui/VeloGlobal.h"

namespace tessera {

using te::Vector3;

namespace {
// Ground kept free between a new heap and the scooper: well above Bullet's contact distances.
constexpr float kHeapClearance = 0.25f;
}  // namespace

Level_Creator* Level_Creator::instance = nullptr;
int Level_Creator::levelPlayCounter = 0;
int Level_Creator::emptyCount = 0;
// Returns the statics to their starting values, so that neither a stale instance pointer nor old
// counts carry over; a new static member needs its own line here.
static te::StaticReset s_resetLevelCreator([] {
    Level_Creator::instance = nullptr;
    Level_Creator::levelPlayCounter = 0;
    Level_Creator::emptyCount = 0;
});

void Level_Creator::Awake() {
    instance = this;
    ReadData();
    if (te::GameObject* t = movingCubeTemplate.get()) t->setActive(false);
    if (te::GameObject* t = TEMPLATE_PARENT.get()) t->transform().setLocalPosition(Vector3(5000, 5000, 0));
    if (te::GameObject* f = pictureFrame.get()) m_frameHome = f->transform().localPosition();
}

void Level_Creator::Start() {
    // One shared material for every loose cube, so a colour or shader change reaches all at once.
    if (te::GameObject* t = movingCubeTemplate.get(); t && looseCubeMaterial) {
        if (auto* mr = t->getComponent<te::MeshRenderer>()) mr->setSharedMaterial(looseCubeMaterial());
    }
    // Comes after the material swap, because copies take over whatever shared material the
    // template holds when they are made.
    CreateLevel(-1);
}

void Level_Creator::OnDestroy() {
    // The check keeps a newer Level_Creator registered when an older one is destroyed after it.
    if (instance == this) instance = nullptr;
}

void Level_Creator::ReadData() {
    CurrentLevel = te::CheckedPrefs::getInt("CurrentLevel", 1);
    levelPlayCounter = te::CheckedPrefs::getInt("levelPlayCounter", 0);
}

void Level_Creator::WriteData() {
    // Replaying an earlier level never lowers the saved progress.
    te::CheckedPrefs::setInt("CurrentLevel",
                             std::max(CurrentLevel, te::CheckedPrefs::getInt("CurrentLevel", 1)));
    te::CheckedPrefs::setInt("levelPlayCounter", levelPlayCounter);
}

void Level_Creator::SetLevelTheme(bool isInitial) {
    if (onSetLevelTheme) onSetLevelTheme(isInitial, CurrentLevel - 1);
}

// The holders keep their old children until the end of the frame, so code that runs after this in
// the same frame must not take a holder's children for the new board.
void Level_Creator::ClearObjects() {
    VeloGlobal::Velo_KillTween(dt);
    VeloGlobal::DestroyChildren(emptyCubeParent.get());
    VeloGlobal::DestroyChildren(solidCubeParent.get());
    VeloGlobal::DestroyChildren(GeneratedCubeParent.get());
}

// emptyCount has to be zeroed here, since GenerateLevel only adds to it. The spawn is started last
// because it needs the finished count.
void Level_Creator::CreateLevel(int /*desireLevel*/) {
    ClearObjects();
    breakCounter = 0;
    emptyCount = 0;
    te::Log::debug("CREATING LEVEL ");
    SetLevelTheme(true);
    const te::Random::State saved = te::Random::GetState();
    // Seeding by level number makes any draw during the build come out the same each time the
    // level is built.
    te::Random::InitState(static_cast<uint32_t>(CurrentLevel));
    Load_Level_From_Image(CurrentLevel);
    GenerateLevel();
    te::Random::SetState(saved);
    // A spawn still waiting from the previous build would drop that board's heap onto this one.
    stopRoutine(m_spawn);
    m_spawn = startRoutine(SpwanMovingCubes());
}

void Level_Creator::Load_Level_From_Image(int LevelNumber) {
    const int n = static_cast<int>(finalPathList.size());
    // Level numbers start at 1; a lower one would index before the catalogue.
    const int L = std::max(LevelNumber, 1);
    const LevelPicture* pic = nullptr;
    m_picturePath.clear();
    if (n > 0) {
        // With 10 pictures, level 13 gives pass 1 and position 2, so it shows the same picture as
        // level 3, but mirrored; level 23 is pass 2 and shows it unmirrored again.
        const int pass = PassOf(L, n), k = PositionOf(L, n);
        // levelList sets the playing order: it turns a position into an index of finalPathList. A
        // list that is too short or an index out of range ends in the error branch below instead
        // of a read past the end.
        const int index = k < static_cast<int>(levelList.size()) ? levelList[static_cast<size_t>(k)] : -1;
        if (index >= 0 && index < n) {
            m_picturePath = finalPathList[static_cast<size_t>(index)];
            pic = catalog ? catalog->picture(m_picturePath) : nullptr;
        }
        m_mirrored = pass % 2 == 1 || isForceFlip;
    }
    te::Log::debug("{}", m_picturePath);
    if (!pic) {
        // The catalogue is checked at start-up; reaching this is a fault of the data given in code.
        te::Log::error("level {}: no picture for catalogue entry \"{}\"", L, m_picturePath);
        // A zero size makes the loops in GenerateLevel run no turns, so the build goes on with no
        // cells, no holes and an empty heap.
        levelWidth = levelHeight = 0;
        currentLevelMap.clear();
        currentColorMap.clear();
        return;
    }
    levelWidth = pic->width;
    levelHeight = pic->height;
    const size_t W = static_cast<size_t>(levelWidth), H = static_cast<size_t>(levelHeight);
    currentLevelMap.assign(H, std::string(W, '0'));
    currentColorMap.assign(H, std::vector<te::Color>(W));
    for (int j = 0; j < levelHeight; ++j) {
        for (int c = 0; c < levelWidth; ++c) {
            // Mirroring swaps columns only: in a picture 10 wide, column 0 reads column 9. Rows
            // stay as they are, and the mirrored colours also go through the 1.2 factor.
            const te::Color colour =
                m_mirrored ? VeloGlobal::Color_DarkenLight(pic->GetPixel(levelWidth - 1 - c, j), 1.2f)
                           : pic->GetPixel(c, j);
            currentColorMap[static_cast<size_t>(j)][static_cast<size_t>(c)] = colour;
            // Only an alpha of exactly 0 makes a solid cell; a nearly transparent pixel still
            // becomes a hole and so adds a loose cube.
            currentLevelMap[static_cast<size_t>(j)][static_cast<size_t>(c)] = colour.a != 0.0f ? '1' : '0';
        }
    }
}

namespace {
// The components of a template, looked up once per board rather than once per copy.
struct TemplateParts {
    // These pointers are borrowed from the template, which must outlive this object. A null one
    // means the template lacks that component, and the copy then goes without it too.
    const te::GameObject* go = nullptr;
    const te::MeshRenderer* mr = nullptr;
    const te::BoxCollider* bc = nullptr;
    const te::Rigidbody* rb = nullptr;
    bool gradient = false;
    const Cell* cell = nullptr;
    size_t count = 0;  // components a copy gets

    explicit TemplateParts(const te::GameObject& t)
        : go(&t),
          mr(t.getComponent<te::MeshRenderer>()),
          bc(t.getComponent<te::BoxCollider>()),
          rb(t.getComponent<te::Rigidbody>()),
          gradient(t.getComponent<GradientVerts>() != nullptr),
          cell(t.getComponent<Cell>()) {
        // Used to reserve room in the copy. A further component type has to be counted here and
        // also be copied in copyParts.
        count = (mr ? 1 : 0) + (bc ? 1 : 0) + (rb ? 1 : 0) + (gradient ? 1 : 0) + (cell ? 1 : 0);
    }
};

// What copyParts made, so the board need not search the copy's components again.
struct Copy {
    te::GameObject& go;
    Cell* cell = nullptr;
    GradientVerts* gradient = nullptr;
};

// Copies a template the way the engine would clone it, for the components a board uses. The copy is
// built inactive so that every component is configured before its Awake registers it.
Copy copyParts(const TemplateParts& t, te::Transform& parent, const Vector3& scale, const Vector3& position,
               const te::Quaternion& rotation) {
    te::GameObject& go = parent.gameObject().scene().createObject(t.go->name(), &parent);
    // The object stays inactive on return, so the caller can finish it and must activate it.
    go.setActive(false);
    go.reserveComponents(t.count);
    go.setTag(t.go->tag());
    go.layer = t.go->layer;
    go.transform().setLocalScale(scale);
    go.transform().setLocalPosition(position);
    go.transform().setLocalRotation(rotation);
    te::MeshRenderer* mr = nullptr;
    te::BoxCollider* bc = nullptr;
    te::Rigidbody* rb = nullptr;
    if (t.mr) {
        mr = &go.addComponent<te::MeshRenderer>(t.mr->sharedMesh(), t.mr->sharedMaterial());
        mr->setEnabled(t.mr->enabled());
    }
    if (t.bc) {
        bc = &go.addComponent<te::BoxCollider>();
        bc->setSize(t.bc->size());
        bc->setCenter(t.bc->center());
        bc->setIsTrigger(t.bc->isTrigger());
        bc->setFriction(t.bc->friction());
        bc->setEnabled(t.bc->enabled());
    }
    if (t.rb) {
        rb = &go.addComponent<te::Rigidbody>();
        rb->setMass(t.rb->mass());
        rb->setDrag(t.rb->drag());
        rb->setAngularDrag(t.rb->angularDrag());
        rb->setUseGravity(t.rb->useGravity());
        rb->setIsKinematic(t.rb->isKinematic());
        rb->setConstraints(t.rb->constraints());
    }
    Copy out{go};
    if (t.gradient) out.gradient = &go.addComponent<GradientVerts>();
    if (t.cell) {
        Cell& c = go.addComponent<Cell>();
        c.celltype = t.cell->celltype;
        // The cell is pointed at the copy's own components, never the template's; a pointer is
        // null where the template has no such component.
        c.mr = mr;
        c.bc = bc;
        c.rb = rb;
        out.cell = &c;
    }
    return out;
}
}  // namespace

// Looks up the template's components on every call and returns the copy still inactive. For many
// copies, build TemplateParts once and call copyParts directly, as GenerateLevel does.
te::GameObject& Level_Creator::CopyTemplate(const te::GameObject& tmpl, te::Transform& parent) {
    return copyParts(TemplateParts(tmpl), parent, tmpl.transform().localScale(),
                     tmpl.transform().localPosition(), tmpl.transform().localRotation())
        .go;
}

namespace {
// The parents below still hold the previous board until the end of the frame; setting a value they
// already have would walk all of it (and its bodies) for nothing.
void setLocalScale(te::Transform& t, const Vector3& s) {
    if (t.localScale() != s) t.setLocalScale(s);
}
void setScale(const te::Ref<te::GameObject>& obj, const Vector3& s) {
    if (te::GameObject* go = obj.get()) setLocalScale(go->transform(), s);
}
}  // namespace

void Level_Creator::GenerateLevel() {
    const int W = levelWidth, H = levelHeight;
    VeloGlobal::CustomActive(baseOverlay.get(), false);
    if (te::GameObject* holes = emptyCubeParent.get()) {
        te::Transform& t = holes->transform();
        setLocalScale(t, Vector3(1));
        if (t.localPosition() != Vector3(0, -1, 0)) t.setLocalPosition(Vector3(0, -1, 0));
        if (t.localRotation() != te::Rotation::Identity()) t.setLocalRotation(te::Rotation::Identity());
    }
    if (te::GameObject* overlay = baseOverlay.get()) {
        if (auto* mr = overlay->getComponent<te::MeshRenderer>(); mr && mr->sharedMaterial()) {
            std::shared_ptr<te::Material> mat = mr->sharedMaterial();
            te::Tween::to<float>(
                overlay, [mat] { return mat->color().a; },
                [mat](float a) { mat->setColor(VeloGlobal::Color_ChangeAlpha(mat->color(), a)); }, 0.0f,
                0.01f);
        }
    }
    // The frame comes back from wherever the last finished picture was shown.
    if (te::GameObject* f = pictureFrame.get()) {
        te::Transform& t = f->transform();
        if (t.localPosition() != m_frameHome) t.setLocalPosition(m_frameHome);
        setLocalScale(t, Vector3(1));
    }
    setScale(levelParent, Vector3(cubeScale));
    if (te::GameObject* grid = baseGrid_Square.get()) {
        if (te::Transform* holder = grid->transform().parent())
            setLocalScale(*holder, Vector3(static_cast<float>(W), 1, static_cast<float>(H)));
        setLocalScale(grid->transform(), Vector3(cubeScale, cubeScale, 1));
        if (auto* mr = grid->getComponent<te::MeshRenderer>(); mr && mr->sharedMaterial())
            mr->material()->setMainTextureScale(te::Vector2(static_cast<float>(W), static_cast<float>(H)));
    }
    setScale(baseGrid_Solid, Vector3(cubeScale * 1.22f, cubeScale * 1.22f, 1));

    for (const auto& obj : childObj)
        if (te::GameObject* go = obj.get(); go && !go->isDestroying()) scene().destroy(*go);
    emptyCubeList.clear();
    childObj.clear();
    requireCounter = 0;
    if (boundary* b = boundyRef.get())
        b->ApplyBoundary(static_cast<float>(W), static_cast<float>(H), cubeScale);

    te::GameObject* solidParent = solidCubeParent.get();
    te::GameObject* holeParent = emptyCubeParent.get();
    const Cell* solidTmpl = solidCell_3D.get();
    const Cell* holeTmpl = EmptyCell_3D.get();
    const std::optional<TemplateParts> solidParts =
        solidTmpl ? std::optional<TemplateParts>(solidTmpl->gameObject()) : std::nullopt;
    const std::optional<TemplateParts> holeParts =
        holeTmpl ? std::optional<TemplateParts>(holeTmpl->gameObject()) : std::nullopt;
    childObj.reserve(static_cast<size_t>(W) * static_cast<size_t>(H));
    std::vector<std::pair<int, Cell*>> holes;
    const float halfW = static_cast<float>(W - 1) / 2, halfH = static_cast<float>(H - 1) / 2;
    const te::Quaternion none = te::Rotation::Identity();
    for (int r = 0; r < H; ++r) {
        const std::string& row = currentLevelMap[static_cast<size_t>(r)];
        for (int i = 0; i < W; ++i) {
            const char ch = row[static_cast<size_t>(i)];
            const Vector3 at(static_cast<float>(i) - halfW, 0, static_cast<float>(r) - halfH);
            if (ch == '0' && solidParent && solidParts) {
                const Copy copy =
                    copyParts(*solidParts, solidParent->transform(), Vector3(solidCubeScale), at, none);
                te::GameObject& go = copy.go;
                go.setActive(true);
                if (Cell* cell = copy.cell) {
                    cell->celltype = _CELLTYPE::SOLID;
                    cell->rowIndex = r;
                    cell->columnIndex = i;
                }
                childObj.emplace_back(&go);
            } else if (ch == '1' && holeParent && holeParts) {
                const Copy copy = copyParts(*holeParts, holeParent->transform(), Vector3(emptyCubeScale),
                                            at + Vector3(0, 0.5f, 0), none);
                te::GameObject& go = copy.go;
                go.setActive(true);
                Cell* cell = copy.cell;
                // Invisible until filled, but already detecting loose cubes.
                if (cell && cell->bc) cell->bc->setEnabled(true);
                if (cell && cell->mr) cell->mr->setEnabled(false);
                if (GradientVerts* gv = copy.gradient) {
                    gv->top.uppearLeft = currentColorMap[static_cast<size_t>(r)][static_cast<size_t>(i)];
                    gv->DoCopyColor();  // applies the colours too
                }
                if (cell) {
                    cell->celltype = _CELLTYPE::EMPTY;
                    cell->rowIndex = r;
                    cell->columnIndex = i;
                    holes.emplace_back(DiagonalKey(H, r, i), cell);
                }
                ++requireCounter;
                ++emptyCount;
                childObj.emplace_back(&go);
            }
        }
    }
    // Stable, so holes of one diagonal keep their row-by-row order and every build is the same.
    std::stable_sort(holes.begin(), holes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    emptyCubeList.reserve(holes.size());
    for (const auto& h : holes) emptyCubeList.emplace_back(h.second);
    DrawHoleMarks();
}

te::Color Level_Creator::HoleMarkColor(const te::Color& pixel, const te::Color& floor) {
    // A trace of the pixel's colour on the floor; bright pixels leave a dark trace, dark ones a
    // light one, so the mark is always far in brightness from the cube that will fill the hole.
    const auto luma = [](const te::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    const float l = luma(pixel);
    te::Color c;
    if (l >= 0.42f) {
        const float k = 0.42f;
        c = te::Color(pixel.r * k, pixel.g * k, pixel.b * k, 1);
    } else {
        const float t = 0.6f;
        c = te::Color(pixel.r + (floor.r - pixel.r) * t, pixel.g + (floor.g - pixel.g) * t,
                      pixel.b + (floor.b - pixel.b) * t, 1);
        // Never close to the pixel itself, however dark the floor.
        const float lift = std::max(0.0f, l + 0.32f - luma(c));
        c = te::Color(std::min(1.0f, c.r + lift), std::min(1.0f, c.g + lift), std::min(1.0f, c.b + lift), 1);
    }
    return c;
}

void Level_Creator::DrawHoleMarks(bool withMarks) {
    te::GameObject* marks = baseGrid_Marks.get();
    if (!marks) return;
    auto* mr = marks->getComponent<te::MeshRenderer>();
    if (!mr || !mr->sharedMaterial()) return;
    const int W = levelWidth, H = levelHeight;
    if (W <= 0 || H <= 0) return;
    // One texel per cell, rows from the top as pictures go; cells under solid cells are never seen.
    te::Picture pic(W, H);
    for (int r = 0; r < H; ++r)
        for (int i = 0; i < W; ++i) {
            const bool hole =
                withMarks && currentLevelMap[static_cast<size_t>(r)][static_cast<size_t>(i)] == '1';
            const te::Color c = hole ? HoleMarkColor(currentColorMap[static_cast<size_t>(r)][static_cast<size_t>(i)],
                                                     holeMarkFloor)
                                     : holeMarkFloor;
            pic.setPixel(i, H - 1 - r, c);
        }
    if (!m_marks)
        m_marks = std::make_shared<te::Texture>(std::move(pic), te::Texture::Filter::Point);
    else
        m_marks->setImage(std::move(pic));
    mr->sharedMaterial()->setMainTexture(m_marks);
    // Sized by the grid's holder, like the grid: one board cell per texel.
    setLocalScale(marks->transform(), Vector3(cubeScale, cubeScale, 1));
}

// Seeds the generator again instead of relying on CreateLevel's seed, so the layout does not
// depend on how many draws the board took. With no ShapeBuilder the positions and rotations stay
// zero and the heap kind keeps its former value.
void Level_Creator::ComputeHeap() {
    const size_t n = static_cast<size_t>(std::max(emptyCount, 0));
    // ChooseShape is given no separate count, so the vectors must have their final size before the
    // call.
    m_heapPositions.assign(n, Vector3(0));
    m_heapRotations.assign(n, Vector3(0));
    const te::Random::State saved = te::Random::GetState();
    te::Random::InitState(static_cast<uint32_t>(CurrentLevel));
    if (ShapeBuilder* sb = ShapeBuilder::instance) {
        sb->ChooseShape(_SHAPETYPE::RANDOM, m_heapPositions, m_heapRotations, cubeScale, heapParentPosition);
        // The request was RANDOM, so the kind actually used can only be read back after the call.
        m_heapKind = sb->lastShape();
    }
    // Restored at once rather than after the spawn's wait: draws made by others during the wait
    // then come from their own sequence, not from the level's seed.
    te::Random::SetState(saved);
}

te::Routine Level_Creator::SpwanMovingCubes() {
    // Lay out the heap with the level's seed.
    ComputeHeap();
    co_await te::wait(0.03f);
    // One loose cube per hole, standing still until something touches the heap.
    te::Log::debug("EmptyCount - {}", emptyCount);
    // Looked up after the wait, since either object may have been destroyed in the meantime.
    te::GameObject* tmpl = movingCubeTemplate.get();
    te::GameObject* holder = GeneratedCubeParent.get();
    if (!tmpl || !holder) co_return;
    const TemplateParts parts(*tmpl);
    // The scooper stands clear of the heap, which then sleeps until something pushes into it.
    if (WiperController* w = WiperController::instance; w && !m_heapPositions.empty()) {
        // Half the edge lengths of a cube as spawned: a collider of size 1 at cubeScale 1 gives
        // 0.5 on each axis. A template without a collider counts as a unit cube.
        const Vector3 half = (parts.bc ? parts.bc->size() : Vector3(1)) * (cubeScale * 0.5f);
        // The bounds start inside out so that the first cube sets both. An empty heap would leave
        // them that way, which is why it is excluded above.
        te::Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (size_t a = 0; a < m_heapPositions.size(); ++a) {
            const glm::mat3 r =
                glm::mat3_cast(holder->transform().rotation() * te::Rotation::Euler(m_heapRotations[a]));
            // Half the size of the upright box around the turned cube, found by adding the
            // absolute share of each local axis. A cube with half edges of 0.5 turned 45 degrees
            // about y reaches 0.707 in x and z.
            const Vector3 ext = glm::abs(r[0]) * half.x + glm::abs(r[1]) * half.y + glm::abs(r[2]) * half.z;
            const Vector3 at = holder->transform().TransformPoint(m_heapPositions[a]);
            // Only the footprint counts here: the second component of lo and hi carries world z,
            // and height is ignored.
            lo = glm::min(lo, te::Vector2(at.x - ext.x, at.z - ext.z));
            hi = glm::max(hi, te::Vector2(at.x + ext.x, at.z + ext.z));
        }
        // Done before the first cube exists, so no cube starts out touching the scooper and gets
        // woken by it.
        w->StandClear(lo, hi, kHeapClearance);
    }
    for (size_t a = 0; a < m_heapPositions.size(); ++a) {
        te::GameObject& cube = copyParts(parts, holder->transform(), Vector3(cubeScale), m_heapPositions[a],
                                         te::Rotation::Euler(m_heapRotations[a]))
                                   .go;
        cube.setName(std::to_string(a));
        if (onLooseCubeMade) onLooseCubeMade(cube);
        cube.setActive(true);
        // Sleep has to follow activation, because the body is registered only then.
        if (auto* rb = cube.getComponent<te::Rigidbody>()) rb->Sleep();
    }
}

}  // namespace tessera
