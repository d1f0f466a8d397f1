/*
 * Builds a small demo interface in a scene: a coin counter, two level numbers and a progress bar
 * under one canvas. build creates the objects and hands the bar's fill and the counter to a
 * ShowcaseDriver on the root. From then on the driver's Update sets both from the scene clock,
 * with no input needed.
 */
#include "engine/ui/UiShowcase.h"

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace te {

namespace {

constexpr float kFillPeriod = 4.0f;  // seconds per 0..1 run of the bar

// Runs the bar and counts the coins up with it.
class ShowcaseDriver : public Component {
public:
    Ref<Image> fill;
    Ref<Text> coins;
    void Update() override {
        // t runs from 0 up to but not including 1, then starts over. One second in, it is 0.25:
        // the bar is a quarter full and the counter shows 1000 + 62 = 1062.
        const float t = std::fmod(Time::time(), kFillPeriod) / kFillPeriod;
        if (Image* f = fill.get()) f->setFillAmount(t);
        if (Text* c = coins.get())
            c->setText("<sprite=0>" + std::to_string(1000 + static_cast<int>(t * 250)));
    }
};

Text& label(Scene& scene, GameObject& parent, const char* name, Vector2 anchor, Vector2 pos, float size,
            TextAlign align, const char* text) {
    GameObject& go = scene.createObject(name, &parent.transform());
    go.addComponent<RectTransform>().place(anchor, {240, 60}, pos);
    auto& t = go.addComponent<Text>();
    t.fontSize = size;
    t.alignment = align;
    t.setText(text);
    return t;
}

}  // namespace

GameObject& UiShowcase::build(Scene& scene) {
    GameObject& root = scene.createObject("UiShowcase");
    root.addComponent<Canvas>().sortOrder = 10;

    Text& coins = label(scene, root, "Coins", {1, 1}, {-20, -20}, 40, TextAlign::Right, "<sprite=0>1000");
    label(scene, root, "CurrentLevel", {0, 1}, {20, -95}, 36, TextAlign::Left, "3");
    label(scene, root, "DestLevel", {1, 1}, {-20, -95}, 36, TextAlign::Right, "4");

    GameObject& bar = scene.createObject("Progress", &root.transform());
    bar.addComponent<RectTransform>().place({0.5f, 1}, {340, 26}, {0, -112});
    bar.addComponent<Image>().color = Color(0, 0, 0, 0.35f);
    GameObject& fillGo = scene.createObject("Fill", &bar.transform());
    fillGo.addComponent<RectTransform>().stretch();
    auto& fill = fillGo.addComponent<Image>();
    fill.color = Color(1.0f, 0.78f, 0.15f, 1);
    fill.type = Image::Type::Filled;
    // Holds only until the driver's first Update, as does the counter's "1000".
    fill.setFillAmount(0.35f);

    auto& driver = root.addComponent<ShowcaseDriver>();
    driver.fill = &fill;
    driver.coins = &coins;
    return root;
}

}  // namespace te
