#pragma once
// The plain Bullet world that the benchmarks' raw counterparts build: what a program using Bullet
// directly would set up, with the shapes and bodies it owns.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

struct RawBulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    /// The engine's gravity and solver settings, so that both sides solve the same problem.
    void useEngineSolver(const te::PhysicsSettings& s) {
        world.setGravity(btVector3(s.gravity.x, s.gravity.y, s.gravity.z));
        btContactSolverInfo& info = world.getSolverInfo();
        info.m_numIterations = s.solverIterations;
        info.m_erp = s.erp;
        info.m_erp2 = s.splitImpulseErp;
        info.m_splitImpulse = 1;
        info.m_splitImpulsePenetrationThreshold = s.splitImpulseThreshold;
    }
};
