/*
 * Passes a tap on to the tile bound in parentElement, picking the handler by btn_type; with no
 * tile bound the tap does nothing.
 */
#include "collection/ch_button.h"

#include "collection/ch_element.h"

namespace tessera {

void ch_button::btn_Click() {
    ch_element* e = parentElement.get();
    if (!e) return;
    switch (btn_type) {
        case BUTTON_TYPE::VIDEO: e->Video_Click(); break;
        case BUTTON_TYPE::SELECT: e->Select_Click(); break;
        case BUTTON_TYPE::COIN: e->Coin_Click(); break;
        case BUTTON_TYPE::DISTANCE: e->Distance_Click(); break;
    }
}

}  // namespace tessera
