// Linked as an object into every program that links the game's test helpers (tests/CMakeLists.txt):
// the game's tests run with the backends the app installs, also those that build a scene of their own.
#include <gtest/gtest.h>

#include "app/scene/LocalBackends.h"

namespace {

class LocalBackendsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { tessera::LocalBackends::install(); }
};

const ::testing::Environment* const kInstalled =
    ::testing::AddGlobalTestEnvironment(new LocalBackendsEnvironment);

}  // namespace
