#pragma once
// Lays out the heap of loose cubes beside the board: towers, a hollow wall, a stepped pyramid, or
// floors of a small picture. Fills caller-owned arrays of positions and Euler rotations (degrees).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "shapes/PixelGrid.h"

namespace te {
class GameObject;
class Transform;
}  // namespace te

namespace tessera {

enum class _SHAPETYPE : int32_t { RANDOM = 0, CIRCLE = 1, RECTANGLE = 2, PYRAMID = 3, IMAGES = 4 };

/// "CIRCLE", "RECTANGLE", ... for a kind; "UNKNOWN" outside the enumeration.
const char* ShapeTypeName(_SHAPETYPE t);
/// The kind named by text (any case); false when no kind has that name.
bool ParseShapeType(const std::string& text, _SHAPETYPE& out);

class ShapeBuilder : public te::Component {
public:
    static ShapeBuilder* instance;

    int CIRCLE_MAX_FLOOR = 18;
    int CIRCLE_CUBES_PER_FLOOR = 15;
    int CIRCLE_MAX_CIRCLES = 2;
    float CIRCLE_MAX_RADIUS = 1.2f;
    float PYRAMID_PLACMENT_OFFSET = 1.2f;
    int RECTANGLE_MAX_FLOOR = 18;
    int RECTANGLE_MAX_WIDTH = 6;
    int RECTANGLE_MAX_HEIGHT = 3;
    float IMAGE_OFFSET = 1;
    float FLOOR_OFFSET = 0;
    int TEST_IMAGE_NUMBER = 1;
    /// Makes one copy of the ring-preview template under the given parent (authoring aid).
    std::function<te::GameObject&(te::Transform& parent)> shapeTemplate;
    int shapeCountPerFloor = 24;
    float radius = 10;
    int FloorCount = 5;
    float HeightDifference = 1;
    /// Folder that holds "SourcePatterns/Image<n>.png" for the picture kind.
    std::string resourceRoot;

    /// Reads the picture file at `path` into `out`, or says why not; the level's picture reader,
    /// which the scene connects (unset: every picture is missing).
    static std::function<bool(const std::string& path, PixelGrid& out, std::string& error)> readPicture;

    void Awake() override;
    void OnDestroy() override;

    /// Fills positions and rotations (same length N) with the layout of kind p_shapetype; RANDOM
    /// draws the kind from the shared generator among those that suit N.
    void ChooseShape(_SHAPETYPE p_shapetype, std::span<te::Vector3> positions,
                     std::span<te::Vector3> rotations, float cubeScale, te::Vector3 parentPosition);
    /// The kind the last ChooseShape dispatched on.
    _SHAPETYPE lastShape() const { return m_lastShape; }
    /// Appends the candidates that suit currentTotalCubes to avilalbeShapes.
    void GetAvaialbleShapes(const std::vector<_SHAPETYPE>& candidates);
    /// Cubes in a full pyramid of that height: sum of (2L)^2 for L = 1 .. Height-1.
    static int GetTotalPyramidCubes(int Height);
    /// One tower of rings around parentPosition.
    void BuildCubePillarCylinder(std::span<te::Vector3> positions, std::span<te::Vector3> rotations,
                                 float radius, float shapeCountPerFloor, float HeightDifference,
                                 te::Vector3 parentPosition);
    void BuildCubePyramid(std::span<te::Vector3> positions, std::span<te::Vector3> rotations,
                          int PyramidHeight, float cubeScale, float placementOffset,
                          te::Vector3 parentPosition);
    /// A hollow wall; rotations are left untouched.
    void BuildCubeRectangle(std::span<te::Vector3> positions, std::span<te::Vector3> rotations, int xWidth,
                            float yWidth, float cubeScale, float placementOffset, te::Vector3 parentPosition);
    /// Reads SourcePatterns/Image<LevelNumber> into the picture map (mirrored left to right).
    bool Load_Level_From_Image(int LevelNumber);
    void BuildFromImage(std::span<te::Vector3> positions, std::span<te::Vector3> rotations, float cubeScale,
                        te::Vector3 parentPosition);
    /// Ring preview of shapeTemplate copies (authoring aid).
    void BuildShape();
    void ClearObjects();

    const std::vector<_SHAPETYPE>& availableShapes() const { return avilalbeShapes; }

private:
    int currentTotalCubes = 0;
    std::vector<_SHAPETYPE> avilalbeShapes;
    int levelWidth = 0;
    int levelHeight = 0;
    std::vector<std::string> currentLevelMap;
    std::vector<std::vector<te::Color>> currentColorMap;
    _SHAPETYPE m_lastShape = _SHAPETYPE::RANDOM;

    void buildCircle(std::span<te::Vector3> positions, std::span<te::Vector3> rotations, float cubeScale,
                     te::Vector3 parentPosition);
    void buildRectangle(std::span<te::Vector3> positions, std::span<te::Vector3> rotations, float cubeScale,
                        te::Vector3 parentPosition);
    void buildPyramid(std::span<te::Vector3> positions, std::span<te::Vector3> rotations, float cubeScale,
                      te::Vector3 parentPosition);
};

}  // namespace tessera
