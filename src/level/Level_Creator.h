#pragma once
// Owns the board of the current level: picks the picture of a level number, turns it into the level
// map and the board of cells, and drops the heap of loose cubes beside it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/tween/Tween.h"
#include "level/Cell.h"
#include "shapes/ShapeBuilder.h"

namespace te {
class GameObject;
class Material;
class ParticleSystem;
class Texture;
class Transform;
}  // namespace te

namespace tessera {

class boundary;
class LevelCatalog;

class Level_Creator : public te::Component {
public:
    static Level_Creator* instance;
    /// Level builds made by the level reset; saved.
    static int levelPlayCounter;
    /// Holes of the current board = loose cubes to spawn.
    static int emptyCount;

    // Level number and catalogue.
    int CurrentLevel = 1;
    std::vector<std::string> finalPathList;
    std::vector<int> levelList;
    bool isForceFlip = false;
    /// The pictures of finalPathList, read and checked at start-up.
    std::shared_ptr<const LevelCatalog> catalog;

    // Level map: [row][column], row 0 the bottom row of the picture.
    int levelWidth = 10;
    int levelHeight = 5;
    std::vector<std::string> currentLevelMap;
    std::vector<std::vector<te::Color>> currentColorMap;

    // Board.
    float solidCubeScale = 1.01f;
    float emptyCubeScale = 0.92f;
    float cubeScale = 1;
    int requireCounter = 15;
    std::vector<te::Ref<Cell>> emptyCubeList;
    std::vector<te::Ref<te::GameObject>> childObj;
    te::Ref<te::GameObject> levelParent, emptyCubeParent, solidCubeParent;
    te::Ref<te::GameObject> baseGrid_Square, baseGrid_Solid, baseOverlay;
    /// The floor picture under the open holes: each hole's mark in its pixel's colour.
    te::Ref<te::GameObject> baseGrid_Marks;
    /// The holder of emptyCubeParent: raises the holes flush with the board and frames the finished
    /// picture on screen.
    te::Ref<te::GameObject> pictureFrame;
    /// Bursts over the finished picture when it has lifted, before the break.
    te::Ref<te::ParticleSystem> pictureSparkles;
    /// The floor colour an open hole's mark is mixed with.
    te::Color holeMarkFloor{0.8f, 0.8f, 0.84f, 1};
    te::Ref<boundary> boundyRef;
    te::Ref<Cell> solidCell_3D, EmptyCell_3D;

    // Loose cubes.
    te::Ref<te::GameObject> movingCubeTemplate, GeneratedCubeParent, TEMPLATE_PARENT, baseTrigger;
    te::Vector3 heapParentPosition{0, 0, -9};

    // End-of-level effects (used by the effects of the level's end).
    float BreakVelocity = 2;
    te::Vector3 WaveEffectAngle{0, 0, 0};
    float WaveEffectMultiplier = 0.02f;
    int NUMBER_OF_BREAKS = 3;
    int waveCounter = 0;
    int breakCounter = 0;
    te::Tween dt;

    /// Restyles the scene for a level: (isInitial, theme index base = CurrentLevel - 1). Bound by
    /// the scene builder to the theme component.
    std::function<void(bool, int)> onSetLevelTheme;
    /// Called for each loose cube after it is made from the template, before it is activated (the
    /// scene builder adds the fill behaviour here).
    std::function<void(te::GameObject&)> onLooseCubeMade;
    /// The shared material of the loose cubes, when the theme provides one.
    std::function<std::shared_ptr<te::Material>()> looseCubeMaterial;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Builds the board of CurrentLevel from scratch; the argument is ignored (callers pass -1).
    void CreateLevel(int desireLevel);
    /// Chooses the picture of that level number and fills the level map.
    void Load_Level_From_Image(int LevelNumber);
    void SetLevelTheme(bool isInitial);
    /// Removes the previous board and loose cubes.
    void ClearObjects();
    void ReadData();
    void WriteData();
    /// Turns the level map into the board of cells.
    void GenerateLevel();
    /// Drops the heap of loose cubes over the next frames.
    te::Routine SpwanMovingCubes();

    // End-of-level effects (Level_Creator_Effects.cpp).
    /// Lifts, enlarges and tilts the finished picture, then starts the repeating wave.
    void DoPatternEffect();
    /// Where pictureFrame goes (local to its parent) so that the lifted picture is whole on screen,
    /// centred across it and a little above its middle, clear of the HUD and the break hint.
    te::Vector3 FramedPicturePosition() const;
    /// One wave across the picture: a hop or a spin of every still-fixed hole, diagonally.
    void DoWaveEffect();
    /// One tap's break: knocks the next slice of holes loose.
    void DoBreakEffect();

    /// Whether the level map of the last build is mirrored and brightened.
    bool isMirrored() const { return m_mirrored; }
    /// The catalogue path of the last build.
    const std::string& currentPicturePath() const { return m_picturePath; }
    /// The heap layout of the last spawn (local to GeneratedCubeParent) and its kind.
    const std::vector<te::Vector3>& heapPositions() const { return m_heapPositions; }
    const std::vector<te::Vector3>& heapRotations() const { return m_heapRotations; }
    _SHAPETYPE heapKind() const { return m_heapKind; }
    /// Lays out the heap for the current board as the spawn does, with the generator seeded with
    /// CurrentLevel and restored afterwards.
    void ComputeHeap();

    /// Pass and catalogue position of level L in a catalogue of n pictures.
    static int PassOf(int L, int n) { return (L - 1) / n; }
    static int PositionOf(int L, int n) { return (L - 1) % n; }
    /// Theme or gradient position of a level among `count` entries.
    static int ThemeIndex(int level, int count) {
        return count > 0 ? ((level - 1) % count + count) % count : 0;
    }
    /// Sort key of a hole in emptyCubeList: the top-left hole first, the bottom-right one last.
    static int DiagonalKey(int H, int rowIndex, int columnIndex) { return (H - 1 - rowIndex) + columnIndex; }
    /// The colour of an open hole's floor mark for a pixel colour: a faint trace of the colour, well
    /// apart in brightness from the filled cube, so an open hole never reads as a filled one.
    static te::Color HoleMarkColor(const te::Color& pixel, const te::Color& floor);
    /// Makes a copy of a template object (renderer, collider, body, cell, colouring) under parent.
    static te::GameObject& CopyTemplate(const te::GameObject& tmpl, te::Transform& parent);

private:
    bool m_mirrored = false;
    std::string m_picturePath;
    std::vector<te::Vector3> m_heapPositions, m_heapRotations;
    _SHAPETYPE m_heapKind = _SHAPETYPE::RANDOM;
    te::RoutineId m_spawn;
    te::Vector3 m_frameHome{0, 0, 0};
    std::shared_ptr<te::Texture> m_marks;

    /// The floor picture of the open holes' marks; without marks, plain floor everywhere.
    void DrawHoleMarks(bool marks = true);
    void Celebrate();
};

}  // namespace tessera
