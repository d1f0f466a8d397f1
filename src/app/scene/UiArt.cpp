#include "app/scene/UiArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "engine/ui/Sprite.h"

namespace tessera {

namespace {

constexpr float kPi = 3.14159265f;

// Signed distance in pixels from the pixel centre (x, y), y down, to the shape: negative inside.
using Sdf = std::function<float(float x, float y)>;

using Key = std::tuple<int, int, int, int>;  // shape, w, h, extra
// Created on first use, so it does not depend on the initialisation order of other files. The map
// owns a share of each sprite, which keeps the pictures alive after their last user has gone.
std::map<Key, std::shared_ptr<te::Sprite>>& cache() {
    static std::map<Key, std::shared_ptr<te::Sprite>> c;
    return c;
}

uint8_t alphaOf(float d) {
    return static_cast<uint8_t>(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255));
}

// The sprite under `key`, made by `make` (w, h, RGBA pixels of white with the shape's alpha) once.
std::shared_ptr<te::Sprite> cached(Key key, int w, int h,
                                   const std::function<void(int w, int h, std::vector<uint8_t>& px)>& make) {
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return it->second;
    w = std::max(w, 1);
    h = std::max(h, 1);
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
    make(w, h, px);
    auto s = te::Sprite::fromPixels(w, h, std::move(px));
    c[key] = s;
    return s;
}

std::shared_ptr<te::Sprite> paint(Key key, int w, int h, const Sdf& sdf) {
    return cached(key, w, h, [&](int w, int h, std::vector<uint8_t>& px) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[(static_cast<size_t>(y) * w + x) * 4 + 3] = alphaOf(sdf(x + 0.5f, y + 0.5f));
    });
}

// The box is shrunk by r and the result lowered by r, which rounds the corners. The square root
// counts outside the inner box, the min term only inside it. With hw = hh = 10 and r = 4 the
// centre gives -6 - 4 = -10, and a point 10 to the right gives 4 - 4 = 0.
float boxSdf(float px, float py, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(px - cx) - (hw - r);
    const float qy = std::abs(py - cy) - (hh - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Clamping h to 0..1 measures points beyond an end to that end, so r gives a line with round caps.
// The two ends must differ, because their squared distance is the divisor.
float segmentSdf(float px, float py, float ax, float ay, float bx, float by, float r) {
    const float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    const float h = std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
    const float dx = pax - bax * h, dy = pay - bay * h;
    return std::sqrt(dx * dx + dy * dy) - r;
}

// Distance to a triangle of either winding: the nearest edge, negative inside.
float triangleSdf(float px, float py, const float (&v)[6]) {
    float d = 1e9f;
    int pos = 0, neg = 0;
    for (int i = 0; i < 3; ++i) {
        const float ax = v[i * 2], ay = v[i * 2 + 1];
        const float bx = v[(i * 2 + 2) % 6], by = v[(i * 2 + 3) % 6];
        d = std::min(d, segmentSdf(px, py, ax, ay, bx, by, 0));
        // The sign tells on which side of this edge the point lies. Three equal signs mean inside,
        // whichever way the corners run.
        const float cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        (cross >= 0 ? pos : neg)++;
    }
    return (pos == 3 || neg == 3) ? -d : d;
}

enum Shape {
    kRoundRect,
    kDisc,
    kRing,
    kArrow,
    kGear,
    kReload,
    kFinger,
    kPodium,
    kStar,
    kStreak,
    kVideo,
    kGift
};

}  // namespace

std::shared_ptr<te::Sprite> UiArt::roundRect(int w, int h, int radius) {
    const float r = static_cast<float>(std::min({radius, w / 2, h / 2}));
    // Cards fill most of a window, and the screens have many: only the corners need the distance
    // pixel by pixel. Where boxSdf's qx <= 0 (between the corners across) a pixel's distance
    // depends on its row alone, and where qy <= 0 as well, on nothing (opaque with a radius of half
    // a pixel or more): each row's middle is one value, and the straight rows are all alike.
    return cached({kRoundRect, w, h, radius}, w, h, [=](int w, int h, std::vector<uint8_t>& px) {
        const float cx = w * 0.5f, cy = h * 0.5f, hw = w * 0.5f - 0.5f, hh = h * 0.5f - 0.5f;
        auto sdf = [=](float x, float y) { return boxSdf(x, y, cx, cy, hw, hh, r); };
        auto middle = [=](int x) { return std::abs((x + 0.5f) - cx) - (hw - r) <= 0; };
        const size_t stride = static_cast<size_t>(w) * 4;
        int straightRow = -1;
        for (int y = 0; y < h; ++y) {
            uint8_t* row = &px[static_cast<size_t>(y) * stride];
            const float py = y + 0.5f;
            const bool straight = r >= 0.5f && std::abs(py - cy) - (hh - r) <= 0;
            if (straight && straightRow >= 0) {
                std::copy_n(&px[static_cast<size_t>(straightRow) * stride], stride, row);
                continue;
            }
            if (straight) straightRow = y;
            int middleX = -1;
            uint8_t middleAlpha = 0;
            for (int x = 0; x < w; ++x) {
                uint8_t a;
                if (r >= 0.5f && middle(x)) {
                    if (middleX < 0) {
                        middleX = x;
                        middleAlpha = alphaOf(sdf(x + 0.5f, py));
                    }
                    a = middleAlpha;
                } else {
                    a = alphaOf(sdf(x + 0.5f, py));
                }
                row[static_cast<size_t>(x) * 4 + 3] = a;
            }
        }
    });
}

std::shared_ptr<te::Sprite> UiArt::disc(int d) {
    const float c = d * 0.5f;
    return paint({kDisc, d, d, 0}, d, d,
                 [=](float x, float y) { return std::hypot(x - c, y - c) - (c - 0.5f); });
}

std::shared_ptr<te::Sprite> UiArt::ring(int d, int thickness) {
    // mid is the radius of the line's middle. For d = 110 and thickness 9 it is 55 - 0.5 - 4.5 =
    // 50, so the line covers 45.5 to 54.5.
    const float c = d * 0.5f, mid = c - 0.5f - thickness * 0.5f;
    return paint({kRing, d, d, thickness}, d, d, [=](float x, float y) {
        return std::abs(std::hypot(x - c, y - c) - mid) - thickness * 0.5f;
    });
}

std::shared_ptr<te::Sprite> UiArt::arrowRight(int w, int h) {
    const float r = std::min(w, h) * 0.12f;
    // Clockwise in y-down pixels, shrunk by the rounding radius.
    const float v[6] = {r * 1.5f, r, w - r, h * 0.5f, r * 1.5f, h - r};
    return paint({kArrow, w, h, 0}, w, h, [=](float x, float y) { return triangleSdf(x, y, v) - r; });
}

std::shared_ptr<te::Sprite> UiArt::video(int w, int h) {
    const float r = std::min(w, h) * 0.22f;
    // The hole: a play triangle a little right of the middle, so it looks centred.
    const float th = h * 0.46f, tw = th * 0.9f, cx = w * 0.5f + tw * 0.12f, cy = h * 0.5f;
    const float v[6] = {cx - tw * 0.5f, cy - th * 0.5f, cx + tw * 0.5f, cy, cx - tw * 0.5f, cy + th * 0.5f};
    return paint({kVideo, w, h, 0}, w, h, [=](float x, float y) {
        const float screen = boxSdf(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 0.5f, h * 0.5f - 0.5f, r);
        return std::max(screen, -triangleSdf(x, y, v));
    });
}

std::shared_ptr<te::Sprite> UiArt::gift(int w, int h) {
    return paint({kGift, w, h, 0}, w, h, [=](float x, float y) {
        // The lid over the box, a ribbon down the middle of both, two loops of the bow on top.
        const float lid = boxSdf(x, y, w * 0.5f, h * 0.39f, w * 0.5f - 0.5f, h * 0.09f, h * 0.04f);
        const float box = boxSdf(x, y, w * 0.5f, h * 0.74f, w * 0.42f, h * 0.25f, h * 0.05f);
        const float ribbon = std::abs(x - w * 0.5f) - w * 0.06f;
        const float loopL = std::abs(std::hypot(x - w * 0.36f, y - h * 0.18f) - h * 0.09f) - h * 0.045f;
        const float loopR = std::abs(std::hypot(x - w * 0.64f, y - h * 0.18f) - h * 0.09f) - h * 0.045f;
        return std::min({std::max(std::min(lid, box), -ribbon), loopL, loopR});
    });
}

std::shared_ptr<te::Sprite> UiArt::gear(int d) {
    const float c = d * 0.5f;
    return paint({kGear, d, d, 0}, d, d, [=](float x, float y) {
        const float dx = x - c, dy = y - c;
        const float rr = std::hypot(dx, dy);
        const float a = std::atan2(dy, dx);
        // Eight teeth: a smooth square wave on the outer radius.
        const float wave = std::clamp(std::cos(a * 8) * 3.0f, -1.0f, 1.0f);
        // The outline swings between 0.66 and 0.94 of the half size.
        const float outer = c * (0.80f + 0.14f * wave) - 0.5f;
        const float body = rr - outer;
        // Positive inside the hole, so taking the maximum cuts the hole out of the body.
        const float hole = c * 0.30f - rr;
        return std::max(body, hole);
    });
}

std::shared_ptr<te::Sprite> UiArt::reload(int d) {
    // For d = 100 the line is 13 wide around radius 29.5. The margin of 14 leaves room for the
    // head, whose outer corner reaches 29.5 + 20 = 49.5.
    const float c = d * 0.5f, t = d * 0.13f, mid = c - t * 0.5f - d * 0.14f;
    const float headAngle = -0.35f * kPi;  // where the arc ends, y down
    const float hx = c + mid * std::cos(headAngle), hy = c + mid * std::sin(headAngle);
    // The head: a triangle pointing along the arc's direction at its end.
    const float tx = -std::sin(headAngle), ty = std::cos(headAngle);  // tangent
    const float nx = std::cos(headAngle), ny = std::sin(headAngle);   // outward
    const float s = d * 0.2f;
    // The tip lies against the tangent, towards smaller angles, so the head points into the gap.
    const float v[6] = {hx + nx * s,        hy + ny * s, hx - tx * s * 1.1f,
                        hy - ty * s * 1.1f, hx - nx * s, hy - ny * s};
    return paint({kReload, d, d, 0}, d, d, [=](float x, float y) {
        const float dx = x - c, dy = y - c;
        const float a = std::atan2(dy, dx);
        const float arc = std::abs(std::hypot(dx, dy) - mid) - t * 0.5f;
        // The gap: a quarter of the ring before the head is left out.
        const bool inGap = a > headAngle - 0.5f * kPi && a < headAngle;
        const float ring = inGap ? 1e9f : arc;
        return std::min(ring, triangleSdf(x, y, v));
    });
}

std::shared_ptr<te::Sprite> UiArt::finger(int w, int h) {
    const float fw = w * 0.16f;
    return paint({kFinger, w, h, 0}, w, h, [=](float x, float y) {
        // The index finger up from the palm, the palm a rounded block, the thumb at its side.
        const float index = segmentSdf(x, y, w * 0.5f, fw + 1, w * 0.5f, h * 0.55f, fw);
        const float palm = boxSdf(x, y, w * 0.58f, h * 0.72f, w * 0.3f, h * 0.2f, w * 0.14f);
        const float thumb = segmentSdf(x, y, w * 0.22f, h * 0.52f, w * 0.36f, h * 0.72f, fw * 0.85f);
        return std::min({index, palm, thumb});
    });
}

std::shared_ptr<te::Sprite> UiArt::podium(int w, int h) {
    const float bw = w / 3.0f, r = bw * 0.18f;
    return paint({kPodium, w, h, 0}, w, h, [=](float x, float y) {
        // Bars standing on the bottom edge: second place left, first in the middle, third right.
        auto bar = [&](int i, float height) {
            const float top = h * (1 - height);
            return boxSdf(x, y, bw * (i + 0.5f), (top + h) * 0.5f, bw * 0.5f - 1.5f, (h - top) * 0.5f - 0.5f,
                          r);
        };
        return std::min({bar(0, 0.62f), bar(1, 1.0f), bar(2, 0.42f)});
    });
}

std::shared_ptr<te::Sprite> UiArt::star(int d) {
    const float c = d * 0.5f, outer = c - 1.0f, inner = outer * 0.45f;
    float v[20];
    for (int i = 0; i < 10; ++i) {
        const float a = -0.5f * kPi + i * kPi / 5;  // the first point up (y down)
        const float r = i % 2 == 0 ? outer : inner;
        v[i * 2] = c + r * std::cos(a);
        v[i * 2 + 1] = c + r * std::sin(a);
    }
    return paint({kStar, d, d, 0}, d, d, [=](float x, float y) {
        float dist = 1e9f;
        bool inside = false;
        for (int i = 0, j = 9; i < 10; j = i++) {
            const float ax = v[i * 2], ay = v[i * 2 + 1], bx = v[j * 2], by = v[j * 2 + 1];
            dist = std::min(dist, segmentSdf(x, y, ax, ay, bx, by, 0));
            // Even-odd test: each edge crossed by a ray to the right flips the flag. A horizontal
            // edge fails the first condition, so the division never sees by == ay.
            if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) inside = !inside;
        }
        return inside ? -dist : dist;
    });
}

std::shared_ptr<te::Sprite> UiArt::streak(int w, int h) {
    // A band leaning right, half opaque along its middle and fading out towards both edges.
    return paint({kStreak, w, h, 0}, w, h, [=](float x, float y) {
        const float across = std::abs((x - w * 0.5f) + (y - h * 0.5f) * 0.35f);
        // A ratio rather than a distance. With w = 80, paint turns it into an alpha of 0.5 in the
        // middle, 0.25 at 10 pixels and 0 from 20 pixels on.
        return across / (w * 0.5f);
    });
}

size_t UiArt::cachedCount() {
    return cache().size();
}

}  // namespace tessera
