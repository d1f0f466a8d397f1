#pragma once
// The in-game rating window and when it appears. `ratingCounter` (saved as "ratingCounter") counts
// the rating checks since the player last chose "not now"; -100 means the player gave 1 to 3 stars
// (sent to the feedback mail), -1000 means 4 or 5 (sent to the store). Once negative it only counts
// on: the window never opens by itself again and the main menu's rate button stays hidden.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace te {
class GameObject;
class Image;
class Text;
}  // namespace te

namespace tessera {

class Velo_Events;

class Custom_Android_Rating : public te::Component {
public:
    static Custom_Android_Rating* instace;
    /// Stars chosen in the open window; 0 = none.
    static int ActiveRating;
    static int ratingCounter;
    static constexpr int kLowRating = -100, kHighRating = -1000;

    te::Ref<Velo_Events> velo_window;
    te::Ref<te::GameObject> mainMenuRateBtn;
    te::Color activeStarColor = te::Color::FromBytes(255, 201, 60);
    te::Color deActiveStarColor = te::Color::FromBytes(214, 217, 227);
    std::vector<te::Ref<te::Image>> stars;  ///< five, first to last
    te::Ref<te::Text> submitLbl;
    std::string supportMail = "support@tessera.invalid";  ///< where low ratings are sent

    void Awake() override;
    void OnDestroy() override;

    /// After every level reset (and first, directly, after the 15th, 35th and 60th level played).
    void CheckForRating(bool isDirect);
    void StarClick(int number);
    void NotNow_Click();
    void Submit_Click();
    void OpenRating_Playstore();

    /// The mail link a low rating opens.
    std::string FeedbackMailLink() const;

private:
    void OpenWindow();
    void closeWindow();
    static void save();
};

}  // namespace tessera
