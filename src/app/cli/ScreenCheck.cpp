#include "app/cli/ScreenCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "ui/UiTextShadow.h"

namespace tessera {

namespace {

using Kind = ScreenElement::Kind;
constexpr float kEps = 0.5f;  // layout units a text may exceed its box by (float noise)

bool endsWith(const std::string& s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

// The kit names window roots "...Window"; the platform's dialogs and overlay panels are windows too.
bool isWindow(const te::GameObject& go) {
    const std::string& n = go.name();
    return endsWith(n, "window") || n == "Alert" || n == "BusyIndicator" || n == "leaderboard" ||
           n == "ad placeholder" || n == "notification";
}

bool isCard(const te::GameObject& go) {
    return go.name() == "card" || go.name() == "panel";
}

bool isButton(const te::GameObject& go) {
    return go.getComponent<te::Button>() || go.getComponent<te::Toggle>();
}

// What kind of box an object is, a window before a button before a card; nothing for the rest.
std::optional<Kind> boxKind(const te::GameObject& go) {
    if (isWindow(go)) return Kind::Window;
    if (isButton(go)) return Kind::Button;
    if (isCard(go)) return Kind::Card;
    return std::nullopt;
}

std::string pathOf(const te::GameObject& go) {
    std::string path = go.name();
    for (const te::Transform* t = go.transform().parent(); t; t = t->parent()) {
        if (t->gameObject().getComponent<te::Canvas>()) break;
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

// Screen pixels (origin bottom left) to image pixels (origin top left).
te::UiRect toImage(const te::UiRect& r, int height) {
    const float h = static_cast<float>(height);
    return {{r.min.x, h - r.max.y}, {r.max.x, h - r.min.y}};
}

te::UiRect screenBoundsOf(const te::UiFrame& f, const te::UiRect& local) {
    te::UiFrame g = f;
    g.rect = local;
    return g.screenBounds();
}

// Where a text's lines are drawn in its label's local units, as Text::populate places them.
te::UiRect inkOf(const te::Text& t, const te::TextLayout& lay, const te::UiRect& r) {
    const int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
    float top = r.max.y;
    if (row == 1) top = r.center().y + lay.height() * 0.5f;
    if (row == 2) top = r.min.y + lay.height();
    float left = r.min.x;
    if (col == 1) left = r.center().x - lay.width * 0.5f;
    if (col == 2) left = r.max.x - lay.width;
    return {{left, top - lay.height()}, {left + lay.width, top}};
}

// The board's walls as the main camera shows them, in screen pixels (origin bottom left); none
// when there is no board or no camera.
std::optional<te::UiRect> boardOnScreen(te::Scene& scene, int width, int height) {
    const te::Camera* cam = te::Camera::main();
    if (!cam) return std::nullopt;
    std::optional<te::UiRect> out;
    for (const char* name : {"leftWall", "rightWall", "topWall", "bottomWall"}) {
        te::GameObject* wall = scene.findAny(name);
        auto* mr = wall && wall->activeInHierarchy() ? wall->getComponent<te::MeshRenderer>() : nullptr;
        if (!mr || !mr->mesh()) continue;
        for (const te::Vector3& v : mr->mesh()->vertices()) {
            const te::Vector3 p = cam->worldToScreenPoint(wall->transform().TransformPoint(v), width, height);
            if (p.z <= 0) continue;
            const te::UiRect r{{p.x, p.y}, {p.x, p.y}};
            out = out ? te::UiRect{glm::min(out->min, r.min), glm::max(out->max, r.max)} : r;
        }
    }
    return out;
}

// A thin picture laid over a label: a strike-through.
bool isStrike(const te::GameObject& go, const te::UiRect& box) {
    const te::Transform* parent = go.transform().parent();
    return parent && parent->gameObject().getComponent<te::Text>() && box.height() <= 8 && box.width() > 0;
}

}  // namespace

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Text:
            return "text";
        case Kind::Button:
            return "button";
        case Kind::Card:
            return "card";
        case Kind::Window:
            return "window";
        case Kind::Board:
            return "board";
        case Kind::Line:
            return "line";
    }
    return "?";
}

std::vector<ScreenElement> ScreenCheck::collect(te::Scene& scene, int width, int height) {
    const std::vector<te::UiSystem::Drawn> drawn = scene.system<te::UiSystem>().drawnWidgets();
    const te::UiRect screen{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    auto windowOf = [](const te::GameObject* go) -> const te::GameObject* {
        for (const te::Transform* t = &go->transform(); t; t = t->parent())
            if (isWindow(t->gameObject())) return &t->gameObject();
        return nullptr;
    };
    // What a window hides of what lies beneath: its pictures that are mostly opaque (a dim backdrop
    // hides the whole screen, a card what is behind it).
    struct Cover {
        size_t order;
        const te::GameObject* window;
        te::UiRect rect;
    };
    std::vector<Cover> covers;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const auto& d = drawn[i];
        const te::GameObject* w = windowOf(d.object);
        if (w && d.groupAlpha * d.graphic->color.a > 0.3f && !dynamic_cast<te::Text*>(d.graphic))
            covers.push_back({i, w, d.frame.screenBounds()});
    }
    auto hidden = [&](size_t order, const te::GameObject* go, const te::UiRect& r) {
        const te::GameObject* own = go ? windowOf(go) : nullptr;
        for (const Cover& c : covers)
            if (c.order > order && c.window != own && inside(r, c.rect, 0)) return true;
        return false;
    };

    std::vector<ScreenElement> out;
    std::map<const te::GameObject*, int> index;
    std::map<const te::GameObject*, int> texts;  // a label's element, for the lines over it
    // Beneath everything: what a window hides of it, it hides whole.
    if (const std::optional<te::UiRect> board = boardOnScreen(scene, width, height)) {
        const te::UiRect r = board->intersection(screen);
        if (r.width() > 0 && r.height() > 0 && !hidden(0, nullptr, r)) {
            ScreenElement e;
            e.kind = Kind::Board;
            e.name = "board";
            e.rect = e.ink = toImage(r, height);
            out.push_back(e);
        }
    }
    // The element of a button, card or window object, added the first time something needs it.
    auto containerOf = [&](auto& self, const te::GameObject& go) -> int {
        for (const te::Transform* t = go.transform().parent(); t; t = t->parent()) {
            const te::GameObject& p = t->gameObject();
            if (p.getComponent<te::Canvas>()) return -1;
            const std::optional<Kind> k = boxKind(p);
            if (!k) continue;
            if (auto it = index.find(&p); it != index.end()) return it->second;
            ScreenElement e;
            e.kind = *k;
            e.name = pathOf(p);
            e.rect = e.ink = toImage(te::RectTransform::frameOf(p).screenBounds().intersection(screen), height);
            e.container = self(self, p);
            index[&p] = static_cast<int>(out.size());
            out.push_back(e);
            return index[&p];
        }
        return -1;
    };

    for (size_t i = 0; i < drawn.size(); ++i) {
        const auto& d = drawn[i];
        if (d.groupAlpha * d.graphic->color.a <= 0.01f || index.count(d.object)) continue;
        te::UiRect box = d.frame.screenBounds();
        if (d.clipped) box = box.intersection(d.clip);
        box = box.intersection(screen);
        if (box.width() <= 0 || box.height() <= 0) continue;
        ScreenElement e;
        if (auto* t = dynamic_cast<te::Text*>(d.graphic)) {
            // A label's soft shadow repeats the label itself.
            if (t->text().empty() || d.object->getComponent<UiTextShadow>()) continue;
            // A coin on its own is an icon (the flying coins of a reward), not a text.
            if (t->text() == "<sprite=0>") continue;
            const te::TextLayout& lay = t->layoutFor({d.frame.rect.width(), d.frame.rect.height()});
            const te::UiRect ink = screenBoundsOf(d.frame, inkOf(*t, lay, d.frame.rect));
            if (hidden(i, d.object, ink)) continue;
            e.kind = Kind::Text;
            e.text = t->text();
            e.ink = toImage(d.clipped ? ink.intersection(d.clip) : ink, height);
            e.fits = lay.width <= d.frame.rect.width() + kEps &&
                     lay.height() <= d.frame.rect.height() + kEps &&
                     te::Text::keepsWordsWhole(t->text(), lay, d.frame.rect.width());
            for (const te::TextLayout::Line& line : lay.lines)
                for (const te::TextLayout::Glyph& g : line.glyphs)
                    if (g.sprite < 0 && g.cp != ' ' && g.cp != '\t' &&
                        !te::Font::defaultFont().hasGlyph(g.cp))
                        e.drawable = false;
            texts[d.object] = static_cast<int>(out.size());
        } else if (const std::optional<Kind> k = boxKind(*d.object)) {
            if (hidden(i, d.object, box)) continue;
            e.kind = *k;
            e.ink = toImage(box, height);
            e.panel = *k == Kind::Window && d.groupAlpha * d.graphic->color.a > 0.3f;
        } else if (isStrike(*d.object, box)) {
            if (hidden(i, d.object, box)) continue;
            e.kind = Kind::Line;
            e.ink = toImage(box, height);
            auto it = texts.find(&d.object->transform().parent()->gameObject());
            e.label = it == texts.end() ? -1 : it->second;
        } else {
            continue;
        }
        e.name = pathOf(*d.object);
        e.rect = toImage(box, height);
        e.container = containerOf(containerOf, *d.object);
        if (e.kind != Kind::Text) index[d.object] = static_cast<int>(out.size());
        out.push_back(e);
    }
    return out;
}

bool ScreenCheck::overlap(const te::UiRect& a, const te::UiRect& b, float slack) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > slack &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > slack;
}

bool ScreenCheck::inside(const te::UiRect& inner, const te::UiRect& outer, float slack) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

std::vector<std::string> ScreenCheck::violations(const std::vector<ScreenElement>& els) {
    std::vector<std::string> out;
    auto within = [&](int e, int outer) {  // e lies in outer's tree
        for (int c = els[static_cast<size_t>(e)].container; c >= 0; c = els[static_cast<size_t>(c)].container)
            if (c == outer) return true;
        return false;
    };
    // A dialog's panel hides what lies beneath it: what is on it does not collide with that.
    auto apartByPanel = [&](int a, int b) {
        for (int c = els[static_cast<size_t>(b)].container; c >= 0; c = els[static_cast<size_t>(c)].container)
            if (els[static_cast<size_t>(c)].panel && !within(a, c) && a != c) return true;
        return false;
    };
    auto label = [&](const ScreenElement& e) {
        return std::string(kindName(e.kind)) + " " + e.name + (e.text.empty() ? "" : " \"" + e.text + "\"");
    };
    // Whether a card or a dialog's panel carries an element; otherwise it stands on the screen.
    auto onCard = [&](int e) {
        for (int c = els[static_cast<size_t>(e)].container; c >= 0; c = els[static_cast<size_t>(c)].container)
            if (els[static_cast<size_t>(c)].kind == Kind::Card || els[static_cast<size_t>(c)].panel)
                return true;
        return false;
    };
    const int n = static_cast<int>(els.size());
    for (int i = 0; i < n; ++i) {
        const ScreenElement& a = els[static_cast<size_t>(i)];
        if (a.kind == Kind::Text && !a.fits) out.push_back("does not fit its box: " + label(a));
        if (a.kind == Kind::Text && !a.drawable) out.push_back("letters the font lacks: " + label(a));
        if (a.kind == Kind::Board) {
            // The board is the game: loose texts and buttons keep off it, cards may cover it.
            for (int j = 0; j < n; ++j) {
                const ScreenElement& b = els[static_cast<size_t>(j)];
                const bool loose = b.kind == Kind::Text || b.kind == Kind::Button;
                if (loose && !onCard(j) &&
                    (b.kind == Kind::Button || b.container < 0 ||
                     els[static_cast<size_t>(b.container)].kind != Kind::Button) &&
                    overlap(a.ink, b.ink, 2.0f))
                    out.push_back("over the board: " + label(b));
            }
            continue;
        }
        if (a.kind == Kind::Line && a.label >= 0) {
            // A strike-through spans its label's letters, a few pixels either way.
            const te::UiRect& ink = els[static_cast<size_t>(a.label)].ink;
            if (std::abs(a.ink.min.x - ink.min.x) > 4 || std::abs(a.ink.max.x - ink.max.x) > 4)
                out.push_back("strike-through does not span its label: " + label(a) + " / " +
                              label(els[static_cast<size_t>(a.label)]));
        }
        // Sticking out of its own button, card or window over something else.
        if (a.container >= 0) {
            const ScreenElement& c = els[static_cast<size_t>(a.container)];
            if (!inside(a.ink, c.rect))
                out.push_back("sticks out of its " + std::string(kindName(c.kind)) + " " + c.name + ": " +
                              label(a));
        }
        for (int j = i + 1; j < n; ++j) {
            const ScreenElement& b = els[static_cast<size_t>(j)];
            // Windows stack by design; what is in one another's tree is contained, not overlapping;
            // a strike-through lies on its label.
            if (a.kind == Kind::Window || b.kind == Kind::Window || within(i, j) || within(j, i)) continue;
            if (b.kind == Kind::Board || a.label == j || b.label == i) continue;
            if (apartByPanel(i, j) || apartByPanel(j, i)) continue;
            if (!overlap(a.ink, b.ink)) continue;
            out.push_back(
                std::string(a.kind == Kind::Text && b.kind == Kind::Text ? "texts overlap: " : "overlap: ") +
                label(a) + " / " + label(b));
        }
    }
    return out;
}

}  // namespace tessera
