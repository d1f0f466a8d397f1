// The screen layer. Index:
//   buildMenu, buildGameplay, buildTopRight, buildBanner, buildBreakWindow, buildNextLevel, buildSettings,
//   bindCrossPromo, buildTutorial
//   buildSound, buildUiScene, bindPlayerController
//
// Draw order is hierarchy order (later siblings on top), so every part is added bottom to top.
// Nothing that lies over the board takes presses unless it is a button: a press anywhere else
// must reach the touch detector, which starts and steers the game.
#include "app/scene/UiScene.h"

#include <memory>
#include <string>

#include "app/scene/ScreenKit.h"
#include "app/scene/Toast.h"
#include "app/scene/UiArt.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationButton.h"
#include "engine/ui/NavigationView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchDetector.h"
#include "level/PlayerController.h"
#include "level/Tutorial_Manager.h"
#include "level/hold_Gesture_Sequence.h"
#include "services/Custom_ID.h"
#include "services/Custom_LeaderBoard.h"
#include "services/Custom_Vexo_CrossPromo.h"
#include "services/velo_crosspromo.h"
#include "ui/AudioManager.h"
#include "ui/CustomHaptic.h"
#include "ui/LocalizeString.h"
#include "ui/MenuLevelLabel.h"
#include "ui/SettingsSwitch.h"
#include "ui/StrikeThrough.h"
#include "ui/UI_Links.h"
#include "ui/UI_Manager.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Button.h"
#include "ui/Velo_Events.h"
#include "ui/openURL_Global.h"

namespace tessera {

namespace {

using te::Vector2;

// Anchors are fractions of the parent with y pointing up, so offsets from the top edge are
// negative.
constexpr Vector2 kTopLeft{0, 1}, kTopRight{1, 1}, kTop{0.5f, 1}, kCenter{0.5f, 0.5f};

struct Ctx {
    te::Scene& scene;
    const UiSceneData& data;
    UiScene& out;
    ScreenKit kit{scene, data};
    /// The settings window, built after the menu that opens it (it draws above).
    std::shared_ptr<te::Ref<Velo_Events>> settings = std::make_shared<te::Ref<Velo_Events>>();
};

// The pointing finger over its ring, animated by a gesture hint.
hold_Gesture_Sequence& gestureHint(Ctx& c, te::GameObject& parent, Vector2 anchor, Vector2 pos,
                                   GESTURETYPE type) {
    te::GameObject& hint = c.kit.node("gestureHint", parent, anchor, {120, 160}, pos);
    hint.setActive(false);
    te::GameObject& ring = c.kit.node("ring", hint, kCenter, {110, 110}, {0, 40});
    ring.transform().setLocalScale(te::Vector3(0));
    te::Image& ringImg = c.kit.image(ring, UiArt::ring(110, 9), c.data.colors.light, false);
    ringImg.setAlpha(0);
    te::GameObject& hand = c.kit.node("hand", hint, {0.5f, 0.5f}, {72, 100}, {6, -60});
    auto& handRt = *hand.getComponent<te::RectTransform>();
    handRt.pivot = {0.5f, 0};  // turns about the wrist
    te::GameObject& handShadow = c.kit.node("shadow", hand, kCenter, {72, 100}, {3, -4});
    c.kit.image(handShadow, UiArt::finger(72, 100), c.data.colors.shadow, false);
    te::GameObject& face = c.kit.fill("face", hand);
    c.kit.image(face, UiArt::finger(72, 100), c.data.colors.light, false);
    auto& g = hint.addComponent<hold_Gesture_Sequence>();
    g.type = type;
    g.handObject = &hand;
    g.ringObject = &ring;
    g.ringImage = &ringImg;
    hint.setActive(true);
    return g;
}

// A null result from get drops the call, so a press does nothing while there is no instance. Both
// arguments are plain pointers, which lets the handlers at most call sites get by without
// captures.
template <class T>
void callOn(T* (*get)(), void (T::*fn)()) {
    if (T* t = get()) (t->*fn)();
}

// Calls through the published instance at click time, so the button works whatever was built first.
PlayerController* player() {
    return PlayerController::instance;
}
UI_Links* links() {
    return UI_Links::instance;
}

// ---- the parts, bottom to top ----

void buildMenu(Ctx& c, te::GameObject& canvas) {
    const auto& d = c.data;
    te::GameObject& view = c.kit.fill("MenuView", canvas);
    auto& nav = view.addComponent<te::NavigationView>();
    nav.showDuration = nav.hideDuration = d.timings.viewFade;
    c.out.menuView = &nav;

    const Vector2 titleAnchor{0.5f, d.layout.titleY};
    // Under the top bar's two rows and over the board.
    c.kit.shadowedLabel("title", view, titleAnchor, {520, 100}, {0, 0}, d.texts.title, 84, d.colors.accent);
    te::Text& level = c.kit.shadowedLabel("menuLevel", view, titleAnchor, {400, 48}, {0, -82},
                                          d.texts.levelPrefix + "1", 38, d.colors.light);
    auto& follow = view.addComponent<MenuLevelLabel>();
    follow.label = &level;
    follow.prefix = d.texts.levelPrefix;
    c.out.menuLevel = &level;

    // The hint breathes, under the corner buttons and above the banner's place at every screen
    // height; never so faint that it stops reading.
    te::Text& hint = c.kit.shadowedLabel("hint", view, {0.5f, 0}, {480, 50}, {0, d.layout.hintBottom},
                                         d.texts.hint, 40, d.colors.light);
    te::Tween::to(
        &hint, [&hint] { return hint.color.a; }, [&hint](float a) { hint.color.a = a; }, 0.7f, 0.8f)
        .setLoops(-1, te::LoopType::Yoyo)
        .setEase(te::Ease::InOutSine)
        .setIgnoreTimeScale(true);

    // Top-left group: the settings and the leaderboard buttons.
    te::GameObject& top = c.kit.fill("TopButtons", view);
    c.out.velo_TopButtons = &c.kit.group(top);
    te::Button& gearBtn =
        c.kit.roundButton("settingsButton", top, kTopLeft, 84, {d.layout.hudSide, -d.layout.hudTop},
                          d.colors.panel, [w = c.settings] {
                              if (Velo_Events* e = w->get()) e->gameObject().setActive(true);
                          });
    c.kit.icon(gearBtn.gameObject(), UiArt::gear(54), {54, 54}, d.colors.ink);
    c.out.settingsButton = &gearBtn;
    // Beside it, the leaderboard: the first press signs the player in, later ones show the board.
    te::Button& board =
        c.kit.roundButton("leaderboardButton", top, kTopLeft, 84, {d.layout.hudSide + 96, -d.layout.hudTop},
                          d.colors.panel, [] { Custom_LeaderBoard::ShowLeaderBoard(); });
    c.kit.icon(board.gameObject(), UiArt::podium(48, 42), {48, 42}, d.colors.ink);
    c.out.leaderboardButton = &board;
}

void buildGameplay(Ctx& c, te::GameObject& canvas) {
    const auto& d = c.data;
    te::GameObject& view = c.kit.fill("GameplayView", canvas);
    auto& nav = view.addComponent<te::NavigationView>();
    nav.showDuration = nav.hideDuration = d.timings.viewFade;
    c.out.gameplayView = &nav;

    // The progress bar between the current level's badge and the next one's.
    const float w = d.layout.progressWidth;
    te::GameObject& bar = c.kit.node("progressBar", view, kTop, {w + 80, 80}, {0, -d.layout.hudTop});
    te::GameObject& groove = c.kit.node("track", bar, kCenter, {w, 34});
    c.kit.image(groove, UiArt::roundRect(static_cast<int>(w), 34, 17), d.colors.track, false);
    te::GameObject& fillGo = c.kit.node("progress_level", groove, kCenter, {w - 10, 24});
    te::Image& fill =
        c.kit.image(fillGo, UiArt::roundRect(static_cast<int>(w - 10), 24, 12), d.colors.fill, false);
    fill.type = te::Image::Type::Filled;
    fill.setFillAmount(0);
    c.out.progress_level = &fill;
    auto badge = [&](const char* name, float x, const te::Color& face, const te::Color& ink) -> te::Text& {
        te::GameObject& sh = c.kit.node("shadow", bar, {0.5f, 0.5f}, {74, 74}, {x, -5});
        c.kit.image(sh, UiArt::disc(74), d.colors.shadow, false);
        te::GameObject& b = c.kit.node(name, bar, {0.5f, 0.5f}, {74, 74}, {x, 0});
        c.kit.image(b, UiArt::disc(74), face, false);
        return c.kit.label(b, "1", 32, ink);
    };
    c.out.lbl_currentLevel = &badge("lbl_currentLevel", -w / 2, d.colors.accent, d.colors.light);
    c.out.lbl_destLevel = &badge("lbl_destLevel", w / 2, d.colors.panel, d.colors.ink);
    c.out.progressBar = &bar;

    // Reload at the left, skip at the right, under the bar.
    te::GameObject& group = c.kit.fill("TopButtonsGameplay", view);
    c.out.velo_TopButtonsGameplay = &c.kit.group(group);
    const float row = -d.layout.hudTop - 92;
    te::GameObject& reloadParent =
        c.kit.node("reloadParent", group, kTopLeft, {84, 84}, {d.layout.hudSide, row});
    te::Button& reload = c.kit.roundButton("reloadBtn", reloadParent, kCenter, 84, {0, 0}, d.colors.panel,
                                           [] { callOn(&player, &PlayerController::ReloadGame); });
    c.kit.icon(reload.gameObject(), UiArt::reload(52), {52, 52}, d.colors.ink);
    c.out.reloadParent = &reloadParent;
    c.out.reloadBtn = &c.kit.holderOf(reload);

    // Wide enough for the longest translation ("ÜBERSPRINGEN") whole at a readable size.
    te::Button& skip = c.kit.pill("skipBtn", group, kTopRight, {260, 76}, {-d.layout.hudSide, row},
                                  d.colors.accent, [] { callOn(&player, &PlayerController::SkipLevel); });
    te::GameObject& skipText = c.kit.node("label", skip.gameObject(), kCenter, {200, 60}, {-16, 0});
    c.kit.label(skipText, d.texts.skip, 30, d.colors.light);
    te::GameObject& skipIcon = c.kit.node("icon", skip.gameObject(), kCenter, {24, 28}, {104, 0});
    c.kit.image(skipIcon, UiArt::arrowRight(24, 28), d.colors.light, false);
    c.out.skipBtn = &c.kit.holderOf(skip);
}

void buildTopRight(Ctx& c, te::GameObject& canvas) {
    const auto& d = c.data;
    te::GameObject& group = c.kit.fill("TopRightButtons", canvas);
    c.out.velo_TopRightButtons = &c.kit.group(group);
    te::Button& rate =
        c.kit.pill("rateButton", group, kTopRight, {150, 64}, {-d.layout.hudSide, -d.layout.hudTop},
                   d.colors.panel, [] { callOn(&links, &UI_Links::NonGamePlay_MainMenu_info_Rate_Click); });
    te::GameObject& label = c.kit.fill("label", rate.gameObject());
    c.kit.label(label, d.texts.rate, 28, d.colors.ink);
    c.out.rateButton = &c.kit.holderOf(rate);
}

// The cross-promotion rectangle stands over the menu: it comes a moment after the menu opens (from
// its second opening on) and goes when the menu leaves or the settings window covers it.
void bindCrossPromo(Ctx& c) {
    // Looked up anew at each event and tested for null, so the handlers can be bound before the
    // service exists.
    auto promo = [] { return Custom_Vexo_CrossPromo::instance; };
    te::GameObject& menu = c.out.menuView->gameObject();
    auto& onMenu = menu.addComponent<velo_crosspromo>();
    onMenu.TARGETACTION = velo_crosspromo::_TARGETACTION::SHOW;
    // The delay is copied into the handler because c is gone by the time the event fires.
    onMenu.c_OnEnable += [promo, delay = c.data.timings.crossPromoDelay] {
        if (auto* p = promo()) p->ShowCrossPromoDealy(delay);
    };
    onMenu.c_OnDisable += [promo] {
        if (auto* p = promo()) p->HideCrossPromo_Visual();
    };
    // The menu is open at launch without a show of its own: that opening is the first one.
    onMenu.CustomEnable();
    c.out.menuCrossPromo = &onMenu;

    // Filled in by buildSettings, so this function has to run after it. Without a settings window
    // only the menu part is bound.
    Velo_Events* settings = c.settings->get();
    if (!settings) return;
    auto& overSettings = settings->gameObject().addComponent<velo_crosspromo>();
    overSettings.TARGETACTION = velo_crosspromo::_TARGETACTION::HIDE;
    overSettings.c_OnEnable += [promo] {
        if (auto* p = promo()) p->ShowCrossPromo_Visual();
    };
    overSettings.c_OnDisable += [promo] {
        if (auto* p = promo()) p->HideCrossPromo_Visual();
    };
    c.out.settingsCrossPromo = &overSettings;
}

void buildBanner(Ctx& c, te::GameObject& canvas) {
    const auto& d = c.data;
    te::Text& t = c.kit.shadowedLabel("clearedText", canvas, {0.5f, d.layout.bannerY}, {520, 200}, {0, 0}, "",
                                      66, d.colors.light);
    t.lineSpacing = 1.1f;
    t.gameObject().setActive(false);
    c.out.clearedText = &t;
}

void buildBreakWindow(Ctx& c, te::GameObject& canvas) {
    const auto& d = c.data;
    te::GameObject* root = nullptr;
    Velo_Events& ev = c.kit.window("BreakWindow", canvas, false, root);
    c.kit.animate(ev, nullptr);
    te::GameObject& tap = c.kit.node("breakTapAnimation", *root, {0.5f, 0.3f}, {480, 300});
    c.kit.shadowedLabel("label", tap, {0.5f, 0.5f}, {480, 70}, {0, -90}, d.texts.tapToBreak, 46,
                        d.colors.light);
    gestureHint(c, tap, {0.5f, 0.5f}, {0, 50}, GESTURETYPE::TAP);
    c.out.velo_BreakWindow = &ev;
    c.out.breakTapAnimation = &tap;
}

void buildNextLevel(Ctx& c, te::GameObject& canvas) {
    const auto& d = c.data;
    te::GameObject* root = nullptr;
    Velo_Events& ev = c.kit.window("NextLevelWindow", canvas, false, root);
    te::GameObject& holder = c.kit.card(*root, {0.5f, 0.28f}, {440, 290}, {0, 0});
    c.kit.animate(ev, &holder);
    te::GameObject& lvl = c.kit.node("lbl_Level", holder, kTop, {400, 70}, {0, -34});
    c.out.lbl_Level = &c.kit.label(lvl, d.texts.levelPrefix + "1", 52, d.colors.ink);
    te::GameObject& done = c.kit.node("completed", holder, kTop, {400, 44}, {0, -100});
    c.kit.label(done, d.texts.completed, 30, d.colors.good);

    te::Button& next =
        c.kit.pill("nextButton", holder, {0.5f, 0}, {300, 96}, {0, 40}, d.colors.good, nullptr);
    te::GameObject& label = c.kit.fill("label", next.gameObject());
    c.kit.label(label, d.texts.next, 46, d.colors.light);
    // The guard locks the button on the real clock; the reset itself is guarded by isReseting.
    auto& guard = next.gameObject().addComponent<Velo_Button>();
    guard.waitTime = d.timings.nextLock;
    guard.clickEvents.push_back({});
    guard.clickEvents.back().OnClick += [] { callOn(&player, &PlayerController::NextLevel_Click); };
    c.out.nextButton = &next;
    c.out.nextGuard = &guard;
    c.out.velo_NextLevel = &ev;
    // A completed level is the end of the tutorial: it is not shown at start-up any more.
    ev.c_OnEnable += [] {
        if (Tutorial_Manager* t = Tutorial_Manager::instance; t && !t->isTutorialDone) t->finish_Tutorial();
    };
}

// One row of the settings card: a caption and a switch over a toggle.
te::Toggle& settingsRow(Ctx& c, te::GameObject& holder, float y, const std::string& caption, bool onMeansOff,
                        te::GameObject** offLine = nullptr) {
    const auto& d = c.data;
    te::GameObject& cap = c.kit.node("caption", holder, kTop, {220, 60}, {-80, y});
    c.kit.label(cap, caption, 34, d.colors.ink, te::TextAlign::Left);
    if (offLine) {
        // Struck through while the feature is off, as long as the caption in its language.
        te::GameObject& strike = c.kit.node("OffLine", cap, {0, 0.5f}, {0, 4}, {0, 0});
        auto* rt = strike.getComponent<te::RectTransform>();
        rt->pivot = {0, 0.5f};
        c.kit.image(strike, nullptr, d.colors.accent, false);
        auto& follow = strike.addComponent<StrikeThrough>();
        follow.label = cap.getComponent<te::Text>();
        follow.line = rt;
        *offLine = &strike;
    }
    te::GameObject& track = c.kit.node("switch", holder, kTop, {116, 56}, {120, y});
    te::Image& trackImg = c.kit.image(track, UiArt::roundRect(116, 56, 28), d.colors.muted, true);
    auto& toggle = track.addComponent<te::Toggle>();
    c.kit.feedback(track);
    te::GameObject& knob = c.kit.node("knob", track, kCenter, {46, 46});
    c.kit.image(knob, UiArt::disc(46), d.colors.panel, false);
    te::GameObject& lbl = c.kit.node("state", track, kCenter, {60, 40});
    te::Text& state = c.kit.label(lbl, d.texts.off, 20, d.colors.light);
    auto& look = track.addComponent<SettingsSwitch>();
    look.toggle = &toggle;
    look.track = &trackImg;
    look.knob = knob.getComponent<te::RectTransform>();
    look.label = &state;
    look.toggleOnMeansOff = onMeansOff;
    look.onColor = d.colors.good;
    look.offColor = d.colors.muted;
    look.onText = d.texts.on;
    look.offText = d.texts.off;
    look.knobTravel = 30;
    return toggle;
}

void buildSettings(Ctx& c, te::GameObject& canvas) {
    const auto& d = c.data;
    te::GameObject* root = nullptr;
    // The dim backdrop: the board takes no touches while settings are open.
    Velo_Events& ev = c.kit.window("SettingsWindow", canvas, true, root);
    te::GameObject& holder = c.kit.card(*root, kCenter, {460, 700}, {0, 0});
    c.kit.animate(ev, &holder);
    c.out.velo_Settings = &ev;
    *c.settings = &ev;

    // Clear of the close button at the card's corner: a long title shrinks rather than run under it.
    te::GameObject& title = c.kit.node("title", holder, kTop, {288, 70}, {0, -50});
    c.kit.label(title, d.texts.settings, 46, d.colors.ink);
    te::Button& close = c.kit.roundButton("closeButton", holder, kTopRight, 60, {-22, -22}, d.colors.muted,
                                          [w = te::Ref<Velo_Events>(&ev)] {
                                              if (Velo_Events* e = w.get()) e->CustomDisable();
                                          });
    te::GameObject& x = c.kit.fill("label", close.gameObject());
    c.kit.label(x, "X", 30, d.colors.light);
    c.out.closeSettingsButton = &close;

    // The music and haptic toggles are on while their feature is off; the sound toggle the other way.
    c.out.musicToggle = &settingsRow(c, holder, -140, d.texts.music, true);
    c.out.soundToggle = &settingsRow(c, holder, -220, d.texts.sound, false);
    te::GameObject* offLine = nullptr;
    c.out.hapticToggle = &settingsRow(c, holder, -300, d.texts.haptic, true, &offLine);
    c.out.hapticOffLine = offLine;

    auto link = [&](const char* name, Vector2 pos, Vector2 size, const std::string& caption,
                    const te::Color& col, const te::Color& ink, void (UI_Links::*fn)()) {
        te::Button& b = c.kit.pill(name, holder, kTop, size, pos, col, [fn] { callOn(&links, fn); });
        te::GameObject& l = c.kit.fill("label", b.gameObject());
        c.kit.label(l, caption, size.y > 60 ? 28 : 26, ink);
    };
    link("supportButton", {-105, -400}, {190, 66}, d.texts.support, d.colors.accent, d.colors.light,
         &UI_Links::SendFeedBackMail);
    link("websiteButton", {105, -400}, {190, 66}, d.texts.website, d.colors.accent, d.colors.light,
         &UI_Links::NonGamePlay_Setting_website_Click);
    // The social buttons try the network's app first, then its web page.
    auto social = [&](const char* name, float x, const char* caption, const std::string& appLink,
                      const std::string& webLink) {
        te::Button& b = c.kit.pill(name, holder, kTop, {76, 76}, {x, -500}, d.colors.ink, nullptr);
        te::GameObject& l = c.kit.fill("label", b.gameObject());
        c.kit.label(l, caption, 26, d.colors.light);
        auto& open = b.gameObject().addComponent<openURL_Global>();
        open.Android_URL = appLink;
        open.Web_URL = webLink;
        open.button = &b;
    };
    social("facebookButton", -110, "f", Custom_ID::facebook_AppLink, Custom_ID::facebook_WebLink);
    social("instagramButton", 0, "IG", Custom_ID::instagram_AppLink, Custom_ID::instagram_WebLink);
    social("twitterButton", 110, "X", Custom_ID::twitter_AppLink, Custom_ID::twitter_WebLink);
}

void buildTutorial(Ctx& c, te::GameObject& canvas, Tutorial_Manager& tm) {
    const auto& d = c.data;
    te::GameObject* root = nullptr;
    Velo_Events& ev = c.kit.window("TutorialWindow", canvas, false, root);
    c.kit.animate(ev, nullptr);
    te::GameObject& bgGo = c.kit.fill("bg", *root);
    te::Image& bg =
        c.kit.image(bgGo, nullptr, d.colors.dim, false);  // dims, but the first touch goes through
    bg.setAlpha(0);
    // Under the board, the hand under the line.
    te::Text& instruction = c.kit.shadowedLabel("LBL_instruction", *root, {0.5f, d.layout.instructionY},
                                                {500, 56}, {0, 0}, "", 44, d.colors.light);
    gestureHint(c, *root, {0.5f, d.layout.gestureY}, {0, 0}, GESTURETYPE::HOLD);
    te::GameObject* arrows[4] = {};
    const Vector2 at[4] = {{-150, 0}, {150, 0}, {0, 130}, {0, -130}};
    const float turn[4] = {180, 0, 90, -90};
    for (int i = 0; i < 4; ++i) {
        te::GameObject& a = c.kit.node("swipe", *root, {0.5f, d.layout.gestureY}, {54, 62}, at[i]);
        a.transform().setLocalEulerAngles({0, 0, turn[i]});
        c.kit.image(a, UiArt::arrowRight(54, 62), d.colors.light, false);
        a.setActive(false);
        arrows[i] = &a;
    }
    const float dimAlpha = d.colors.dim.a;
    tm.velo_Tutorial = &ev;
    tm.LBL_instruction = &instruction;
    tm.leftSwipe = arrows[0];
    tm.rightSwipe = arrows[1];
    tm.upSwipe = arrows[2];
    tm.downSwipe = arrows[3];
    te::Image* b = &bg;
    tm.dt_Bg_Alpha = te::Tween::to(
                         b, [b] { return b->alpha(); }, [b](float a) { b->setAlpha(a); }, dimAlpha, 0.3f)
                         .from(0.0f)
                         .setAutoKill(false);
    tm.dt_Bg_Alpha.pause();
    c.out.velo_Tutorial = &ev;
}

void buildSound(Ctx& c, te::GameObject& canvas) {
    const auto& d = c.data;
    te::GameObject& go = c.scene.createObject("AudioManager");
    go.setActive(false);
    auto& am = go.addComponent<AudioManager>();
    te::GameObject& sfx = c.scene.createObject("effect_AudioSource", &go.transform());
    am.effect_AudioSource = &sfx.addComponent<te::AudioSource>();
    te::GameObject& musicGo = c.scene.createObject("Background_AudioSource", &go.transform());
    auto& music = musicGo.addComponent<te::AudioSource>();
    music.clip = d.music.clip;
    music.volume = d.music.volume;
    music.loop = true;
    music.playOnAwake = true;
    am.Background_AudioSource = &music;
    am.clip_Error = {d.error.clip, d.error.volume};
    am.clip_Shop_Swipe = {d.shopSwipe.clip, d.shopSwipe.volume};
    am.clip_New_Character = {d.newCharacter.clip, d.newCharacter.volume};
    am.clip_LevelComplete = {d.levelComplete.clip, d.levelComplete.volume};
    am.clip_PictureDone = {d.pictureDone.clip, d.pictureDone.volume};
    am.musicToggle = c.out.musicToggle;
    am.soundToggle = c.out.soundToggle;
    go.setActive(true);
    c.out.audio = &am;

    te::GameObject& hg = c.scene.createObject("CustomHaptic");
    hg.setActive(false);
    auto& haptic = hg.addComponent<CustomHaptic>();
    haptic.hapticToggle = c.out.hapticToggle;
    haptic.OffLine = c.out.hapticOffLine;
    hg.setActive(true);
    c.out.haptic = &haptic;
    (void)canvas;
}

}  // namespace

UiScene buildUiScene(te::Scene& scene, const UiSceneData& data) {
    UiScene out;
    Ctx c{scene, data, out};

    te::GameObject& managerGo = scene.createObject("UI_Manager");
    auto& ui = managerGo.addComponent<UI_Manager>();
    out.manager = &ui;
    out.links = &scene.createObject("UI_Links").addComponent<UI_Links>();

    te::GameObject& canvas = scene.createObject("UI_Canvas");
    canvas.addComponent<te::Canvas>().referenceResolution = {540, 960};
    out.canvas = &canvas;

    // Bottom: the touch detector takes every press that nothing above takes.
    te::GameObject& detectorGo = c.kit.fill("touch_Detector", canvas);
    auto& detector = detectorGo.addComponent<te::TouchDetector>();
    ui.bindTouchDetector(detector);
    out.touchDetector = &detector;

    buildMenu(c, canvas);
    buildGameplay(c, canvas);
    buildTopRight(c, canvas);
    buildBanner(c, canvas);
    buildBreakWindow(c, canvas);
    buildNextLevel(c, canvas);

    te::GameObject& tmGo = scene.createObject("Tutorial_Manager");
    tmGo.setActive(false);
    auto& tm = tmGo.addComponent<Tutorial_Manager>();
    buildTutorial(c, canvas, tm);
    tmGo.setActive(true);
    out.tutorial = &tm;

    buildSettings(c, canvas);
    bindCrossPromo(c);

    // The screen switches: invisible buttons that only code clicks.
    auto trigger = [&](const char* name, te::NavigationView& show, te::NavigationView& hide) {
        te::GameObject& go = c.kit.fill(name, canvas);
        auto& b = go.addComponent<te::NavigationButton>();
        b.showViews.push_back(&show);
        b.hideViews.push_back(&hide);
        go.setActive(false);
        return &b;
    };
    out.startGameTrigger = trigger("startGameTrigger", *out.gameplayView, *out.menuView);
    out.gameOverTrigger = trigger("gameOverTrigger", *out.menuView, *out.gameplayView);
    ui.startGameTrigger = out.startGameTrigger;
    ui.gameOverTrigger = out.gameOverTrigger;
    out.gameplayView->gameObject().setActive(false);
    // Back on the menu, its buttons come back with it.
    out.menuView->onShowStarted += [top = out.velo_TopButtons, right = out.velo_TopRightButtons] {
        if (Velo_Events* e = top.get()) e->gameObject().setActive(true);
        if (Velo_Events* e = right.get()) e->gameObject().setActive(true);
    };
    // … and leave with it: the top-right buttons stand over the progress bar's end, and after a reset
    // the press that switches to gameplay no longer runs the first start that hid them.
    out.gameplayView->onShowStarted += [right = out.velo_TopRightButtons] {
        if (Velo_Events* e = right.get(); e && e->gameObject().activeSelf()) e->CustomDisable();
    };

    ui.mainMenu.lbl_currentLevel = out.lbl_currentLevel;
    ui.mainMenu.lbl_destLevel = out.lbl_destLevel;
    ui.mainMenu.progress_level = out.progress_level;

    // The short notices; the leaderboard button's sign-in answers there, as the board itself only
    // opens on the next press.
    Toast& toast = Toast::Build(c.kit, canvas);
    toast.listen(Custom_LeaderBoard::onButtonSignIn, [t = te::Ref<Toast>(&toast)](bool ok) {
        if (Toast* x = t.get()) x->Show(LocalizeString::phrase(ok ? "Signed in" : "Sign-in failed"));
    });
    out.toast = &toast;

    // Top: the fade overlay, transparent while idle and never in the way of a press.
    te::GameObject& fadeGo = c.kit.fill("fadeSpr", canvas);
    te::Image& fade = c.kit.image(fadeGo, nullptr, te::Color(1, 1, 1, 0), false);
    ui._fade.fadeSpr = &fade;
    out.fadeSpr = &fade;

    buildSound(c, canvas);
    return out;
}

// Only copies handles: nothing is created, shown or hidden. The UiScene must come from a finished
// buildUiScene, because a handle that is still empty would be passed on as empty. A second call
// simply points the controller at another set of parts.
void bindPlayerController(const UiScene& ui, PlayerController& pc) {
    pc.progressBar = ui.progressBar;
    pc.reloadParent = ui.reloadParent;
    pc.reloadBtn = ui.reloadBtn;
    pc.skipBtn = ui.skipBtn;
    pc.clearedText = ui.clearedText;
    pc.lbl_Level = ui.lbl_Level;
    pc.breakTapAnimation = ui.breakTapAnimation;
    pc.velo_NextLevel = ui.velo_NextLevel;
    pc.velo_TopButtons = ui.velo_TopButtons;
    pc.velo_TopRightButtons = ui.velo_TopRightButtons;
    pc.velo_TopButtonsGameplay = ui.velo_TopButtonsGameplay;
    pc.velo_BreakWindow = ui.velo_BreakWindow;
}

}  // namespace tessera
