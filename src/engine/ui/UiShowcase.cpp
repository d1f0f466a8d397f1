/*
 * Creates one canvas object holding a coin label, two level labels and a progress bar, then adds a
 * component to that same object which animates the bar and the coin text on every update. The
 * component holds its two widgets through Ref handles and checks each one before use, so if one is
 * gone the other keeps running.
 */
#include "engine/ui/UiShowcase.h"

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetBuilder.h"

namespace te {

namespace {

constexpr float kFillPeriod = 4.0f;  // seconds per 0..1 run of the bar

// Runs the bar and counts the coins up with it.
class ShowcaseDriver : public Component {
public:
    Ref<Image> fill;
    Ref<Text> coins;
    void Update() override {
        // The remainder wraps the clock into one period, so t climbs from 0 to just under 1 and
        // starts over. At 5 seconds t is 0.25: a quarter of the bar, and 1062 coins once the
        // fraction is cut off.
        const float t = std::fmod(Time::time(), kFillPeriod) / kFillPeriod;
        if (Image* f = fill.get()) f->setFillAmount(t);
        if (Text* c = coins.get())
            c->setText("<sprite=0>" + std::to_string(1000 + static_cast<int>(t * 250)));
    }
};

Text& label(const WidgetBuilder& ui, GameObject& parent, const char* name, Vector2 anchor, Vector2 pos,
            float size, TextAlign align, const char* text) {
    return ui.label(ui.node(name, parent, anchor, {240, 60}, pos), text, size, Color::white(), align);
}

}  // namespace

GameObject& UiShowcase::build(Scene& scene) {
    GameObject& root = scene.createObject("UiShowcase");
    root.addComponent<Canvas>().sortOrder = 10;

    const WidgetBuilder ui(scene);
    Text& coins = label(ui, root, "Coins", {1, 1}, {-20, -20}, 40, TextAlign::Right, "<sprite=0>1000");
    label(ui, root, "CurrentLevel", {0, 1}, {20, -95}, 36, TextAlign::Left, "3");
    label(ui, root, "DestLevel", {1, 1}, {-20, -95}, 36, TextAlign::Right, "4");

    GameObject& bar = ui.node("Progress", root, {0.5f, 1}, {340, 26}, {0, -112});
    ui.image(bar, nullptr, Color(0, 0, 0, 0.35f), true);
    Image& fill = ui.image(ui.fill("Fill", bar), nullptr, Color(1.0f, 0.78f, 0.15f, 1), true);
    fill.type = Image::Type::Filled;
    // Holds only until the driver's first update sets its own amount.
    fill.setFillAmount(0.35f);

    auto& driver = root.addComponent<ShowcaseDriver>();
    driver.fill = &fill;
    driver.coins = &coins;
    return root;
}

}  // namespace te
