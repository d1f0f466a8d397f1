#pragma once
// Commits PlayerPrefs at the end of every frame that changed it, when the app is paused, when it
// quits and when the scene closes. It runs after every other system's end of frame, so values set
// there are part of the same frame's commit.
#include "engine/core/SceneSystem.h"

namespace te {

class Scene;

class PrefsCommitter : public SceneSystem {
public:
    /// Created through scene.system<PrefsCommitter>().
    explicit PrefsCommitter(Scene& scene);
    ~PrefsCommitter() override;
    /// Last within each phase.
    int order() const override { return 1000000; }
    /// Commits this frame's changes.
    void onEndOfFrame() override;
    /// Commits when the app goes to the background.
    void onApplicationPause(bool paused) override;
    /// Commits before the app quits.
    void onApplicationQuit() override;
};

}  // namespace te
