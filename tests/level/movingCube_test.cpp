/*
 * Checks what a loose cube does when it enters a trigger: it fills an open hole, is put back above
 * the scooper, or carries on unchanged. Most tests call OnTriggerEnter themselves, so that the
 * contact happens at a known moment, and one lets the physics step find it. A fill raises
 * PaintedCounter and disables both colliders at once, while the glide, the hiding of the cube and
 * the showing of the hole follow over later frames.
 */
#include "level/movingCube.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "LevelLoopFixture.h"
#include "engine/render/MeshRenderer.h"

using namespace tessera;

namespace {

using loop_test::Loop;
using loop_test::picture;

// The cubes come in child order, which the first test compares with their names, so an index picks
// a known cube.
std::vector<te::GameObject*> looseCubes(const Level_Creator& lc) {
    std::vector<te::GameObject*> out;
    for (te::Transform* t : lc.GeneratedCubeParent->transform().children()) out.push_back(&t->gameObject());
    return out;
}

TEST(movingCube, AContactFillsTheHoleOnceAndTheCubeGlidesIntoIt) {
    Loop g({picture(4, 3, 12)});
    auto cubes = looseCubes(*g.lc);
    ASSERT_EQ(cubes.size(), 12u);
    for (size_t i = 0; i < cubes.size(); ++i) EXPECT_EQ(cubes[i]->name(), std::to_string(i));

    te::GameObject& cube = *cubes[0];
    Cell* hole = g.lc->emptyCubeList[5].get();
    ASSERT_TRUE(hole->bc->enabled());
    EXPECT_FALSE(hole->mr->enabled()) << "an open hole is not drawn";
    // Two units from the hole: the glide at 6.5 units per second takes about 0.31 s.
    cube.transform().setPosition(hole->transform().position() + te::Vector3(0, 2, 0));
    cube.transform().setEulerAngles({350, 20, 180});
    cube.getComponent<movingCube>()->OnTriggerEnter(*hole->bc);

    EXPECT_EQ(g.pc->PaintedCounter, 1) << "counted at the moment of contact";
    EXPECT_FALSE(hole->bc->enabled()) << "the hole takes no other cube";
    EXPECT_FALSE(cube.getComponent<te::BoxCollider>()->enabled()) << "the cube touches nothing on its way";
    EXPECT_EQ(hole->mr->sharedMaterial(), g.theme->emptyCube_Mat);
    // Frames of 0.01 s are fine enough to look on both sides of the glide's end: 2 / 6.5 is about
    // 0.31 s, and the looks are at 0.27 s and 0.35 s.
    g.run.setFrameDt(0.01f);
    g.run.runFor(0.27f);
    EXPECT_TRUE(cube.activeSelf());
    EXPECT_FALSE(hole->mr->enabled()) << "shown when the glide ends";
    g.run.runFor(0.08f);
    EXPECT_FALSE(cube.activeSelf());
    EXPECT_TRUE(hole->mr->enabled());
    EXPECT_LT(glm::length(cube.transform().position() - hole->transform().position()), 1e-3f);
    // This brings the time to 0.55 s, past the end of the turn. The cube has been inactive since
    // the glide ended, so the rotation must go on without it being active.
    g.run.runFor(0.2f);
    const te::Vector3 e = cube.transform().eulerAngles();
    EXPECT_LT(glm::length(e), 0.1f) << "rotated to zero in 0.5 s";
    EXPECT_EQ(g.pc->PaintedCounter, 1);
}

TEST(movingCube, FallsIntoAnOpenHoleThroughThePhysicsStep) {
    Loop g({picture(3, 1, 3)});
    auto cubes = looseCubes(*g.lc);
    for (size_t i = 1; i < cubes.size(); ++i)
        cubes[i]->setActive(false);  // the rest of the heap out of the way
    te::GameObject& cube = *cubes[0];
    Cell* hole = g.lc->emptyCubeList[1].get();
    auto* rb = cube.getComponent<te::Rigidbody>();
    // A body at rest may be asleep, and waking it makes sure that it falls from its new place.
    rb->WakeUp();
    rb->setVelocity({0, 0, 0});
    cube.transform().setPosition(hole->transform().position() + te::Vector3(0, 1.2f, 0));
    cube.transform().setRotation(te::Quaternion(1, 0, 0, 0));
    g.run.runUntil([&] { return g.pc->PaintedCounter > 0; }, 2.0f);
    EXPECT_EQ(g.pc->PaintedCounter, 1);
    EXPECT_FALSE(hole->bc->enabled());
    // One more second covers the glide and leaves time for a wrong second count to show.
    g.run.runFor(1.0f);
    EXPECT_EQ(g.pc->PaintedCounter, 1) << "a filled hole is never counted again";
    EXPECT_FALSE(cube.activeSelf());
}

// Contacts found in one physics step can still be delivered after the first of them has disabled a
// collider, so the handler itself must refuse them. Calls made back to back, with no frame
// between, recreate that.
TEST(movingCube, ContactsOfOneStepCountOneFillPerCubeAndPerHole) {
    Loop g({picture(4, 3, 12)});
    auto cubes = looseCubes(*g.lc);
    Cell* a = g.lc->emptyCubeList[0].get();
    Cell* b = g.lc->emptyCubeList[1].get();
    // One cube reported entering two holes in the same step fills the first only.
    cubes[0]->getComponent<movingCube>()->OnTriggerEnter(*a->bc);
    cubes[0]->getComponent<movingCube>()->OnTriggerEnter(*b->bc);
    EXPECT_EQ(g.pc->PaintedCounter, 1);
    EXPECT_TRUE(b->bc->enabled()) << "the second hole stays open";
    // A second cube reported entering the hole the first one just took is not counted.
    cubes[1]->getComponent<movingCube>()->OnTriggerEnter(*a->bc);
    EXPECT_EQ(g.pc->PaintedCounter, 1);
    EXPECT_TRUE(cubes[1]->getComponent<te::BoxCollider>()->enabled()) << "it keeps rolling";
    // Being refused by the first hole leaves the second cube usable, so it can still fill the one
    // that stayed open.
    cubes[1]->getComponent<movingCube>()->OnTriggerEnter(*b->bc);
    EXPECT_EQ(g.pc->PaintedCounter, 2);
}

TEST(movingCube, BaseTriggerPutsTheCubeAboveTheScooperAndOtherContactsAreIgnored) {
    Loop g({picture(3, 1, 3)});
    te::GameObject& cube = *looseCubes(*g.lc)[0];
    auto* rb = cube.getComponent<te::Rigidbody>();
    auto* mc = cube.getComponent<movingCube>();

    // A solid cell and an unnamed trigger change nothing.
    te::GameObject& other = g.run.scene().createObject("someTrigger");
    auto& otherBox = other.addComponent<te::BoxCollider>();
    otherBox.setIsTrigger(true);
    const te::Vector3 at = cube.transform().position();
    mc->OnTriggerEnter(otherBox);
    EXPECT_EQ(cube.transform().position(), at);
    EXPECT_EQ(g.pc->PaintedCounter, 0);

    rb->WakeUp();
    // The body gets speed and spin first, so the zeros checked below prove that the handler clears
    // them.
    rb->setVelocity({3, -4, 1});
    rb->setAngularVelocity({1, 2, 3});
    mc->OnTriggerEnter(*g.lc->baseTrigger->getComponent<te::BoxCollider>());
    const te::Vector3 expected = g.wiper->transform().position() + te::Vector3(0, 2, 0);
    EXPECT_LT(glm::length(cube.transform().position() - expected), 1e-4f);
    EXPECT_EQ(rb->velocity(), te::Vector3(0, 0, 0));
    EXPECT_EQ(rb->angularVelocity(), te::Vector3(0, 0, 0));
    EXPECT_EQ(g.pc->PaintedCounter, 0);
    // Unlike a fill, this leaves the collider on, because the cube stays in play.
    EXPECT_TRUE(cube.getComponent<te::BoxCollider>()->enabled());
}

}  // namespace
