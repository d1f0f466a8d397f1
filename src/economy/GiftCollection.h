#pragma once
// What the retention gifts need of the collection their items belong to: unlock an item, and open
// the collection window on it. The scene binds it to the vehicle carousel.
#include <functional>

namespace tessera {

class GiftCollection {
public:
    std::function<void(int index)> UnlockCharacter;
    std::function<int()> getSelected;  ///< the chosen item (ScurrentSelected)
    std::function<void(int index)> setSelected;
    std::function<void()> UpdatePlacedIndex;
    std::function<void(bool isGift)> Character_Window_Click;
    /// Shows the object of item `index` (the gift's item appears in the window).
    std::function<void(int index)> ShowItem;
    /// Stores the chosen item: opening the window on the gift's item saves that one as the choice,
    /// and the player's own must be stored again once it is given back.
    std::function<void()> SaveSelection;
};

}  // namespace tessera
