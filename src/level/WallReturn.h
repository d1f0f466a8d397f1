#pragma once
// A thin return volume along the inner face of one wall. A loose cube pushed against a wall can
// only slide along it, and one in a corner can never be pushed out again; with one cube per hole the
// level could then not be finished. The volume watches the cubes that come into it and sends back
// only those that are really lost: one lying on top of a wall (or squeezed under the board's
// surface) at once, one resting against a wall
// or in a corner once it has lain nearly still for a while with the scooper out of reach (a cube
// being pushed along a wall, into a hole at the board's edge, stays). The cube is lifted and flies
// in a short arc into the open field: to the board's centre, where there is room all round to get
// behind it, unless the scooper is near it or a cube lies there; else to the point half-way to a
// corner farthest from the scooper that no other loose cube stands on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace te {
class GameObject;
}

namespace tessera {

class WallReturn : public te::Component {
public:
    /// Top of the board's surface in world units.
    float surfaceY = 0.5f;
    /// Seconds a cube against a wall must lie nearly still, the scooper away, before it goes back.
    float lostAfter = 1.5f;
    /// Speed (units per second) below which a cube counts as nearly still.
    float stillSpeed = 0.3f;
    /// Distance from the scooper's centre within which a cube counts as within its reach.
    float scooperReach = 3.0f;
    /// Seconds of the flight back, and how high above the wall tops it rises.
    float flightTime = 0.7f, flightRise = 1.2f;
    /// Seconds between two looks over all loose cubes for any lying at this wall that never came
    /// into the volume (a sleeping cube reports no contact: one of the heap that fell there).
    float scanEvery = 0.5f;

    void OnTriggerEnter(te::Collider& other) override;
    void Update() override;

    /// Where a returned cube goes. `centre` is the board's centre, `halfSize` half its extent on the
    /// ground plane (x, z); spots within `clearance` of a cube in `occupied` are passed over unless
    /// all are taken.
    static te::Vector3 dropPoint(te::Vector3 centre, te::Vector2 halfSize, te::Vector3 scooper,
                                 const std::vector<te::Vector3>& occupied, float clearance);
    /// The point of the flight back at `t` (0 … 1) of its time: up from `from`, over the walls at
    /// `top`, and down onto `to`.
    static te::Vector3 arc(te::Vector3 from, te::Vector3 to, float top, float t);

private:
    struct Watched {
        te::Ref<te::GameObject> cube;
        float still = 0;  ///< seconds nearly still against a wall, out of the scooper's reach
    };
    struct Flight {
        te::Ref<te::GameObject> cube;
        te::Vector3 from{0, 0, 0}, to{0, 0, 0};
        float top = 0, t = 0;
    };
    enum class Place { Field, AgainstWall, OnWall };

    Place placeOf(const te::GameObject& cube) const;
    void scan();
    void watch(float dt);
    void fly(float dt);
    void sendBack(te::GameObject& cube);

    std::vector<Watched> m_watched;
    std::vector<Flight> m_flights;
    std::vector<te::Vector3> m_occupied;  // kept for its storage
    float m_nextScan = 0;
};

}  // namespace tessera
