#pragma once
// Every scene data file of the game, read and checked before anything of the scene is built, so a
// bad file stops start-up before the scene holds any part of it.
#include <memory>
#include <string>

#include "app/scene/Localization.h"
#include "collection/CollectionData.h"
#include "economy/EconomyData.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/PlayData.h"
#include "services/ServicesData.h"
#include "settings/QualityData.h"
#include "settings/RemoteTuningData.h"
#include "settings/SettingsData.h"
#include "ui/UiSceneData.h"

namespace tessera {

struct SceneSources;

struct SceneData {
    te::LateFiles late;                     ///< the assets that come after the start (late-files.json)
    PlayData play;                          ///< data/play.json
    LevelData level;                        ///< data/level.json
    std::shared_ptr<LevelCatalog> catalog;  ///< the pictures and their play order
    UiSceneData english;                    ///< data/ui.json as authored
    UiSceneData ui;                         ///< the same with the run-time texts in the device language
    Translations translations;              ///< data/localization.json
    SettingsData settings;                  ///< data/settings.json with the settings options applied
    ServicesData services;                  ///< data/services.json
    RemoteTuningData remote;                ///< data/remote.json
    std::string remoteAddress;              ///< --remote-config, else remote.json's address
    CollectionData collection;              ///< data/collection.json
    QualityData quality;                    ///< data/quality.json
    EconomyData economy;                    ///< data/economy.json

    /// Reads every file in start-up order. On the first bad one (or bad option) returns false with
    /// `error` naming the file, the key and what is wrong.
    static bool read(const SceneSources& src, SceneData& out, std::string& error);
};

}  // namespace tessera
