#pragma once
// The board's scene data (assets/data/level.json): catalogue and play order, cell templates and
// scales, floor grid, walls, heap placement and camera. Read once at start and validated.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataResult.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace tessera {

struct LevelData {
    // Catalogue.
    std::vector<std::string> finalPathList;  ///< picture paths relative to the assets folder
    std::vector<int> levelList;              ///< play order: indices into finalPathList
    bool isForceFlip = false;

    // Cells.
    float solidCubeScale = 1.01f;
    float emptyCubeScale = 0.92f;
    float cubeScale = 1;
    te::Color solidColor{0.91f, 0.91f, 0.91f, 1};
    te::Vector3 holeTriggerSize{1, 1.6f, 1};  ///< before the hole's scale
    te::Vector3 holeTriggerCenter{0, 0.35f, 0};

    // Floor grid.
    int gridTexturePixels = 32;
    int gridLineWidth = 2;
    te::Color gridLineColor{0.55f, 0.55f, 0.6f, 1};
    te::Color gridFillColor{0.8f, 0.8f, 0.84f, 1};
    float floorY = -1;  ///< top of the floor under the holes
    float holeMarkDepth = 0.35f;  ///< how far below the board's top an open hole's mark lies

    // Walls.
    bool isInnerMode = false;
    float LeftMargin = 2, RightMargin = 2, TopMargin = 2, BottomMargin = 2;
    float Inner_LeftMargin = 2, Inner_RightMargin = 2, Inner_TopMargin = 2, Inner_BottomMargin = 2;
    float wallHeight = 2;  ///< in cells, from the bottom of the solid cells
    te::Color wallColor{0.45f, 0.47f, 0.55f, 1};

    // Heap and the catch-all trigger under the field.
    te::Vector3 heapHolderPosition{0, 0.505f, 9};
    te::Vector3 heapParentPosition{0, 0, -9};
    te::Vector3 baseTriggerPosition{0, -6, 0};
    te::Vector3 baseTriggerSize{400, 2, 400};
    /// How far the cube-return volumes along the walls reach into the field, in cells.
    float wallReturnDepth = 0.25f;

    // Camera.
    te::Vector3 cameraPosition{0, 52, -30};
    te::Vector3 cameraEuler{60, 0, 0};
    bool IS_FEATURE_ENABLED = true;
    bool is_Smart_FOV = true;
    float Higher_Aspect_Ratio = 19.5f / 9;
    float Higher_Aspect_FOV = 78;
    float Lower_Aspect_Ratio = 16.0f / 9;
    float Lower_Aspect_FOV = 67;
    bool XFollow = false, YFollow = false, ZFollow = false;
    float posSmoothFactor = 1;

    /// Parses and validates JSON text; `fileName` names it in errors. Every key but finalPathList is
    /// optional (a missing one keeps the default); an unknown key is an error.
    static te::DataResult<LevelData> parse(std::string_view text, std::string_view fileName);
    /// Reads and parses a file.
    static te::DataResult<LevelData> load(const std::string& path);
};

}  // namespace tessera
