#include "app/run/StorageNotice.h"

#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/platform/local/NotificationCenter.h"
#include "engine/storage/StorageHealth.h"

namespace tessera {

StorageNotice::StorageNotice(te::Scene& scene) : m_scene(scene) {}

void StorageNotice::onEndOfFrame() {
    tell();
}

void StorageNotice::onApplicationQuit() {
    tell();  // the last save at quit may be the first that fails: the player still hears of it
}

void StorageNotice::tell() {
    for (const te::StorageHealth::Problem& p : te::StorageHealth::takeUnannounced()) {
        std::fprintf(stderr, "tessera: %s\n", p.message.c_str());
        std::fflush(stderr);
        m_scene.system<te::NotificationCenter>().showNotice("Progress not saved", p.message);
        m_told.push_back(p.message);
    }
}

}  // namespace tessera
