/*
 * Measures every vehicle model against the box limits that VehicleModels declares, then checks
 * that the shipped collection names only known models and has a picture for each vehicle. The
 * first test builds each model into a fresh mesh and gathers keys and shapes in sets that outlive
 * the loop, so a repeat anywhere in the catalogue shows. The second reads the real data and assets
 * below TESSERA_SOURCE_DIR.
 */
#include "app/scene/VehicleModels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/scene/VehicleMesh.h"
#include "collection/CollectionData.h"
#include "engine/render/Mesh.h"

using namespace tessera;

using tessera::VehicleMesh;
using tessera::VehicleModels;

TEST(VehicleModels, EveryModelFitsTheScoopersBoxAndNoTwoAreAlike) {
    ASSERT_GE(VehicleModels::all().size(), 48u);
    std::set<std::string> keys;
    std::set<std::vector<float>> shapes;
    for (const auto& m : VehicleModels::all()) {
        SCOPED_TRACE(m.key);
        EXPECT_TRUE(keys.insert(m.key).second) << "a key twice";
        VehicleMesh b;
        VehicleModels::buildFitted(m, b);
        const te::Vector3 lo = b.min(), hi = b.max();
        constexpr float eps = 0.02f;
        EXPECT_GE(lo.x, -VehicleModels::kHalfWidth - eps);
        EXPECT_LE(hi.x, VehicleModels::kHalfWidth + eps);
        EXPECT_GE(lo.y, -VehicleModels::kHalfHeight - eps) << "nothing below the ground";
        EXPECT_LE(hi.y, VehicleModels::kTop + eps);
        EXPECT_NEAR(hi.z, VehicleModels::kFront, eps) << "the pushing face at the collider's front";
        // The lower limit above stops a model from sinking; this one also stops it from floating.
        EXPECT_NEAR(lo.y, -VehicleModels::kHalfHeight, eps) << "on the ground";
        // The back is limited on one side only: a short model may end before kBack, while the
        // front has to meet kFront.
        EXPECT_GE(lo.z, VehicleModels::kBack - eps);
        // The width limits alone would let a narrow model through.
        EXPECT_GT(hi.x - lo.x, 2.0f) << "the pushing face spans the scooper";
        // The silhouette, coarsely: bounds and size of the mesh.
        shapes.insert({lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, static_cast<float>(b.vertexCount())});
        // Looking the mesh up by key must give the same model as building it directly.
        EXPECT_EQ(VehicleModels::mesh(m.key)->vertexCount(), static_cast<int>(b.vertexCount()));
    }
    // Equal shapes collapse into one entry, so a smaller set means two models share all seven
    // numbers. The comparison is exact: any difference in a float counts.
    EXPECT_EQ(shapes.size(), VehicleModels::all().size());
}

TEST(VehicleModels, EveryShippedVehicleHasAModelAndATilePicture) {
    const std::string assets = std::string(TESSERA_SOURCE_DIR) + "/assets";
    auto d = CollectionData::Load(assets + "/data/collection.json");
    ASSERT_TRUE(d) << d.error.message();
    for (size_t i = 0; i < d.value->vehicles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(VehicleModels::find(d.value->vehicles[i].model), nullptr);
        // The picture's name comes from the vehicle's position in the list, not from its model, so
        // reordering the vehicles also changes which picture each one needs.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(assets) / d.value->pictures /
                                            CollectionData::PictureName(static_cast<int>(i))));
    }
}
