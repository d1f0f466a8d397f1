#pragma once
// What the game asks of a cross-promotion unit: initialise, place or hide the promotional
// rectangle, show the promotional interstitial. The implementation is a scene system that src/app
// installs; without one nothing is shown (a scene built without the app).
namespace te {

class Scene;

class CrossPromoUnit {
public:
    /// Placement in percent of the screen (x from the left, y from the top) and degrees.
    struct Rect {
        float xPercent, yPercent, widthPercent, heightPercent, rotationDegrees;
    };

    virtual ~CrossPromoUnit() = default;

    /// The unit of `scene`: the installed one, else one that shows nothing. Lives as long as the scene.
    static CrossPromoUnit& of(Scene& scene);
    /// Makes `find` the way of() reaches a scene's unit; null goes back to one that shows nothing.
    static void install(CrossPromoUnit& (*find)(Scene&));

    /// Makes the unit ready to show.
    virtual void initialize() = 0;
    /// Shows (or moves) the rectangle; ignored before initialisation.
    virtual void showRect(Rect r) = 0;
    /// Hides the rectangle.
    virtual void hideRect() = 0;
    /// Loads the promotional interstitial and shows it once loaded.
    virtual void loadAndShowInterstitial() = 0;
};

}  // namespace te
