#pragma once
// The plain Bullet world that the benchmarks' raw counterparts build: what a program using Bullet
// directly would set up, with the shapes and bodies it owns.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

struct RawBulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};
