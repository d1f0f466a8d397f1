// The collections in the scene. Index:
//   pictures (tile pictures from the assets, theme swatches)
//   buildBodies: the body models under the scooper
//   buildTile, buildCollectionWindow: the tile window with its two tabs
//   buildGarage: the carousel's stage, camera and window
//   buildMenuButtons, buildRestore, buildCollectionScene, bindCollectionToLevel
#include "app/scene/CollectionScene.h"

#include <filesystem>

#include "app/scene/BackButtons.h"
#include "app/scene/ScreenKit.h"
#include "app/scene/TilePictures.h"
#include "app/scene/Toast.h"
#include "app/scene/UiArt.h"
#include "app/scene/UiScene.h"
#include "app/scene/VehicleMeshes.h"
#include "app/scene/VehicleModels.h"
#include "collection/CarouselScroll.h"
#include "collection/Character_Item.h"
#include "collection/Character_Item_Locked.h"
#include "collection/Character_cls_New.h"
#include "collection/Characters_cls.h"
#include "collection/DayNight_Manager.h"
#include "collection/PreviewRotator.h"
#include "collection/ThemeManager.h"
#include "collection/Theme_cls_new.h"
#include "collection/VehicleRecord.h"
#include "collection/Vehicle_Manager.h"
#include "collection/ch_button.h"
#include "collection/ch_element.h"
#include "collection/ch_parent_arrange.h"
#include "collection/iCloud_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/local/CloudFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/LocalizeString.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {

using te::Vector2;
using te::Vector3;
namespace fs = std::filesystem;

constexpr Vector2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottom{0.5f, 0};
// The collection's cards grow from a little nearer full size and keep it as their window fades out.
const ScreenKit::Motion kWindowMotion{0.9f, std::nullopt};

// Where the carousel's stage stands: behind the game camera and far below the board, so neither
// camera sees the other's world.
const Vector3 kGaragePosition{0, -80, -400};

std::string pictureFile(const CollectionData& data, int index) {
    return (fs::path(data.pictures) / CollectionData::PictureName(index)).generic_string();
}

// A theme's swatch: its two colours top to bottom, rounded.
std::shared_ptr<te::Sprite> swatch(const te::Color& top, const te::Color& bottom) {
    const int w = 160, h = 120;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Divides by h - 1 so that both ends are exact: row 0 is `top` and row 119 is `bottom`.
        const te::Color c = te::Color::Lerp(top, bottom, static_cast<float>(y) / (h - 1));
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Channels must lie in 0..1 to fit a byte; the cast cuts off the fraction, so 0.5
            // becomes 127.
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            p[3] = 255;
        }
    }
    return te::Sprite::fromPixels(w, h, std::move(px));
}

// ---- the body models under the scooper ----

Vehicle_Manager& buildBodies(te::Scene& scene, const CollectionData& data, te::GameObject& scooper,
                             VehicleMeshes& meshes) {
    // The scooper's own box is its collider; the models are what the player sees of it.
    if (auto* mr = scooper.getComponent<te::MeshRenderer>()) mr->setEnabled(false);
    te::GameObject& holder = scene.createObject("VehicleBody", &scooper.transform());
    // The scooper stands its local z up and is scaled to its box (width, depth, height); the
    // holder turns the models' frame (y up, z forward) into it and undoes the scale, so the models
    // are authored in world units.
    const Vector3 s = scooper.transform().localScale();
    holder.transform().setLocalEulerAngles({90, 0, 0});
    holder.transform().setLocalScale({1 / s.x, 1 / s.z, 1 / s.y});
    auto mat = te::Material::create("Tessera/Lit");
    mat->name = "vehicleBody";
    te::GameObject& vmGo = scene.createObject("Vehicle_Manager");
    vmGo.setActive(false);
    auto& vm = vmGo.addComponent<Vehicle_Manager>();
    for (size_t i = 0; i < data.vehicles.size(); ++i) {
        te::GameObject& v = scene.createObject("vehicle_" + std::to_string(i), &holder.transform());
        meshes.add(v.addComponent<te::MeshRenderer>(nullptr, mat), data.vehicles[i].model);
        v.setActive(false);
        vm.vehicles.emplace_back(&v);
    }
    // The chosen body has its mesh before it is drawn.
    Vehicle_Manager::onVehicleChange +=
        [meshes = te::Ref<VehicleMeshes>(&meshes), vm = te::Ref<Vehicle_Manager>(&vm)] {
            VehicleMeshes* m = meshes.get();
            const Vehicle_Manager* v = vm.get();
            const int i = Vehicle_Manager::currentVehicleIndex;
            if (!m || !v || i < 0 || i >= static_cast<int>(v->vehicles.size())) return;
            if (const te::GameObject* body = v->vehicles[static_cast<size_t>(i)].get())
                m->fill(body->getComponent<te::MeshRenderer>());
        };
    vmGo.setActive(true);
    return vm;
}

// ---- the tile window ----

struct Window {
    ScreenKit& k;
    const CollectionData& data;
    const CollectionSources& src;
    const UiScene& ui;
    TilePictures& pictures;
    VehicleMeshes& meshes;
};

// One tile: its picture and caption, and the four buttons that ch_parent_arrange binds by name.
ch_element& buildTile(Window& w, te::GameObject& content, int index, const CollectionData::Tile& t, bool theme) {
    const auto& col = w.k.look().colors;
    te::GameObject& tile = w.k.node(std::to_string(index).c_str(), content, kTop, {236, 250});
    tile.getComponent<te::RectTransform>()->pivot = {0.5f, 1};
    te::GameObject& bg = w.k.node("bg", tile, kCenter, {228, 240});
    w.k.image(bg, UiArt::roundRect(228, 240, 26), te::Color(0.93f, 0.94f, 0.97f, 1), false);
    // A theme's swatch is lower than a vehicle's picture: its name goes between it and the buttons.
    te::GameObject& pic = w.k.node("ch_Image", tile, kTop, theme ? Vector2{176, 100} : Vector2{200, 150},
                                   {0, theme ? -12.0f : -8.0f});
    pic.getComponent<te::RectTransform>()->pivot = {0.5f, 1};
    if (theme) {
        w.k.image(pic, swatch(t.top, t.bottom), te::Color::white(), false);
        te::GameObject& cap = w.k.node("caption", tile, kTop, {200, 34}, {0, -116});
        w.k.label(cap, t.model, 26, col.ink);
    } else {
        w.pictures.add(w.k.image(pic, nullptr, te::Color::white(), false), pictureFile(w.data, index));
    }
    auto& e = tile.addComponent<ch_element>();
    e.storeype = theme ? ch_element::_STORETYPE::THEMES : ch_element::_STORETYPE::CHARACTER;
    e.unlock_Type = t.unlock;
    e.char_type = t.char_type;
    e.REQUIRED_VIDEO_AMOUNT = t.videos;
    e.REQUIRED_COIN_AMOUNT = t.coins;
    e.REQUIRED_DISTANCE_AMOUNT = t.level;
    struct B {
        const char* name;
        ch_button::BUTTON_TYPE type;
        te::Color color;
        const char* lbl;
    };
    const B buttons[] = {{"UIB - btn__ch_Select", ch_button::BUTTON_TYPE::SELECT, col.good, nullptr},
                         {"UIB - btn_ch_Video", ch_button::BUTTON_TYPE::VIDEO, col.accent, "LBL_Video_Amount"},
                         {"UIB - btn_ch_Coins", ch_button::BUTTON_TYPE::COIN, col.fill, "LBL_Coin_Amount"},
                         {"UIB - btn_ch_Distance", ch_button::BUTTON_TYPE::DISTANCE, col.muted, "LBL_Distance_Amount"}};
    for (const B& b : buttons) {
        te::Button& btn = w.k.pill(b.name, tile, kBottom, {190, 58}, {0, 38}, b.color, nullptr);
        auto& chb = btn.gameObject().addComponent<ch_button>();
        chb.btn_type = b.type;
        btn.onClick += [r = te::Ref<ch_button>(&chb)] {
            if (ch_button* x = r.get()) x->btn_Click();
        };
        const bool dark = b.type == ch_button::BUTTON_TYPE::COIN || b.type == ch_button::BUTTON_TYPE::DISTANCE;
        const char* name = b.lbl ? b.lbl : "label";
        // Every caption is set at run time, in the device language: a label authored with a text
        // would take its translation when it first shows and cover the one set before.
        const std::string text;
        if (b.type == ch_button::BUTTON_TYPE::VIDEO) {
            // "2 LEFT" counts videos: the video sign says so, the count beside it.
            // One line beside the sign: a long word shrinks rather than goes under the count.
            w.k.videoIcon(btn.gameObject(), {-75, 0}, 26);
            w.k.labelAt(name, btn.gameObject(), kCenter, {148, 58}, {17, 0}, text, 26, col.light).wordWrap =
                false;
        } else {
            w.k.label(w.k.fill(name, btn.gameObject()), text, 26, dark ? col.ink : col.light);
        }
        w.k.holderOf(btn).setActive(false);
    }
    // A gift-only entry says how it comes, where the buttons stand; it is no button.
    te::GameObject& gift = w.k.node("TAG_ch_Gift", tile, kBottom, {190, 58}, {0, 38});
    w.k.image(gift, UiArt::roundRect(190, 58, 29), te::Color(1, 1, 1, 1), false);
    w.k.giftIcon(gift, {-66, 2}, 28, col.accent);
    w.k.labelAt("LBL_Gift", gift, kCenter, {136, 58}, {20, 0}, w.data.texts.gift, 26, col.accent).wordWrap =
        false;
    gift.setActive(false);
    return e;
}

// A tab: a scroll list of tiles in two columns.
te::GameObject& buildTab(Window& w, te::GameObject& card, const char* name, const std::vector<CollectionData::Tile>& tiles,
                         bool theme) {
    te::GameObject& tab = w.k.node(name, card, kTop, {500, 704}, {0, -170});
    auto& view = tab.addComponent<te::ScrollRect>();
    view.horizontal = false;
    tab.addComponent<te::RectMask>();
    w.k.image(tab, nullptr, te::Color(1, 1, 1, 0), true);  // drags anywhere in the list scroll it
    te::GameObject& content = w.k.child("content", tab);
    auto& rt = *content.getComponent<te::RectTransform>();
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    const int rows = static_cast<int>((tiles.size() + 1) / 2);
    rt.sizeDelta = {0, static_cast<float>(rows) * std::abs(w.data.yOffset) + 20};
    view.content = &rt;
    for (size_t i = 0; i < tiles.size(); ++i) buildTile(w, content, static_cast<int>(i), tiles[i], theme);
    auto& arrange = content.addComponent<ch_parent_arrange>();
    arrange.xOffSet = w.data.xOffSet;
    arrange.yOffset = w.data.yOffset;
    arrange.Arrange_Characters();
    return content;
}

void buildCollectionWindow(Window& w, te::GameObject& canvas, CollectionScene& out) {
    ScreenKit& k = w.k;
    const auto& col = k.look().colors;
    te::GameObject* rootObj = nullptr;
    Velo_Events& window = k.window("CollectionWindow", canvas, true, rootObj);
    te::GameObject& root = *rootObj;
    te::GameObject& card = k.node("card", root, kCenter, {520, 900});
    k.image(card, UiArt::roundRect(520, 900, 40), col.panel, true);
    k.animate(window, &card, kWindowMotion);
    te::GameObject& title = k.node("title", card, kTop, {400, 60}, {0, -28});
    k.label(title, w.data.texts.title, 42, col.ink);

    auto* ev = root.getComponent<Velo_Events>();
    // The window shows every picture from its first frame on.
    ev->c_OnEnable += [pictures = te::Ref<TilePictures>(&w.pictures)] {
        if (TilePictures* p = pictures.get()) p->loadAll();
    };
    te::Button& close = k.pill("closeButton", card, kTopRight, {60, 60}, {-20, -24}, col.muted, [] {
        if (Character_cls_New* c = Character_cls_New::instance) c->Close_Click();
    });
    k.label(k.fill("label", close.gameObject()), "X", 30, col.light);
    addBackButton(close);
    out.closeButton = &close;

    te::GameObject& vehiclesContent = buildTab(w, card, "velo_characterParent", w.data.vehicles, false);
    te::GameObject& themesContent = buildTab(w, card, "velo_themeParent", w.data.themes, true);
    te::GameObject& vehiclesTab = vehiclesContent.transform().parent()->gameObject();
    te::GameObject& themesTab = themesContent.transform().parent()->gameObject();
    themesTab.setActive(false);
    auto tabButton = [&](const char* name, float x, const std::string& caption, te::GameObject& show,
                         te::GameObject& hide) -> te::Button& {
        te::Button& b = k.pill(name, card, kTop, {200, 58}, {x, -100}, col.accent,
                               [s = te::Ref<te::GameObject>(&show), h = te::Ref<te::GameObject>(&hide)] {
                                   if (s) s->setActive(true);
                                   if (h) h->setActive(false);
                               });
        k.label(k.fill("label", b.gameObject()), caption, 28, col.light);
        return b;
    };
    out.vehiclesTab = &tabButton("vehiclesTab", -106, w.data.texts.vehicles, vehiclesTab, themesTab);
    out.themesTab = &tabButton("themesTab", 106, w.data.texts.themes, themesTab, vehiclesTab);
    // The button of the tab on show is lit, the other one muted, whoever switched the tab.
    te::Image* vImg = out.vehiclesTab->getComponent<te::Image>();
    te::Image* tImg = out.themesTab->getComponent<te::Image>();
    auto look = [vRef = te::Ref<te::Image>(vImg), tRef = te::Ref<te::Image>(tImg),
                 vTab = te::Ref<te::GameObject>(&vehiclesTab), accent = col.accent, muted = col.muted] {
        const bool v = vTab && vTab->activeSelf();
        if (te::Image* i = vRef.get()) i->color = v ? accent : muted;
        if (te::Image* i = tRef.get()) i->color = v ? muted : accent;
    };
    out.vehiclesTab->onClick += look;
    out.themesTab->onClick += look;
    root.getComponent<Velo_Events>()->c_OnEnable += look;

    // The collections themselves; their objects wake once their fields are set.
    te::GameObject& go = k.scene().createObject("Character_cls_New");
    go.setActive(false);
    auto& tiles = go.addComponent<Character_cls_New>();
    tiles.new_character_Velo = ev;
    tiles.characterScrollView = &vehiclesContent;
    tiles.velo_characterParent = &vehiclesTab;
    tiles.velo_themeParent = &themesTab;
    tiles.DEFAULT_CHAR_INDEX = w.data.DEFAULT_CHAR_INDEX;
    te::GameObject& tgo = k.scene().createObject("Theme_cls_new");
    tgo.setActive(false);
    auto& themes = tgo.addComponent<Theme_cls_new>();
    themes.new_character_Velo = ev;
    themes.characterScrollView = &themesContent;
    themes.DEFAULT_CHAR_INDEX = w.data.DEFAULT_THEME_INDEX;
    out.tiles = &tiles;
    out.themes = &themes;
    out.window = &root;

    // The chosen vehicle's and theme's tiles say so on their select buttons: set when the window
    // opens and when the vehicle changes.
    auto selectLabelsOf = [](te::GameObject& content) {
        std::vector<te::Ref<te::Text>> labels;
        for (te::Transform* t : content.transform().children()) {
            te::Text* label = nullptr;
            for (te::Transform* c : t->children())
                if (c->gameObject().name() == "UIB - btn__ch_Select")
                    label = c->gameObject().getComponentInChildren<te::Text>(true);
            labels.emplace_back(label);
        }
        return labels;
    };
    auto captions = [vehicleLabels = selectLabelsOf(vehiclesContent),
                     themeLabels = selectLabelsOf(themesContent), select = w.data.texts.select,
                     selected = w.data.texts.selected] {
        auto set = [&](const std::vector<te::Ref<te::Text>>& labels, int inUse) {
            for (size_t i = 0; i < labels.size(); ++i)
                if (te::Text* l = labels[i].get())
                    l->setText(LocalizeString::phrase(static_cast<int>(i) == inUse ? selected : select));
        };
        set(vehicleLabels, Vehicle_Manager::currentVehicleIndex);
        set(themeLabels, Theme_cls_new::ScurrentThemeSelected);
    };
    root.getComponent<Velo_Events>()->c_OnEnable += captions;
    // Held by the window's own component, so it ends with the window.
    // The first change is the selection shown at start, after the labels took their languages.
    root.getComponent<Velo_Events>()->listen(Vehicle_Manager::onVehicleChange, captions);
}

// ---- the garage carousel ----

void buildGarage(Window& w, te::GameObject& canvas, CollectionScene& out) {
    ScreenKit& k = w.k;
    const auto& col = k.look().colors;
    te::Scene& scene = k.scene();
    te::GameObject& garage = scene.createObject("Garage");
    garage.transform().setPosition(kGaragePosition);
    // A floor for the models to stand on.
    auto floorMat = te::Material::create("Tessera/Lit");
    floorMat->setColor(te::Color::FromBytes(236, 238, 246));
    te::GameObject& floor = scene.createObject("garageFloor", &garage.transform());
    floor.transform().setLocalPosition({0, -0.2f, 0.4f});
    floor.transform().setLocalScale({30, 0.2f, 3});
    floor.addComponent<te::MeshRenderer>(te::Mesh::cube(), floorMat);
    te::GameObject& row = scene.createObject("garageRow", &garage.transform());
    constexpr float carouselSpacing = 0.75f;  // world units between two models

    te::GameObject& camGo = scene.createObject("GarageCamera", &garage.transform());
    camGo.transform().setLocalPosition({0, 1.5f, -4.6f});
    camGo.transform().setLocalEulerAngles({18, 0, 0});
    auto& cam = camGo.addComponent<te::Camera>();
    cam.depth = 5;
    cam.fieldOfView = 30;
    cam.farClipPlane = 30;  // the board is far beyond: it must not show through
    cam.clearFlags = te::Camera::ClearFlags::Gradient;
    cam.gradientTop = te::Color::FromBytes(255, 214, 165);
    cam.gradientBottom = te::Color::FromBytes(255, 158, 128);
    cam.setEnabled(false);
    out.garageCamera = &cam;

    // The models, each with its own material for the lock look.
    te::GameObject& ccGo = scene.createObject("Characters_cls");
    ccGo.setActive(false);
    auto& cc = ccGo.addComponent<Characters_cls>();
    cc.IS_FEATURE_ENABLED = w.data.IS_FEATURE_ENABLED;
    cc.DEFAULT_CHAR_INDEX = w.data.DEFAULT_CHAR_INDEX;
    for (size_t i = 0; i < w.data.vehicles.size(); ++i) {
        const CollectionData::Tile& t = w.data.vehicles[i];
        te::GameObject& itemGo = scene.createObject(std::to_string(i), &row.transform());
        itemGo.transform().setLocalPosition({carouselSpacing * static_cast<float>(i), 0, 0});
        itemGo.setActive(false);
        te::GameObject& zoom = scene.createObject("zoom", &itemGo.transform());
        te::GameObject& model = scene.createObject("model", &zoom.transform());
        model.transform().setLocalScale(Vector3(0.3f));
        model.transform().setLocalEulerAngles({0, 145, 0});
        // Locked, a model is muted towards the tint with its edges lit, not darkened to black.
        auto mat = te::Material::create("Tessera/LitTint");
        w.meshes.add(model.addComponent<te::MeshRenderer>(nullptr, mat), t.model);
        model.addComponent<PreviewRotator>();
        itemGo.addComponent<Character_Item_Locked>();
        auto& item = itemGo.addComponent<Character_Item>();
        item.Index = static_cast<int>(i);
        item.unlock_Type = CollectionData::CarouselType(t.unlock);
        item.char_type = static_cast<Character_Item::CHARTYPE>(std::min(static_cast<int>(t.char_type), 4));
        item.REQUIRED_VIDEO_AMOUNT = t.videos;
        item.REQUIRED_COIN_AMOUNT = t.coins;
        item.REQUIRED_DISTANCE_AMOUNT = t.unlock == ch_element::UNLOCKTYPE::DISTANCE ? t.level : 0;
        item.zoomTransform = &zoom;
        cc.ch_Items.emplace_back(&item);
    }

    // The window: a drag anywhere turns the carousel; the buttons under it.
    te::GameObject* rootObj = nullptr;
    Velo_Events& window = k.window("GarageWindow", canvas, false, rootObj);
    te::GameObject& root = *rootObj;
    auto* ev = root.getComponent<Velo_Events>();
    te::GameObject& dragArea = k.fill("garageScroll", root);
    k.image(dragArea, nullptr, te::Color(1, 1, 1, 0), true);
    auto& scroll = dragArea.addComponent<te::ScrollRect>();
    scroll.vertical = false;
    te::GameObject& content = k.child("content", dragArea);
    auto& crt = *content.getComponent<te::RectTransform>();
    crt.anchorMin = {0, 0};
    crt.anchorMax = {0, 1};
    crt.pivot = {0, 0.5f};
    crt.sizeDelta = {540, 0};
    scroll.content = &crt;
    auto& carousel = root.addComponent<CarouselScroll>();
    carousel.scroll = &scroll;
    carousel.row = &row;
    carousel.spacing = carouselSpacing;
    k.animate(window, nullptr, kWindowMotion);

    te::GameObject& title = k.node("title", root, kTop, {400, 70}, {0, -110});
    k.label(title, w.data.texts.garage, 52, col.light);
    te::Button& close = k.pill("closeButton", root, kTopRight, {64, 64}, {-60, -110}, col.muted, [] {
        if (Characters_cls* c = Characters_cls::instance) c->Close_Click();
    });
    k.label(k.fill("label", close.gameObject()), "X", 30, col.light);
    addBackButton(close);
    te::Button& select = k.pill("select_Btn", root, kBottom, {300, 96}, {0, 170}, col.good, [] {
        if (Characters_cls* c = Characters_cls::instance) c->Select_Click();
    });
    cc.select_lbl = &k.label(k.fill("label", select.gameObject()), "", 42, col.light);
    cc.selectText = w.data.texts.select;
    cc.inUseText = w.data.texts.selected;
    te::Button& video = k.pill("req_Video_Btn", root, kBottom, {300, 96}, {0, 170}, col.accent, [] {
        if (Characters_cls* c = Characters_cls::instance) c->VideoEarn_Click();
    });
    k.videoIcon(video.gameObject(), {-100, 0}, 44);
    te::Text& videoLbl =
        k.labelAt("req_Video_lbl", video.gameObject(), kCenter, {220, 96}, {26, 0}, "", 40, col.light);
    videoLbl.wordWrap = false;
    te::Button& coin = k.pill("req_Coin_Btn", root, kBottom, {300, 96}, {0, 170}, col.fill, [] {
        if (Characters_cls* c = Characters_cls::instance) c->Coin_Click();
    });
    te::Text& coinLbl = k.label(k.fill("req_Coin_lbl", coin.gameObject()), "", 40, col.ink);
    for (te::Button* b : {&select, &video, &coin}) k.holderOf(*b).setActive(false);
    // A level-gated vehicle's requirement, where the buttons stand: a caption, since no press here
    // brings the level nearer.
    te::GameObject& levelTag = k.node("req_Level_Tag", root, kBottom, {300, 96}, {0, 170});
    k.image(levelTag, UiArt::roundRect(300, 96, 48), te::Color(1, 1, 1, 0.85f), false);
    cc.req_Level_lbl = &k.label(k.fill("req_Level_lbl", levelTag), "", 40, col.ink);
    levelTag.setActive(false);
    cc.req_Level_Tag = &levelTag;

    cc.character_Velo = ev;
    cc.select_Btn = &k.holderOf(select);
    cc.req_Video_Btn = &k.holderOf(video);
    cc.req_Coin_Btn = &k.holderOf(coin);
    cc.req_Video_lbl = &videoLbl;
    cc.req_Coin_lbl = &coinLbl;

    // The stage is drawn only while its window is open, centred on the chosen vehicle.
    te::Ref<te::Camera> camRef(&cam);
    te::Ref<CarouselScroll> carouselRef(&carousel);
    // The menu's own widgets would stand over the stage: they step aside while it is open.
    std::vector<te::Ref<te::GameObject>> menu;
    if (w.ui.menuView) menu.emplace_back(&w.ui.menuView->gameObject());
    if (w.ui.velo_TopRightButtons) menu.emplace_back(&w.ui.velo_TopRightButtons->gameObject());
    if (w.ui.velo_Tutorial) menu.emplace_back(&w.ui.velo_Tutorial->gameObject());
    auto hidden = std::make_shared<std::vector<te::Ref<te::GameObject>>>();
    // The models rest while the garage is closed: nothing moves them then, so their per-frame
    // step would only repeat itself. They take that step once more as the garage closes, and at
    // once as it opens, before its first frame is drawn.
    te::Ref<te::GameObject> rowRef(&row);
    auto stepItems = [](const Characters_cls* c) {
        if (!c) return;
        for (const te::Ref<Character_Item>& item : c->ch_Items)
            if (Character_Item* it = item.get(); it && it->gameObject().activeInHierarchy()) it->Update();
    };
    ev->c_OnEnable += [meshes = te::Ref<VehicleMeshes>(&w.meshes)] {
        if (VehicleMeshes* m = meshes.get()) m->fillAll();
    };
    ev->c_OnEnable += [camRef, carouselRef, menu, hidden, rowRef, stepItems] {
        if (te::Camera* c = camRef.get()) c->setEnabled(true);
        if (te::GameObject* r = rowRef.get()) r->setActive(true);
        if (CarouselScroll* s = carouselRef.get()) {
            const Characters_cls* c = Characters_cls::instance;
            s->Focus(c && c->openOn >= 0 ? c->openOn : Characters_cls::ScurrentSelected);
        }
        stepItems(Characters_cls::instance);
        for (const auto& m : menu)
            if (m && m->activeSelf()) {
                m->setActive(false);
                hidden->push_back(m);
            }
    };
    ev->c_OnDirectDisable += [camRef, hidden, rowRef, stepItems] {
        if (te::Camera* c = camRef.get()) c->setEnabled(false);
        stepItems(Characters_cls::instance);
        if (te::GameObject* r = rowRef.get()) r->setActive(false);
        for (const auto& m : *hidden)
            if (m) m->setActive(true);
        hidden->clear();
    };
    for (auto& item : cc.ch_Items) item->gameObject().setActive(true);
    ccGo.setActive(true);
    // After the first frame's step of the models (delayed calls run after Update), they rest.
    cc.invoke("garage rest", 0, [rowRef, ev = te::Ref<Velo_Events>(ev)] {
        const Velo_Events* window = ev.get();
        if (te::GameObject* r = rowRef.get(); r && !(window && window->gameObject().activeInHierarchy()))
            r->setActive(false);
    });

    out.carousel = &cc;
    out.garage = &garage;
    out.garageWindow = &root;
    out.garageSelect = &select;
    out.garageVideo = &video;
    out.garageClose = &close;
}

// ---- buttons on the menu and in the settings ----

void buildMenuButtons(Window& w, const UiScene& ui, CollectionScene& out) {
    ScreenKit& k = w.k;
    const auto& col = k.look().colors;
    te::GameObject* top = ui.velo_TopButtons ? &ui.velo_TopButtons->gameObject() : nullptr;
    if (!top) return;
    // In the bottom corners, beside the hint, away from where the first touch lands.
    auto menuButton = [&](const char* name, Vector2 anchor, float x, int pictureIndex,
                          const std::string& caption, std::function<void()> click) -> te::Button& {
        te::Button& b = k.pill(name, *top, anchor, {104, 104}, {x, 150}, col.panel, std::move(click));
        te::GameObject& icon = k.node("icon", b.gameObject(), kCenter, {96, 72}, {0, 10});
        w.pictures.add(k.image(icon, nullptr, te::Color::white(), false), pictureFile(w.data, pictureIndex),
                       true);
        te::GameObject& cap = k.node("caption", b.gameObject(), kBottom, {100, 24}, {0, 16});
        k.label(cap, caption, 17, col.ink);
        return b;
    };
    const int shown = std::min<int>(w.data.DEFAULT_CHAR_INDEX, static_cast<int>(w.data.vehicles.size()) - 1);
    te::Button& coll = menuButton("collectionButton", {0, 0}, 70, shown, w.data.texts.vehicles, [] {
        if (Character_cls_New* c = Character_cls_New::instance) c->Character_Window_Click(false);
    });
    // The badge announcing a new unlock, on the collection button's corner.
    te::GameObject& badge = k.node("notifationSprite", coll.gameObject(), kTopRight, {34, 34}, {-6, -6});
    k.image(badge, UiArt::disc(34), te::Color::FromBytes(232, 69, 69), false);
    k.label(k.fill("label", badge), "!", 24, col.light);
    badge.setActive(false);
    out.collectionButton = &coll;
    out.badge = &badge;
    if (Character_cls_New* c = out.tiles.get()) c->notifationSprites.emplace_back(&badge);

    if (w.data.IS_FEATURE_ENABLED) {
        out.garageButton = &menuButton("garageButton", {1, 0}, -70, 0, w.data.texts.garage, [] {
            if (Characters_cls* c = Characters_cls::instance) c->Character_Window_Click(false);
        });
    }
}

// Takes the cloud folder's unlocks into the collection; returns how many vehicles it unlocked.
int restoreFromCloud() {
    const std::vector<int> before = VehicleRecord::shared().ScS;
    if (Characters_cls* c = Characters_cls::instance) c->Load_iCloud_Progress();
    if (Character_cls_New* t = Character_cls_New::instance) t->RefreshCharacters_UI();
    const std::vector<int>& after = VehicleRecord::shared().ScS;
    int n = 0;
    for (size_t i = 0; i < after.size(); ++i)
        n += after[i] == 1 && (i >= before.size() || before[i] != 1) ? 1 : 0;
    return n;
}

// What a restore says it did, in the device language.
std::string restoredText(int n) {
    if (n == 0) return LocalizeString::phrase("Nothing to restore");
    std::string t = LocalizeString::phrase(n == 1 ? "{n} vehicle restored" : "{n} vehicles restored");
    if (const size_t at = t.find("{n}"); at != std::string::npos) t.replace(at, 3, std::to_string(n));
    return t;
}

void buildRestore(Window& w, const UiScene& ui, CollectionScene& out) {
    // Without a cloud folder there is nothing to restore from: no button.
    if (w.src.cloudDir.empty()) return;
    te::GameObject* settings = ui.velo_Settings ? &ui.velo_Settings->gameObject() : nullptr;
    te::GameObject* card = nullptr;
    if (settings)
        for (te::Transform* t : settings->transform().children())
            if (t->gameObject().name() == "card") card = &t->gameObject();
    if (!card) return;
    te::Button& b = w.k.pill("restoreButton", *card, kTop, {300, 60}, {0, -600}, w.k.look().colors.muted,
                             [toast = ui.toast] {
                                 const int restored = restoreFromCloud();
                                 if (Toast* t = toast.get()) t->Show(restoredText(restored));
                             });
    w.k.label(w.k.fill("label", b.gameObject()), w.data.texts.restore, 26, w.k.look().colors.light);
    out.restoreButton = &b;
}

}  // namespace

CollectionScene buildCollectionScene(te::Scene& scene, const CollectionData& data, const CollectionSources& src,
                                     const UiScene& ui, const UiSceneData& uiData, te::GameObject& scooper,
                                     ThemeManager& theme, te::Camera* camera) {
    CollectionScene out;
    ScreenKit kit{scene, uiData};
    kit.pillShadowDrop = 5;  // the collection's buttons sit a little closer to their shadows
    te::GameObject& picturesGo = scene.createObject("TilePictures");
    auto& pictures = picturesGo.addComponent<TilePictures>();
    pictures.setSource(src.assetsDir, src.late);
    out.pictures = &pictures;
    auto& meshes = picturesGo.addComponent<VehicleMeshes>();
    out.meshes = &meshes;
    Window w{kit, data, src, ui, pictures, meshes};

    te::GameObject& cloudGo = scene.createObject("iCloud_Manager");
    cloudGo.setActive(false);
    auto& cloud = cloudGo.addComponent<iCloud_Manager>();
    if (!src.cloudDir.empty()) cloud.store = std::make_shared<te::CloudFolder>(src.cloudDir);
    cloudGo.setActive(true);
    out.cloud = &cloud;

    out.vehicles = &buildBodies(scene, data, scooper, meshes);

    te::GameObject& dnGo = scene.createObject("DayNight_Manager");
    dnGo.setActive(false);
    auto& dn = dnGo.addComponent<DayNight_Manager>();
    dn.day = data.day;
    dn.night = data.night;
    for (const CollectionData::Tile& t : data.themes) dn.themeLooks.push_back(t.look);
    dn.camera = camera;
    dn.cubeMaterials = {theme.movingcube_Mat_Instance, theme.movingCube_Mat, theme.backupMovingCube};
    dn.keptMaterials = {theme.emptyCube_Mat, theme.emptyCubeFlash_Mat};
    out.dayNight = &dn;

    te::GameObject& canvas = *ui.canvas;
    buildCollectionWindow(w, canvas, out);
    buildGarage(w, canvas, out);
    buildMenuButtons(w, ui, out);
    buildRestore(w, ui, out);
    // The screen's cards and round buttons take the night colours too.
    std::vector<te::Image*> images;
    canvas.getComponentsInChildren(images, true);
    for (te::Image* img : images)
        if (img->color == uiData.colors.panel && img->sprite) dn.panels.emplace_back(img);
    dnGo.setActive(true);
    // The fade stays above every window.
    if (ui.fadeSpr) ui.fadeSpr->transform().setAsLastSibling();

    out.tiles->gameObject().setActive(true);
    out.themes->gameObject().setActive(true);
    return out;
}

void bindCollectionToLevel(const CollectionScene& c, te::GameObject& levelRoot, te::Light& light) {
    if (DayNight_Manager* dn = c.dayNight.get()) {
        dn->levelRoot = &levelRoot;
        dn->light = &light;
    }
}

}  // namespace tessera
