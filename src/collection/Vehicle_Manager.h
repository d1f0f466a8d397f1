#pragma once
// Shows the chosen body model of the scooper and hides the others. Both vehicle front-ends call it
// with the selected index.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace te {
class GameObject;
class Text;
}  // namespace te

namespace tessera {

class Vehicle_Manager : public te::Component {
public:
    static Vehicle_Manager* instance;
    static int currentVehicleIndex;
    /// Raised after every change.
    static te::Event<> onVehicleChange;

    std::vector<te::Ref<te::GameObject>> vehicles;  ///< the body models, by index
    te::Ref<te::Text> lbl_Index;

    void Awake() override;
    void OnDestroy() override;

    /// Shows model `index` (an index outside the models hides them all and is logged).
    void Select_Click(int index);
    /// Authoring aids: show currentVehicleIndex and write it into lbl_Index; step to the next model.
    void UpdateVehicle();
    void ChangeVehicle(bool isInitial);
    void ChangeTheme_Editor() { ChangeVehicle(false); }
};

}  // namespace tessera
