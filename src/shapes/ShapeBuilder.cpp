/*
 * Computes where a heap of cubes stands, as towers, a hollow rectangle, a pyramid or repeated
 * floors of a picture. ChooseShape settles the kind, trims the caller's two arrays to one length
 * and passes them to a build method, which fills them in order and stops at the last cube. It
 * creates no objects; the caller owns the arrays and uses the results. BuildShape is a separate
 * path that spawns preview copies under this object from its own fields.
 */
#include "shapes/ShapeBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/render/MeshRenderer.h"

namespace tessera {

using te::Vector3;

ShapeBuilder* ShapeBuilder::instance = nullptr;
// Reads the picture at a path into the grid, or returns false with the reason in the last
// argument. It has to be set before an IMAGES shape is asked for, and the static reset drops it
// again.
std::function<bool(const std::string&, PixelGrid&, std::string&)> ShapeBuilder::readPicture;
static te::StaticReset s_resetShapeBuilder([] {
    ShapeBuilder::instance = nullptr;
    ShapeBuilder::readPicture = nullptr;
});

namespace {
// Floor caps keep the loops finite. Cubes that do not fit under a cap keep the values the caller
// put in the arrays.
constexpr int kMaxTowerFloors = 200;
constexpr int kMaxWallFloors = 60;
constexpr int kPyramidOnlyAbove = 700;
// Indexed by the numeric value of _SHAPETYPE in both directions, so the order must follow the
// enum. A new kind also needs the bound 4 raised in the two functions below.
const char* const kShapeNames[] = {"RANDOM", "CIRCLE", "RECTANGLE", "PYRAMID", "IMAGES"};
}  // namespace

const char* ShapeTypeName(_SHAPETYPE t) {
    const int i = static_cast<int>(t);
    return i >= 0 && i <= 4 ? kShapeNames[i] : "UNKNOWN";
}

// Matches a whole name in any letter case, so "circle" gives CIRCLE. On failure out is left
// untouched.
bool ParseShapeType(const std::string& text, _SHAPETYPE& out) {
    std::string upper = text;
    // The unsigned char step matters because toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int i = 0; i <= 4; ++i) {
        if (upper == kShapeNames[i]) {
            out = static_cast<_SHAPETYPE>(i);
            return true;
        }
    }
    return false;
}

void ShapeBuilder::Awake() {
    instance = this;
}

void ShapeBuilder::OnDestroy() {
    // A newer builder may have taken the slot in its own Awake; its pointer must survive this
    // one's end.
    if (instance == this) instance = nullptr;
}

void ShapeBuilder::ChooseShape(_SHAPETYPE p_shapetype, std::span<Vector3> positions,
                               std::span<Vector3> rotations, float cubeScale, Vector3 parentPosition) {
    // Set before the RANDOM branch, because GetAvaialbleShapes compares this count with each
    // shape's capacity. The list is emptied here too, since that method only appends.
    currentTotalCubes = static_cast<int>(positions.size());
    avilalbeShapes.clear();
    _SHAPETYPE kind = p_shapetype;
    if (kind == _SHAPETYPE::RANDOM) {
        GetAvaialbleShapes({_SHAPETYPE::CIRCLE, _SHAPETYPE::RECTANGLE, _SHAPETYPE::PYRAMID});
        if (avilalbeShapes.empty()) {
            // No candidate fits, so the pyramid is used: it can stack any surplus in a column.
            kind = _SHAPETYPE::PYRAMID;
        } else {
            const int pick = te::Random::Range(0, static_cast<int>(avilalbeShapes.size()));
            kind = avilalbeShapes[static_cast<size_t>(pick)];
        }
    }
    // Holds the resolved kind, never RANDOM after a random pick. IMAGES is recorded even if its
    // picture then fails to load.
    m_lastShape = kind;
    // Both arrays are the caller's; a shorter rotation array must not be written past.
    rotations = rotations.first(std::min(rotations.size(), positions.size()));
    // Both spans now have equal length, so one index serves both. With 10 positions and 8
    // rotations, 8 cubes are placed and the last two positions stay as they were.
    positions = positions.first(rotations.size());
    switch (kind) {
        case _SHAPETYPE::CIRCLE:
            buildCircle(positions, rotations, cubeScale, parentPosition);
            break;
        case _SHAPETYPE::RECTANGLE:
            buildRectangle(positions, rotations, cubeScale, parentPosition);
            break;
        case _SHAPETYPE::PYRAMID:
            buildPyramid(positions, rotations, cubeScale, parentPosition);
            break;
        case _SHAPETYPE::IMAGES:
            // When the picture cannot be read, both arrays are left as the caller passed them.
            if (Load_Level_From_Image(TEST_IMAGE_NUMBER))
                BuildFromImage(positions, rotations, cubeScale, parentPosition);
            break;
        default:
            break;
    }
}

// Appends each candidate that can take currentTotalCubes. Circle and rectangle must have enough
// capacity, while the pyramid works the other way round and qualifies only for large heaps, from
// 701 cubes up.
void ShapeBuilder::GetAvaialbleShapes(const std::vector<_SHAPETYPE>& candidates) {
    const int n = currentTotalCubes;
    for (_SHAPETYPE c : candidates) {
        bool fits = false;
        if (c == _SHAPETYPE::CIRCLE) {
            fits = CIRCLE_MAX_FLOOR * CIRCLE_CUBES_PER_FLOOR * CIRCLE_MAX_CIRCLES >= n;
        } else if (c == _SHAPETYPE::RECTANGLE) {
            // One floor is counted as 4 * (width + height), the perimeter of a rectangle whose
            // sides are twice those two values.
            const int capacity = 4 * RECTANGLE_MAX_FLOOR * (RECTANGLE_MAX_WIDTH + RECTANGLE_MAX_HEIGHT);
            te::Log::debug("{} total cubes{}", n, capacity);
            fits = capacity >= n;
        } else if (c == _SHAPETYPE::PYRAMID) {
            fits = n > kPyramidOnlyAbove;
        }
        if (fits) avilalbeShapes.push_back(c);
    }
}

// Sums square layers of side 2L for L from 1 to Height - 1. Height 5 gives 4 + 16 + 36 + 64 = 120
// and height 6 gives 220; a height of 1 or less gives 0.
int ShapeBuilder::GetTotalPyramidCubes(int Height) {
    int total = 0;
    for (int L = 1; L < Height; ++L) total += (2 * L) * (2 * L);
    return total;
}

void ShapeBuilder::buildCircle(std::span<Vector3> positions, std::span<Vector3> rotations, float cubeScale,
                               Vector3 parentPosition) {
    const int n = static_cast<int>(positions.size());
    const float perTower = static_cast<float>(CIRCLE_MAX_FLOOR * CIRCLE_CUBES_PER_FLOOR);
    // Rounds up, so a started tower counts as a whole one. No cubes means no towers, and the
    // return below also prevents a division by zero.
    const int towers = static_cast<int>(std::ceil(static_cast<float>(n) / perTower));
    if (towers <= 0) return;
    const int each = n / towers;
    size_t start = 0;
    for (int i = 0; i < towers; ++i) {
        // The last tower takes the remainder. If a tower holds 100, then 250 cubes make three
        // towers of 83, 83 and 84.
        const int count = i == towers - 1 ? n - each * (towers - 1) : each;
        // Towers stand 5 apart and centred on x = 0: three give -5, 0 and 5, two give -2.5 and
        // 2.5. Of parentPosition only z counts. The half cube in y lifts the centres of the lowest
        // cubes.
        const Vector3 centre(5.0f * static_cast<float>(i) - 2.5f * static_cast<float>(towers - 1),
                             cubeScale / 2, parentPosition.z);
        BuildCubePillarCylinder(positions.subspan(start, static_cast<size_t>(count)),
                                rotations.subspan(start, static_cast<size_t>(count)), CIRCLE_MAX_RADIUS,
                                static_cast<float>(CIRCLE_CUBES_PER_FLOOR), cubeScale, centre);
        start += static_cast<size_t>(count);
    }
}

// Stacks rings of evenly spaced cubes from the bottom up; the top ring may stay incomplete. Floors
// are HeightDifference_ apart, and parentPosition is the centre of the lowest ring.
void ShapeBuilder::BuildCubePillarCylinder(std::span<Vector3> positions, std::span<Vector3> rotations,
                                           float radius_, float shapeCountPerFloor_, float HeightDifference_,
                                           Vector3 parentPosition) {
    const size_t n = std::min(positions.size(), rotations.size());
    const int slots = static_cast<int>(shapeCountPerFloor_);
    if (n == 0 || slots <= 0) return;
    size_t idx = 0;
    for (int f = 0; f < kMaxTowerFloors; ++f) {
        // Odd floors turn by half a slot so cubes cover the joints below. With 12 slots the
        // spacing is 30 degrees and the turn 15.
        const float turn = f % 2 == 1 ? 360.0f / (2.0f * shapeCountPerFloor_) : 0.0f;
        for (int k = 0; k < slots; ++k) {
            const float theta = 360.0f * static_cast<float>(k) / shapeCountPerFloor_ + turn;
            const float rad = theta * te::Mathf::kDeg2Rad;
            positions[idx] =
                parentPosition + Vector3(radius_ * std::sin(rad), static_cast<float>(f) * HeightDifference_,
                                         radius_ * std::cos(rad));
            // The same angle drives position and yaw, so each cube's local z axis points straight
            // out from the tower.
            rotations[idx] = Vector3(0, theta, 0);
            if (++idx == n) return;
        }
    }
}

void ShapeBuilder::buildRectangle(std::span<Vector3> positions, std::span<Vector3> rotations, float cubeScale,
                                  Vector3 parentPosition) {
    const int n = static_cast<int>(positions.size());
    int xWidth = 3;
    for (int w = 3; w <= 7; ++w) {
        // Takes the narrowest half-width whose floors can hold n. The 2 is the half-depth passed
        // to BuildCubeRectangle below, so the two must change together.
        if (n <= 4 * RECTANGLE_MAX_FLOOR * (w + 2)) {
            xWidth = w;
            break;
        }
    }
    BuildCubeRectangle(positions, rotations, xWidth, 2.0f, cubeScale, 1.2f, parentPosition);
}

// Builds four walls floor by floor, first the pair at x = -xWidth and +xWidth, then the pair at z
// = -yWidth and +yWidth. Both widths are half sizes. Rotations are not written and keep the
// caller's values.
void ShapeBuilder::BuildCubeRectangle(std::span<Vector3> positions, std::span<Vector3> /*rotations*/,
                                      int xWidth, float yWidth, float cubeScale, float placementOffset,
                                      Vector3 parentPosition) {
    const size_t n = positions.size();
    if (n == 0) return;
    const float step = cubeScale * placementOffset;
    const float xw = static_cast<float>(xWidth);
    // Cubes along each wall. With half sizes 4 and 2, cubeScale 1 and offset 1.2, nx is 6 and nz
    // is 3, so a floor takes 2 * 3 + 2 * 6 = 18 cubes.
    const int nx = static_cast<int>(std::floor(2.0f * xw / step));
    const int nz = static_cast<int>(std::floor(2.0f * yWidth / step));
    const float x0 = static_cast<float>(nx + 2) * cubeScale / 2;
    const float z0 = static_cast<float>(nz + 2) * cubeScale / 2;
    size_t idx = 0;
    // The cap also ends the loop when the walls are too short for even one cube and no floor
    // places anything.
    for (int f = 0; f < kMaxWallFloors; ++f) {
        // Odd floors slide half a cube along the walls, like courses of bricks.
        const float s = f % 2 == 1 ? cubeScale / 2 : 0.0f;
        const float y = static_cast<float>(f) * cubeScale + cubeScale / 2;
        for (int i = 0; i < 2 * nz; ++i) {
            // Even and odd i alternate between opposite walls, and i / 2 is the slot, so both
            // walls grow together.
            const float x = i % 2 == 0 ? -xw : xw;
            const float z = step * static_cast<float>(i / 2) - z0 + s;
            positions[idx] = Vector3(x, y, z) + parentPosition;
            if (++idx == n) return;
        }
        for (int i = 0; i < 2 * nx; ++i) {
            const float x = step * static_cast<float>(i / 2) - x0 + s;
            const float z = i % 2 == 0 ? -yWidth : yWidth;
            positions[idx] = Vector3(x, y, z) + parentPosition;
            if (++idx == n) return;
        }
    }
}

void ShapeBuilder::buildPyramid(std::span<Vector3> positions, std::span<Vector3> rotations, float cubeScale,
                                Vector3 parentPosition) {
    const int n = static_cast<int>(positions.size());
    int h = 5;
    for (int c = 6; c <= 14; ++c) {
        // Picks the lowest height that holds n, where the extra 1 is a single cube on top of the
        // layers. 221 cubes still give height 6, since 220 + 1 is enough; 222 need height 7.
        if (GetTotalPyramidCubes(c) + 1 >= n) {
            h = c;
            break;
        }
    }
    BuildCubePyramid(positions, rotations, h, cubeScale, PYRAMID_PLACMENT_OFFSET, parentPosition);
}

void ShapeBuilder::BuildCubePyramid(std::span<Vector3> positions, std::span<Vector3> rotations,
                                    int PyramidHeight, float cubeScale, float placementOffset,
                                    Vector3 parentPosition) {
    const size_t n = std::min(positions.size(), rotations.size());
    if (n == 0) return;
    const float step = cubeScale * placementOffset;
    // Half the span that centres the layers. Layer b starts b steps further in and has two cubes
    // fewer per side, so the middle of every layer is at (PyramidHeight - 0.5) * step, and
    // subtracting e puts it on the parent's x and z.
    const float e = (static_cast<float>(PyramidHeight) - 0.5f) * step;
    size_t idx = 0;
    for (int b = 0; b <= PyramidHeight - 2; ++b) {
        // For height 6 the bottom layer has L = 5, so 10 by 10 cubes, and the top one has L = 1,
        // so 2 by 2.
        const int L = PyramidHeight - 1 - b;
        const float u = static_cast<float>(b) * step;
        const float y = static_cast<float>(b) * cubeScale;
        for (int r = 2 * L; r >= 1; --r) {
            for (int c = 2 * L; c >= 1; --c) {
                positions[idx] = Vector3(u + static_cast<float>(r) * step - e + parentPosition.x, y,
                                         u + static_cast<float>(c) * step - e + parentPosition.z);
                rotations[idx] = Vector3(0, 0, 0);
                if (++idx == n) return;
            }
        }
    }
    // What the layers could not hold stands in one column at the container's origin.
    float y = static_cast<float>(PyramidHeight - 1) * step;
    for (; idx < n; ++idx, y += cubeScale) {
        positions[idx] = Vector3(0, y, 0);
        rotations[idx] = Vector3(0, 0, 0);
    }
}

bool ShapeBuilder::Load_Level_From_Image(int LevelNumber) {
    const std::string path = resourceRoot + "/SourcePatterns/Image" + std::to_string(LevelNumber) + ".png";
    PixelGrid pic;
    // Preset so that the log has a reason when no reader is set.
    std::string error = "no picture reader for " + path;
    if (!readPicture || !readPicture(path, pic, error)) {
        te::Log::error("heap picture: {}", error);
        // Emptying the maps keeps an earlier picture from being built in place of the one that
        // failed.
        levelWidth = levelHeight = 0;
        currentLevelMap.clear();
        currentColorMap.clear();
        return false;
    }
    levelWidth = pic.width;
    levelHeight = pic.height;
    currentLevelMap.assign(static_cast<size_t>(levelHeight),
                           std::string(static_cast<size_t>(levelWidth), '0'));
    currentColorMap.assign(static_cast<size_t>(levelHeight),
                           std::vector<te::Color>(static_cast<size_t>(levelWidth)));
    for (int j = 0; j < levelHeight; ++j) {
        for (int k = 0; k < levelWidth; ++k) {
            // Columns are mirrored: in a picture 4 wide, k = 0 reads column 3. Rows keep their
            // order, so j = 0 is the bottom row.
            const te::Color& c = pic.at(levelWidth - 1 - k, j);
            // Even a faint pixel makes a cube; only an alpha of exactly 0 leaves a gap.
            currentLevelMap[static_cast<size_t>(j)][static_cast<size_t>(k)] = c.a != 0.0f ? '1' : '0';
            currentColorMap[static_cast<size_t>(j)][static_cast<size_t>(k)] = c;
        }
    }
    return true;
}

// Repeats the loaded picture as identical floors until the cubes run out. With 30 filled cells,
// 100 cubes make three full floors and 10 cells of a fourth. Load_Level_From_Image must have
// succeeded first, otherwise nothing is placed.
void ShapeBuilder::BuildFromImage(std::span<Vector3> positions, std::span<Vector3> rotations, float cubeScale,
                                  Vector3 parentPosition) {
    const size_t n = std::min(positions.size(), rotations.size());
    bool anyCell = false;
    for (const auto& row : currentLevelMap) anyCell = anyCell || row.find('1') != std::string::npos;
    // A picture without an opaque pixel would repeat empty floors for ever.
    if (n == 0 || !anyCell) return;
    size_t idx = 0;
    for (int f = 0;; ++f) {
        const float shift = f % 2 == 1 ? FLOOR_OFFSET : 0.0f;
        for (int j = 0; j < levelHeight; ++j) {
            for (int k = 0; k < levelWidth; ++k) {
                if (currentLevelMap[static_cast<size_t>(j)][static_cast<size_t>(k)] != '1') continue;
                // Subtracting half of levelWidth - 1 centres the row: at width 5, k runs from -2
                // to 2 around the parent.
                const float x = IMAGE_OFFSET *
                                    (static_cast<float>(k) - static_cast<float>(levelWidth - 1) / 2) *
                                    cubeScale +
                                shift;
                const float z = IMAGE_OFFSET *
                                (static_cast<float>(j) - static_cast<float>(levelHeight - 1) / 2) * cubeScale;
                positions[idx] = Vector3(x, static_cast<float>(f) * cubeScale, z) + parentPosition;
                rotations[idx] = Vector3(0, 0, 0);
                if (++idx == n) return;
            }
        }
    }
}

void ShapeBuilder::ClearObjects() {
    // Only the preview copies: they are the children that draw.
    std::vector<te::GameObject*> doomed;
    // Collected first and destroyed afterwards, so the child list does not change while it is
    // being walked.
    for (te::Transform* t : transform().children())
        if (t->gameObject().getComponent<te::MeshRenderer>()) doomed.push_back(&t->gameObject());
    for (te::GameObject* go : doomed) scene().destroy(*go);
}

void ShapeBuilder::BuildShape() {
    // Runs before the checks, so without a template or a positive count the old preview is still
    // removed.
    ClearObjects();
    if (!shapeTemplate || shapeCountPerFloor <= 0) return;
    const float perFloor = static_cast<float>(shapeCountPerFloor);
    for (int i = 0; i < FloorCount; ++i) {
        // The same half-slot stagger as in BuildCubePillarCylinder, here from the preview fields:
        // 8 per floor gives 45 degree steps and a 22.5 degree turn.
        const float turn = i % 2 == 1 ? 360.0f / (2.0f * perFloor) : 0.0f;
        for (int n = 0; n < shapeCountPerFloor; ++n) {
            const float theta = 360.0f * static_cast<float>(n) / perFloor + turn;
            const float rad = theta * te::Mathf::kDeg2Rad;
            te::GameObject& copy = shapeTemplate(transform());
            // Local to this object, so the preview follows it when it moves or turns.
            copy.transform().setLocalPosition(Vector3(
                radius * std::sin(rad), HeightDifference * static_cast<float>(i), radius * std::cos(rad)));
            copy.transform().setLocalRotation(te::Rotation::Euler(0, theta, 0));
            // Numbering restarts on every floor, so a name alone does not identify a copy.
            copy.setName(std::to_string(n));
        }
    }
}

}  // namespace tessera
