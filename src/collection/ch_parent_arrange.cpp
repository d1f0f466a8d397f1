/*
 * Places the ch_element tiles under this object in a grid and fills their references by searching
 * each tile's descendants for fixed object names. The names in the hierarchy must match the
 * strings here exactly, and a name that is not found leaves its reference null. The buttons are
 * tied back to their tile by depth instead of by name.
 */
#include "collection/ch_parent_arrange.h"

#include <string_view>
#include <vector>

#include "collection/ch_button.h"
#include "collection/ch_element.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tessera {

namespace {

// Searches depth first and never matches root itself. When a name occurs twice, the first one met
// in child order wins, even if it lies deeper than the other.
te::GameObject* findByName(te::GameObject& root, std::string_view name) {
    for (te::Transform* c : root.transform().children()) {
        te::GameObject& go = c->gameObject();
        if (go.name() == name) return &go;
        if (te::GameObject* deeper = findByName(go, name)) return deeper;
    }
    return nullptr;
}

template <class T>
T* componentByName(te::GameObject& root, std::string_view name) {
    te::GameObject* go = findByName(root, name);
    return go ? go->getComponent<T>() : nullptr;
}

}  // namespace

void ch_parent_arrange::Arrange_Characters() {
    int i = 0;
    for (te::Transform* child : transform().children()) {
        te::GameObject& tile = child->gameObject();
        auto* e = tile.getComponent<ch_element>();
        if (!e) continue;
        // The remainder picks the column and the integer division the row: with both offsets at
        // 100, tile 0 goes to (-100, 0), tile 1 to (100, 0) and tile 2 to (-100, 100). Children
        // without a ch_element do not advance i, so they leave no gap.
        const te::Vector3 at(i % 2 == 0 ? -xOffSet : xOffSet, yOffset * static_cast<float>(i / 2), 0);
        if (auto* rt = tile.getComponent<te::RectTransform>())
            rt->setAnchoredPosition({at.x, at.y});
        else
            tile.transform().setLocalPosition(at);
        ++i;

        std::vector<ch_button*> buttons;
        tile.getComponentsInChildren(buttons, true);
        for (ch_button* b : buttons) {
            // The tile has to sit exactly two levels above its button. At another depth
            // parentElement ends up null and btn_Click ignores the tap.
            const te::Transform* up = b->transform().parent();
            up = up ? up->parent() : nullptr;
            b->parentElement = up ? up->gameObject().getComponent<ch_element>() : nullptr;
        }
        e->ch_Image = componentByName<te::Image>(tile, "ch_Image");
        e->video_btn = findByName(tile, "UIB - btn_ch_Video");
        e->select_btn = findByName(tile, "UIB - btn__ch_Select");
        e->coin_btn = findByName(tile, "UIB - btn_ch_Coins");
        e->distance_btn = findByName(tile, "UIB - btn_ch_Distance");
        e->gift_tag = findByName(tile, "TAG_ch_Gift");
        e->lbl_require_coin = componentByName<te::Text>(tile, "LBL_Coin_Amount");
        e->lbl_require_video = componentByName<te::Text>(tile, "LBL_Video_Amount");
        e->lbl_require_distance = componentByName<te::Text>(tile, "LBL_Distance_Amount");
    }
}

}  // namespace tessera
