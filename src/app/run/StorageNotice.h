#pragma once
// Tells the player, once per store and run, that progress cannot be saved: a banner on screen and a
// line on stderr. The stores go on retrying; nothing here changes what they do.
#include <string>
#include <vector>

#include "engine/core/SceneSystem.h"

namespace te {
class Scene;
}

namespace tessera {

class StorageNotice : public te::SceneSystem {
public:
    explicit StorageNotice(te::Scene& scene);
    /// After the stored settings' commit at the end of the frame, so its failure shows the same frame.
    int order() const override { return 1000001; }  // after PrefsCommitter
    void onEndOfFrame() override;
    void onApplicationQuit() override;
    /// Every message told so far (tests).
    const std::vector<std::string>& told() const { return m_told; }

private:
    void tell();
    te::Scene& m_scene;
    std::vector<std::string> m_told;
};

}  // namespace tessera
