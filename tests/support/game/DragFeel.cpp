/*
 * Plays a scripted drag on a running game and reduces the scooper's screen path to a few figures.
 * measure() takes one sample after each frame of press, move and hold, then passes the path to
 * fromPath(), which relies on that even spacing to turn an index into a time.
 */
#include "support/game/DragFeel.h"

#include <glm/geometric.hpp>

#include "app/scene/SceneBuilder.h"
#include "engine/render/Camera.h"
#include "level/WiperController.h"
#include "support/game/RealGame.h"

namespace te::testing {

DragFeel::Figures DragFeel::fromPath(const std::vector<Vector2>& path, float frameDt, float stopTime,
                                     Vector2 fingerTravel) {
    Figures f;
    if (path.size() < 2) return f;
    const Vector2 start = path.front(), final = path.back();
    const float travel = glm::length(final - start);
    const float finger = glm::length(fingerTravel);
    f.travelRatio = finger > 0 ? travel / finger : 0;
    // Without travel there is no direction to project on and nothing to divide by, so the other
    // figures stay 0.
    if (travel <= 0) return f;
    const Vector2 along = (final - start) / travel;
    float lastOutside = 0;
    bool started = false;
    for (size_t i = 0; i < path.size(); ++i) {
        const float t = static_cast<float>(i) * frameDt;
        if (!started && glm::length(path[i] - start) >= 0.02f * travel) {
            started = true;
            f.startDelay = t;
        }
        // Keeps the end of the last frame outside the 10 % band: with frames of 0.1 s, last
        // outside at index 5 and a stop at 0.4 s, settling takes 0.6 - 0.4 = 0.2 s.
        if (glm::length(path[i] - final) > 0.1f * travel) lastOutside = t + frameDt;
        // Only movement along the drag counts: 110 pixels on a final travel of 100 give 0.1.
        f.overshoot = std::max(f.overshoot, glm::dot(path[i] - start, along) / travel - 1);
    }
    f.settleTime = std::max(lastOutside - stopTime, 0.0f);
    return f;
}

DragFeel::Figures DragFeel::measure(RealGame& game) const {
    SceneRunner& run = *game.runner;
    const float dt = run.frameDt();
    auto screen = [&] {
        const Vector3 p = game.refs.scooper->transform().position();
        const Camera* cam = Camera::main();
        const Vector3 s = cam ? cam->worldToScreenPoint(p) : Vector3(0);
        return Vector2(s.x, s.y);
    };
    std::vector<Vector2> path;
    run.press(from);
    run.step();
    path.push_back(screen());
    // Rounds to whole frames, at least one: 0.3 s at 60 frames per second is 18 moves.
    const int moves = std::max(1, static_cast<int>(seconds / dt + 0.5f));
    for (int i = 1; i <= moves; ++i) {
        run.move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
        run.step();
        path.push_back(screen());
    }
    const float stopTime = static_cast<float>(moves) * dt;
    const int holdFrames = static_cast<int>(hold / dt + 0.5f);
    for (int i = 0; i < holdFrames; ++i) {
        run.step();
        path.push_back(screen());
    }
    run.release(to);
    run.step();
    return fromPath(path, dt, stopTime, to - from);
}

}  // namespace te::testing
