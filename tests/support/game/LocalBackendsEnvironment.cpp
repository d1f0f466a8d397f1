// Linked into every game test program (not through the library, so the linker keeps it): the game's
// tests run with the backends the app installs, also those that build a scene of their own.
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
