#include "app/scene/TilePictures.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace tessera {

void TilePictures::setSource(std::string assetsDir, te::LateFiles late) {
    m_assetsDir = std::move(assetsDir);
    m_late = std::move(late);
}

void TilePictures::add(te::Image& image, const std::string& file, bool first) {
    image.setEnabled(false);  // without its picture it would be a white box
    Entry e{te::Ref<te::Image>(&image), file};
    if (first)
        m_pending.insert(m_pending.begin(), std::move(e));
    else
        m_pending.push_back(std::move(e));
}

TilePictures::Outcome TilePictures::load(const Entry& e) {
    te::Image* image = e.image.get();
    if (!image) return Outcome::Failed;
    std::shared_ptr<te::Sprite>& sprite = m_decoded[e.file];
    if (!sprite) {
        const std::filesystem::path path = std::filesystem::path(m_assetsDir) / e.file;
        std::error_code ec;
        if (m_late.isLate(e.file) && !std::filesystem::exists(path, ec)) {
            m_decoded.erase(e.file);
            return Outcome::Waiting;
        }
        te::Sprite::Load loaded = te::Sprite::loadPng(path.string());
        if (!loaded.sprite) {
            te::Log::warning("collection: no picture {} ({})", e.file, loaded.error);
            m_decoded.erase(e.file);
            return Outcome::Failed;
        }
        sprite = std::move(loaded.sprite);
    }
    image->sprite = sprite;
    image->setEnabled(true);
    return Outcome::Shown;
}

void TilePictures::loadAll() {
    std::erase_if(m_pending, [&](const Entry& e) { return load(e) != Outcome::Waiting; });
}

void TilePictures::Update() {
    // The first frame's update runs before it is drawn, and it has enough to do.
    if (scene().clock().frameCount <= 1) return;
    int budget = perFrame;
    for (auto it = m_pending.begin(); it != m_pending.end() && budget > 0;) {
        // The late files come all at once: while one is missing, so are the others.
        if (load(*it) == Outcome::Waiting) break;
        --budget;
        it = m_pending.erase(it);
    }
}

}  // namespace tessera
