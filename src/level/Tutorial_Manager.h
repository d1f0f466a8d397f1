#pragma once
// The tutorial window shown to first-time players.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Velo_Events;

class Tutorial_Manager : public te::Component {
public:
    static Tutorial_Manager* instance;

    te::Ref<Velo_Events> velo_Tutorial;  ///< the tutorial window

    void Awake() override;
    void OnDestroy() override;
};
