#pragma once
// The bot: plays the game through the same input path as a finger. It drags the scooper behind a
// loose cube and pushes it towards the nearest open hole, taps the board apart when a level is
// complete, and presses the next-level button.
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace te {
class GameObject;
}

namespace tessera {

class AutoplayBot : public te::Component {
public:
    /// Seconds between two decisions (the finger moves every frame towards the last decision).
    float thinkInterval = 0.15f;
    /// Give up on a cube that has not reached its hole in this many seconds.
    float pairTimeout = 7.0f;

    void Update() override;

    int presses() const { return m_presses; }

private:
    void play();
    void breakBoard();
    void nextLevel();
    void choosePair();
    te::Vector3 steerPoint() const;
    void steerTo(const te::Vector3& world);
    void press(te::Vector2 p);
    void move(te::Vector2 p);
    void release();
    bool tapButtonOf(te::GameObject* window);

    bool m_down = false;
    te::Vector2 m_pointer{0, 0};
    te::Vector2 m_pressAt{0, 0};
    te::Vector3 m_anchor{0, 0, 0};  // the scooper's position when the finger went down
    float m_nextThink = 0;
    float m_nextTap = 0;
    float m_pairSince = 0;
    int m_cube = -1, m_hole = -1;  // indices into the holder's children and emptyCubeList
    int m_lastPainted = -1;
    int m_presses = 0;
    int m_releaseFrames = 0;
    std::unordered_map<int, float> m_skipUntil;  // cubes given up on, until this game time
    te::Vector3 m_lastPos{0, 0, 0};
    float m_stillSince = 0;
    float m_backOffUntil = 0;
    te::Vector3 m_backOffTo{0, 0, 0};
};

}  // namespace tessera
