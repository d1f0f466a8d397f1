#include "engine/platform/EventUpload.h"

#include "engine/core/Scene.h"

namespace te {

namespace {

// A scene system, so that it lives and dies with its scene like the implementation would.
class NoUpload final : public EventUpload, public SceneSystem {
public:
    explicit NoUpload(Scene&) {}
    void configure(EventCollectorConfig) override {}
};

EventUpload& (*s_find)(Scene&) = nullptr;

}  // namespace

EventUpload& EventUpload::of(Scene& scene) {
    return s_find ? s_find(scene) : scene.system<NoUpload>();
}

void EventUpload::install(EventUpload& (*find)(Scene&)) {
    s_find = find;
}

}  // namespace te
