#include "engine/physics/geometry/StaticBoxMerger.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace te::detail {

namespace {

using Box = StaticBoxMerger::Box;

constexpr float kTouch = 1e-4f;  // boxes this close count as touching

bool sameBand(const Box& a, const Box& b) {
    return a.minY == b.minY && a.maxY == b.maxY && a.friction == b.friction && a.restitution == b.restitution;
}

// Runs along x: neighbours (in sorted order) that touch or overlap and share the z extent.
std::vector<Box> rows(const std::vector<Box>& sorted) {
    std::vector<Box> runs;
    for (const Box& b : sorted) {
        if (!runs.empty()) {
            Box& r = runs.back();
            if (sameBand(r, b) && r.minZ == b.minZ && r.maxZ == b.maxZ && b.minX <= r.maxX + kTouch &&
                b.minX >= r.minX) {
                r.maxX = std::max(r.maxX, b.maxX);
                continue;
            }
        }
        runs.push_back(b);
    }
    return runs;
}

// Columns: a run extends the rectangle before it with the same band and x extent when they touch.
std::vector<Box> columns(const std::vector<Box>& runs) {
    std::vector<Box> out;
    std::map<std::tuple<float, float, float, float, float, float>, size_t> open;  // band + x extent
    for (const Box& r : runs) {
        const auto key = std::make_tuple(r.minY, r.maxY, r.friction, r.restitution, r.minX, r.maxX);
        auto it = open.find(key);
        if (it != open.end()) {
            Box& o = out[it->second];
            if (r.minZ <= o.maxZ + kTouch && r.minZ >= o.minZ) {
                o.maxZ = std::max(o.maxZ, r.maxZ);
                continue;
            }
        }
        open[key] = out.size();
        out.push_back(r);
    }
    return out;
}

}  // namespace

std::vector<Box> StaticBoxMerger::merge(std::vector<Box> boxes) {
    // Rows: boxes of one height band and material, ordered along z then x.
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        if (a.minY != b.minY) return a.minY < b.minY;
        if (a.maxY != b.maxY) return a.maxY < b.maxY;
        if (a.friction != b.friction) return a.friction < b.friction;
        if (a.restitution != b.restitution) return a.restitution < b.restitution;
        if (a.minZ != b.minZ) return a.minZ < b.minZ;
        if (a.maxZ != b.maxZ) return a.maxZ < b.maxZ;
        return a.minX < b.minX;
    });
    return columns(rows(boxes));
}

}  // namespace te::detail
