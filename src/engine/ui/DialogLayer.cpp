/*
 * Keeps the dialog state in m_alerts and m_busyShown, and treats the widgets as a disposable
 * picture of it. The show calls run build() first, which makes the widget tree if part of it is
 * gone; presentFront() then fills the panel from the front of the queue, and refresh() switches
 * the blocker, busy box and panel on or off. Both ways of closing an alert go through
 * closeFront(), which brings up the next one before the caller's callback runs.
 */
#include "engine/ui/DialogLayer.h"

#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetBuilder.h"

namespace te {

namespace {

constexpr float kAlertWidth = 440, kPad = 24, kGap = 12, kButtonHeight = 64;
constexpr float kTitleSize = 30, kMessageSize = 24, kButtonTextSize = 26;

// A ring whose opacity grows around it: turned, it reads as a spinner.
std::shared_ptr<Sprite> spinnerSprite() {
    // Drawn once, on the first call, then shared by every later build.
    static const std::shared_ptr<Sprite> s = [] {
        constexpr int kSize = 64;
        std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
        const float c = (kSize - 1) * 0.5f, r = kSize * 0.5f - 1;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
                // Opacity across the band, with soft edges about a pixel wide. Here r is 31 and
                // the inner radius 19.22: at d = 25 the result is clamped to 1, at d = 31 it is
                // 0.5.
                const float ring = std::clamp(std::min(d - r * 0.62f, r - d) + 0.5f, 0.0f, 1.0f);
                // Maps the angle from -pi..pi to 0..1, so opacity climbs once around the ring and
                // drops at the seam.
                const float turn = (std::atan2(dy, dx) + 3.14159265f) / 6.2831853f;
                uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(ring * turn * 255.0f);
            }
        return Sprite::fromPixels(kSize, kSize, std::move(px));
    }();
    return s;
}

}  // namespace

DialogLayer::DialogLayer(Scene& scene) : m_scene(scene) {}

// Does nothing while every widget is alive. If even one is gone, the whole tree is replaced, so
// callers may use the widget refs without checks afterwards.
void DialogLayer::build() {
    if (m_root && m_blocker && m_busy && m_spinner && m_busyText && m_alertPanel && m_alertTitle &&
        m_alertMessage && m_buttonRow)
        return;
    // Someone destroyed our objects (a scene reset that cleared every root): make them again.
    if (GameObject* old = m_root.get()) m_scene.destroy(*old);
    // presentFront() appends to this list, so entries of the old tree must go first.
    m_buttonObjects.clear();
    GameObject& root = m_scene.createObject("NativeDialogs");
    root.addComponent<Canvas>().sortOrder = std::numeric_limits<int>::max();
    m_root = &root;
    const WidgetBuilder ui(m_scene);

    GameObject& blocker = ui.fill("Blocker", root);
    ui.image(blocker, nullptr, Color(0, 0, 0, 0.45f), true);
    m_blocker = &blocker;

    GameObject& busy = ui.node("BusyIndicator", root, {0.5f, 0.5f}, {140, 140});
    ui.image(busy, nullptr, Color(0.12f, 0.12f, 0.12f, 0.9f), true);
    GameObject& spinner = ui.node("Spinner", busy, {0.5f, 0.5f}, {72, 72});
    ui.image(spinner, spinnerSprite(), Color::white(), true);
    m_spinner = &spinner;
    m_busyText = &ui.label(ui.node("Text", busy, {0.5f, 0.0f}, {200, 70}, {0, 12}), "", 20, Color::white());
    m_busy = &busy;

    GameObject& panel = ui.node("Alert", root, {0.5f, 0.5f}, {kAlertWidth, 200});
    ui.image(panel, nullptr, Color(0.98f, 0.98f, 0.98f, 1), true);
    // Labels stretch across the panel and hang from its top edge, so presentFront() only has to
    // set a height and a downward offset.
    auto addLabel = [&](const char* name, float size, Color color) -> Text& {
        GameObject& go = ui.child(name, panel);
        auto& rt = *go.getComponent<RectTransform>();
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        return ui.label(go, "", size, color, TextAlign::Top);
    };
    m_alertTitle = &addLabel("Title", kTitleSize, Color(0.1f, 0.1f, 0.1f, 1));
    m_alertMessage = &addLabel("Message", kMessageSize, Color(0.3f, 0.3f, 0.3f, 1));
    GameObject& row = ui.child("Buttons", panel);
    auto& rrt = *row.getComponent<RectTransform>();
    rrt.anchorMin = {0, 0};
    rrt.anchorMax = {1, 0};
    rrt.pivot = {0.5f, 0};
    rrt.sizeDelta = {-2 * kGap, kButtonHeight};
    rrt.setAnchoredPosition({0, kGap});
    m_buttonRow = &row;
    m_alertPanel = &panel;
    // The queue outlives the widgets, so after a rebuild the open alert is drawn again.
    if (!m_alerts.empty()) presentFront();
    refresh();
}

// The blocker is shared: hiding the busy box leaves it up while an alert is open. Before the first
// build there is nothing to switch.
void DialogLayer::refresh() {
    if (!m_blocker || !m_busy || !m_alertPanel) return;
    const bool alert = !m_alerts.empty();
    m_blocker->setActive(m_busyShown || alert);
    m_busy->setActive(m_busyShown);
    m_alertPanel->setActive(alert);
}

// A repeated call replaces the text. Calls are not counted, so a single hideBusy() ends them all.
void DialogLayer::showBusy(const std::string& title, const std::string& message) {
    build();
    std::string text = title;
    if (!title.empty() && !message.empty()) text += "\n";
    text += message;
    m_busyText->setText(text);
    auto* rt = m_busy->getComponent<RectTransform>();
    rt->sizeDelta = text.empty() ? Vector2(140, 140) : Vector2(220, 220);
    m_spinner->getComponent<RectTransform>()->setAnchoredPosition({0, text.empty() ? 0.0f : 30.0f});
    m_busyShown = true;
    refresh();
}

void DialogLayer::hideBusy() {
    m_busyShown = false;
    refresh();
}

// build() must come before the push. With the alert already queued, a rebuild would present it and
// the size test below would present it again, doubling its buttons.
void DialogLayer::showAlert(Alert alert) {
    build();
    if (alert.buttons.empty()) alert.buttons.push_back({"OK", {}});
    m_alerts.push_back(std::move(alert));
    if (m_alerts.size() == 1) presentFront();
    refresh();
}

// Needs a non-empty queue and empty button lists, since it only appends buttons.
void DialogLayer::presentFront() {
    const Alert& a = m_alerts.front();
    const Font& font = Font::defaultFont();
    // 440 - 48 = 392, the same width the labels get below, so the measured line breaks match the
    // drawn ones.
    const float inner = kAlertWidth - 2 * kPad;
    const float titleH = a.title.empty() ? 0 : TextLayout::build(font, a.title, kTitleSize, inner).height();
    const float msgH =
        a.message.empty() ? 0 : TextLayout::build(font, a.message, kMessageSize, inner).height();
    float y = -kPad;
    for (auto [label, text, h] : {std::tuple{m_alertTitle.get(), &a.title, titleH},
                                  std::tuple{m_alertMessage.get(), &a.message, msgH}}) {
        label->setText(*text);
        auto* rt = label->getComponent<RectTransform>();
        rt->sizeDelta = {-2 * kPad, h};
        rt->setAnchoredPosition({0, y});
        // An empty text takes neither height nor gap. With heights 40 and 60, y goes -24, -76,
        // -148, and the panel becomes 148 + 12 + 64 + 12 = 236 high.
        if (h > 0) y -= h + kGap;
    }
    const float height = -y + kGap + kButtonHeight + kGap;
    m_alertPanel->getComponent<RectTransform>()->sizeDelta = {kAlertWidth, height};

    const size_t n = a.buttons.size();
    const WidgetBuilder ui(m_scene);
    for (size_t i = 0; i < n; ++i) {
        GameObject& go = ui.child("Button", *m_buttonRow);
        auto& rt = *go.getComponent<RectTransform>();
        // Each button gets an equal share of the row: with two, 0 to 0.5 and 0.5 to 1. n is at
        // least 1 because showAlert() adds a button when there are none.
        rt.anchorMin = {static_cast<float>(i) / n, 0};
        rt.anchorMax = {static_cast<float>(i + 1) / n, 1};
        rt.sizeDelta = {-kGap, 0};
        ui.image(go, nullptr, Color(0.92f, 0.92f, 0.92f, 1), true);
        // The index is looked up in the front alert at press time, so the connection must not
        // outlive this alert.
        m_buttonPresses.push_back(go.addComponent<Button>().onClick.connect([this, i] { pressButton(i); }));
        Text& t =
            ui.label(ui.fill("Label", go), a.buttons[i].label, kButtonTextSize, Color(0.1f, 0.45f, 0.85f, 1));
        t.wordWrap = false;
        m_buttonObjects.emplace_back(&go);
    }
}

// Callers check that the queue is not empty. Both lists are cleared before presentFront() fills
// them for the next alert.
void DialogLayer::closeFront() {
    for (auto& r : m_buttonObjects)
        if (GameObject* go = r.get()) {
            go->setActive(false);
            m_scene.destroy(*go);
        }
    m_buttonObjects.clear();
    m_buttonPresses.clear();
    m_alerts.pop_front();
    if (!m_alerts.empty()) presentFront();
    refresh();
}

// The callback is moved out first because closeFront() destroys the alert that holds it. An alert
// shown from the callback queues behind those already waiting. onDismiss does not run here.
bool DialogLayer::pressButton(size_t index) {
    if (m_alerts.empty() || index >= m_alerts.front().buttons.size()) return false;
    // Close first: the callback may well show the next alert.
    std::function<void()> fn = std::move(m_alerts.front().buttons[index].onPress);
    closeFront();
    if (fn) fn();
    return true;
}

bool DialogLayer::dismiss() {
    if (m_alerts.empty()) return false;
    std::function<void()> fn = std::move(m_alerts.front().onDismiss);
    closeFront();
    if (fn) fn();
    return true;
}

bool DialogLayer::dismissByBackKey() {
    if (m_alerts.empty()) return false;
    // Set before dismiss(), so onDismiss already sees this frame in backKeyFrame().
    m_backKeyFrame = Time::frameCount();
    return dismiss();
}

std::vector<Button*> DialogLayer::alertButtons() const {
    std::vector<Button*> out;
    for (auto& r : m_buttonObjects)
        if (GameObject* go = r.get()) out.push_back(go->getComponent<Button>());
    return out;
}

void DialogLayer::update(float unscaledDt) {
    // Restores the dialogs when the scene's objects were cleared while one was showing.
    if ((m_busyShown || !m_alerts.empty()) && (!m_root || !m_blocker)) build();
    if (!m_busyShown || !m_spinner) return;
    // One turn per second of unscaled time, so a changed time scale does not affect it; 0.25 s
    // adds -90 degrees. fmod keeps the angle between -360 and 0.
    m_spinAngle = std::fmod(m_spinAngle - 360.0f * unscaledDt, 360.0f);
    m_spinner->transform().setLocalEulerAngles({0, 0, m_spinAngle});
}

}  // namespace te
