/*
 * Builds one tree of widgets in Awake and then, on every LateUpdate, switches its panels on or off
 * and refills them from the ad, leaderboard, notification and cross-promotion services. State
 * flows one way, from service to widget; a press goes back as a call on a service, and the panel
 * changes once a later sync reads the new state. The panels are created switched off, so nothing
 * shows until a sync finds something to show. The syncs dereference widgets that Awake stores, so
 * Awake has to run before the first LateUpdate.
 */
#include "engine/platform/local/PlatformOverlay.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputState.h"
#include "engine/math/Rotation.h"
#include "engine/platform/local/AdNetwork.h"
#include "engine/platform/local/CrossPromo.h"
#include "engine/platform/local/GamesService.h"
#include "engine/platform/local/NotificationCenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace te {

namespace {
// Compares with the object's own active flag first, so calling this every frame does not repeat
// setActive on an unchanged panel. A reference that yields null is skipped.
void show(const Ref<GameObject>& go, bool on) {
    if (auto* g = go.get(); g && g->activeSelf() != on) g->setActive(on);
}
}  // namespace

// The new object starts stretched over its parent; callers that want another shape set it on the
// RectTransform afterwards.
GameObject& PlatformOverlay::panel(GameObject& parent, const char* name) {
    GameObject& go = scene().createObject(name, &parent.transform());
    go.addComponent<RectTransform>().stretch();
    return go;
}

// Builds on panel(), so the text covers its parent until the caller places it. White and centred
// are only starting values: the notification turns black and the leaderboard rows align to the
// top.
Text& PlatformOverlay::label(GameObject& parent, const char* name, float size) {
    GameObject& go = panel(parent, name);
    Text& t = go.addComponent<Text>();
    t.fontSize = size;
    t.alignment = TextAlign::Center;
    t.color = Color::white();
    return t;
}

// Fixed labels take their words from `texts` here, once. A later change of `texts` reaches only
// what the syncs read: the ad title, the reward message, and the leaderboard's heading and empty
// line.
void PlatformOverlay::Awake() {
    GameObject& root = scene().createObject("platform overlay", &transform());
    root.addComponent<RectTransform>().stretch();
    root.addComponent<Canvas>().sortOrder = sortOrder;
    AdNetwork& ads = scene().system<AdNetwork>();

    // Banner bar: mid grey, at the bottom or top edge; a press on it is a click.
    GameObject& banner = panel(root, "ad banner");
    banner.addComponent<Image>().color = Color(0.5f, 0.5f, 0.5f, 1);
    // The handler holds a plain reference to the scene's AdNetwork, so that system must live as
    // long as the button can be pressed.
    banner.addComponent<Button>().onClick += [&ads] { ads.click(); };
    label(banner, "ad banner label", 22).setText(texts.advertisement);
    m_banner = &banner;

    // Full-screen placeholder of an interstitial or rewarded video.
    GameObject& ad = panel(root, "ad placeholder");
    ad.addComponent<Image>().color = Color(0.08f, 0.08f, 0.1f, 0.97f);
    ad.addComponent<Button>().onClick += [&ads] { ads.click(); };
    Text& title = label(ad, "ad title", 40);
    title.gameObject().getComponent<RectTransform>()->place({0.5f, 0.6f}, {500, 120});
    m_adTitle = &title;
    Text& countdown = label(ad, "ad countdown", 64);
    countdown.gameObject().getComponent<RectTransform>()->place({0.5f, 0.45f}, {300, 100});
    m_adCountdown = &countdown;
    GameObject& close = panel(ad, "ad close");
    close.getComponent<RectTransform>()->place({1, 1}, {80, 80}, {-50, -50});
    close.addComponent<Image>().color = Color(0.3f, 0.3f, 0.3f, 1);
    close.addComponent<Button>().onClick += [&ads] { ads.close(); };
    label(close, "ad close label", 40).setText("X");
    m_ad = &ad;

    // Leaderboard: the top scores of the board being shown.
    GameObject& board = panel(root, "leaderboard");
    board.addComponent<Image>().color = Color(0.1f, 0.12f, 0.2f, 0.95f);
    Text& rows = label(board, "leaderboard rows", 30);
    // Aligned to the top so that the heading stays in place however many rows follow it.
    rows.alignment = TextAlign::Top;
    rows.gameObject().getComponent<RectTransform>()->place({0.5f, 0.5f}, {460, 700});
    m_boardText = &rows;
    GameObject& boardClose = panel(board, "leaderboard close");
    boardClose.getComponent<RectTransform>()->place({0.5f, 0.08f}, {200, 70});
    boardClose.addComponent<Image>().color = Color(0.3f, 0.3f, 0.3f, 1);
    // Does not hide the panel itself: syncLeaderboard does that once the service reports an empty
    // id.
    boardClose.addComponent<Button>().onClick += [] { GamesService::shared().hideLeaderboard(); };
    label(boardClose, "leaderboard close label", 30).setText(texts.close);
    m_board = &board;

    // Notification banner along the top edge.
    GameObject& note = panel(root, "notification");
    auto* noteRt = note.getComponent<RectTransform>();
    // Both anchors lie on the top edge and span its width, so sizeDelta.x is relative to the
    // parent: on a parent 720 units wide, -20 gives a banner of 700. Vertically the anchors
    // coincide, so 110 is the full height.
    noteRt->anchorMin = {0, 1};
    noteRt->anchorMax = {1, 1};
    noteRt->pivot = {0.5f, 1};
    noteRt->sizeDelta = {-20, 110};
    noteRt->setAnchoredPosition({0, -10});
    // It only shows: a press on it goes through to the game's buttons beneath (the top bar).
    Image& noteImage = note.addComponent<Image>();
    noteImage.color = Color(0.95f, 0.95f, 0.95f, 0.97f);
    noteImage.raycastTarget = false;
    Text& noteText = label(note, "notification text", 26);
    noteText.color = Color::black();
    noteText.gameObject().getComponent<RectTransform>()->sizeDelta = {-28, -8};  // a margin inside the banner
    m_noteText = &noteText;
    m_note = &note;

    // Cross-promotion: the rotated rectangle and the promotional interstitial.
    GameObject& promo = panel(root, "cross promo");
    promo.addComponent<Image>().color = Color(1.0f, 0.75f, 0.2f, 1);
    label(promo, "cross promo label", 24).setText(texts.moreGames);
    m_promo = &promo;
    GameObject& promoAd = panel(root, "cross promo interstitial");
    promoAd.addComponent<Image>().color = Color(0.2f, 0.1f, 0.3f, 0.97f);
    label(promoAd, "cross promo interstitial label", 40).setText(texts.tryOtherGames);
    GameObject& promoClose = panel(promoAd, "cross promo close");
    promoClose.getComponent<RectTransform>()->place({1, 1}, {80, 80}, {-50, -50});
    promoClose.addComponent<Image>().color = Color(0.3f, 0.3f, 0.3f, 1);
    CrossPromo& unit = scene().system<CrossPromo>();
    promoClose.addComponent<Button>().onClick += [&unit] { unit.closeInterstitial(); };
    label(promoClose, "cross promo close label", 40).setText("X");
    m_promoAd = &promoAd;

    // Switched off last, once children and components are attached; from here on only the syncs
    // turn these panels on.
    for (auto* g : {&banner, &ad, &board, &note, &promo, &promoAd}) g->setActive(false);
}

// Each sync writes only its own panels and shares no state with the others, so their order carries
// no meaning.
void PlatformOverlay::LateUpdate() {
    syncCrossPromo();
    syncLeaderboard();
    syncNotification();
    syncAd();
}

void PlatformOverlay::syncAd() {
    AdNetwork& ads = scene().system<AdNetwork>();
    const auto& banner = ads.banner();
    // A banner that exists but is still loading, or is loaded but hidden, keeps the bar off.
    const bool bannerOn = banner && banner->loaded && banner->visible;
    show(m_banner, bannerOn);
    if (bannerOn) {
        auto* rt = m_banner->getComponent<RectTransform>();
        const bool top = banner->position == AdBannerPosition::Top;
        // Anchors and pivot sit on the same edge, so the 80 units of height grow inward from it.
        // Setting them each frame lets a shown banner change edge or colour.
        rt->anchorMin = {0, top ? 1.0f : 0.0f};
        rt->anchorMax = {1, top ? 1.0f : 0.0f};
        rt->pivot = {0.5f, top ? 1.0f : 0.0f};
        rt->sizeDelta = {0, 80};
        rt->setAnchoredPosition({0, 0});
        m_banner->getComponent<Image>()->color = banner->background;
    }
    const auto& s = ads.showing();
    show(m_ad, s.has_value());
    // With no ad showing, the hidden panel keeps its old texts; they are rewritten before it is
    // drawn again.
    if (!s) return;
    m_adTitle->setText(s->format == AdFormat::Rewarded ? texts.rewardedVideo : texts.advertisement);
    if (s->remaining > 0) {
        // Rounded up, so 2.1 seconds left reads 3, and 1 stays until the time has run out; a 0 is
        // never shown.
        m_adCountdown->setText(fmt::format("{}", static_cast<int>(std::ceil(s->remaining))));
    } else {
        m_adCountdown->setText(s->rewarded ? texts.rewardReceived : "");
    }
}

void PlatformOverlay::syncLeaderboard() {
    GamesService& gs = GamesService::shared();
    const std::string& id = gs.shownLeaderboard();
    show(m_board, !id.empty());
    if (id.empty()) {
        // Forgetting the id makes the next opening of the same board read its scores again.
        m_boardShownFor.clear();
        return;
    }
    if (id == m_boardShownFor) return;  // the scores are read once per opening
    m_boardShownFor = id;
    std::string text = texts.leaderboard + "\n\n";
    int rank = 0;
    // The rank just counts rows in the order topScores returns them, so equal scores still get
    // successive numbers.
    for (auto& s : gs.topScores(id, leaderboardRows))
        text += fmt::format("{}. {}  {}\n", ++rank, s.player, s.score);
    // A rank still at 0 means the loop saw no row.
    if (rank == 0) text += texts.noScores;
    m_boardText->setText(text);
}

void PlatformOverlay::syncNotification() {
    auto* center = scene().findSystem<NotificationCenter>();
    // A scene without a NotificationCenter is treated like one with no banner: the panel stays
    // off.
    const bool on = center && center->banner().has_value();
    show(m_note, on);
    if (on) m_noteText->setText(center->banner()->title + "\n" + center->banner()->message);
}

void PlatformOverlay::syncCrossPromo() {
    auto* unit = scene().findSystem<CrossPromo>();
    const bool rectOn = unit && unit->rect().has_value();
    show(m_promo, rectOn);
    if (rectOn) {
        const CrossPromo::Rect r = *unit->rect();
        // Percent of the screen: x from the left, y from the top, to the rectangle's top-left corner.
        auto* rt = m_promo->getComponent<RectTransform>();
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        const float side = std::min(w, h);
        // Anchors count y upward, hence the subtraction: 25 and 10 percent give the anchor (0.25,
        // 0.9). With both anchors on one point, sizeDelta is the whole size.
        rt->anchorMin = rt->anchorMax = {r.xPercent / 100.0f, 1.0f - r.yPercent / 100.0f};
        rt->pivot = {0, 1};
        // Width and height are percent of the shorter side, so the rectangle stays square.
        auto* canvas = m_promo->getComponentInParent<Canvas>();
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        // Divided by the canvas scale because sizeDelta is in canvas units, not pixels: on a 1080
        // by 1920 screen, 20 percent is 216 pixels, which at scale 2 is 108 units.
        rt->sizeDelta = {side * r.widthPercent / 100.0f / scale, side * r.heightPercent / 100.0f / scale};
        rt->setAnchoredPosition({0, 0});
        // The rotation turns about the pivot, so the top-left corner stays where the percentages
        // put it.
        m_promo->transform().setLocalRotation(Rotation::Euler(0, 0, r.rotationDegrees));
    }
    show(m_promoAd, unit && unit->interstitialShowing());
}

}  // namespace te
