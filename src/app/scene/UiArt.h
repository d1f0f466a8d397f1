#pragma once
// The screen layer's pictures, drawn in code as white shapes with soft edges (tinted by each
// image's colour): rounded cards and buttons, discs and rings, arrows, the gear, the reload arrow,
// the podium and the pointing finger of the gesture hints. Pictures are cached by shape and size.
#include <memory>

namespace te {
class Sprite;
}

namespace tessera {

class UiArt {
public:
    /// A w x h rectangle with corners of `radius` (all in pixels).
    static std::shared_ptr<te::Sprite> roundRect(int w, int h, int radius);
    /// A disc of diameter d.
    static std::shared_ptr<te::Sprite> disc(int d);
    /// A ring of diameter d and line width `thickness`.
    static std::shared_ptr<te::Sprite> ring(int d, int thickness);
    /// A rounded triangle pointing right, w x h.
    static std::shared_ptr<te::Sprite> arrowRight(int w, int h);
    /// The rewarded-video sign: a rounded screen, w x h, with a play triangle cut out of it.
    static std::shared_ptr<te::Sprite> video(int w, int h);
    /// A parcel with its bow, w x h, the ribbon cut out of it.
    static std::shared_ptr<te::Sprite> gift(int w, int h);
    /// A gear of diameter d with a hole.
    static std::shared_ptr<te::Sprite> gear(int d);
    /// A round arrow (three quarters of a ring with a head), diameter d.
    static std::shared_ptr<te::Sprite> reload(int d);
    /// A leaderboard podium: three rounded bars, the highest in the middle, w x h.
    static std::shared_ptr<te::Sprite> podium(int w, int h);
    /// A pointing finger with the fingertip at the top centre, w x h.
    static std::shared_ptr<te::Sprite> finger(int w, int h);
    /// A five-pointed star of diameter d, one point up.
    static std::shared_ptr<te::Sprite> star(int d);
    /// A soft slanted streak of light, w x h, brightest along its middle.
    static std::shared_ptr<te::Sprite> streak(int w, int h);
    /// Number of distinct pictures made so far.
    static size_t cachedCount();
};

}  // namespace tessera
