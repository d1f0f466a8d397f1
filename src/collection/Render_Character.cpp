/*
 * Takes pictures of the models through a handshake between a routine and Update. CaptureAll shows
 * one model and raises isRead; Update writes one picture and lowers it. Both picture modes number
 * their files from m_count, which runs on from one capture to the next.
 */
#include "collection/Render_Character.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"

namespace tessera {

void Render_Character::TakeIcon_Render() {
    isRead = true;
    m_run = startRoutine(CaptureAll());
}

// The wait leaves Update time to take the picture before the next model replaces this one. The
// last model stays active at the end.
te::Routine Render_Character::CaptureAll() {
    for (size_t i = 0; i < characters.size(); ++i) {
        DisableAllCharacters();
        // An empty reference still takes its turn, with no model shown.
        if (te::GameObject* go = characters[i].get()) go->setActive(true);
        isRead = true;
        co_await te::wait(0.1f);
    }
}

void Render_Character::DisableAllCharacters() {
    for (auto& c : characters)
        if (te::GameObject* go = c.get()) go->setActive(false);
}

// At screen height 1920 and count 3 the name is "1920Char3.png". The callers raise the count after
// asking for the name, otherwise the next picture would overwrite this one.
std::string Render_Character::NextFileName() const {
    const std::string name = std::to_string(te::Screen::height()) + "Char" + std::to_string(m_count) + ".png";
    return (std::filesystem::path(dataPath) / name).string();
}

void Render_Character::Update() {
    if (!isRead) return;
    if (isTrans) {
        SaveScreenshotToFile(NextFileName());
        // Lowered even when nothing was rendered, so the number is used up either way.
        isRead = false;
        m_count += 1;
    } else {
        ScreenCapture();
    }
}

te::Picture Render_Character::Screenshot() {
    te::Camera* c = cam.get();
    if (!c) return {};
    return scene().system<te::RenderSystem>().renderToImage(*c, captureWidth, captureHeight);
}

te::Picture Render_Character::SaveScreenshotToFile(const std::string& fileName) {
    te::Picture pic = Screenshot();
    if (pic.empty()) {
        te::Log::warning("Render_Character: nothing rendered for {} (no OpenGL here)", fileName);
        return pic;
    }
    if (te::Png::write(fileName, pic, true)) te::Log::debug("{}", fileName);
    return pic;
}

void Render_Character::ScreenCapture() {
    te::Camera* c = cam.get();
    if (!c) return;
    // The screen as the player sees it: the screen's size and no alpha.
    te::Picture pic =
        scene().system<te::RenderSystem>().renderToImage(*c, te::Screen::width(), te::Screen::height());
    // isRead stays raised here, so the next Update tries again.
    if (pic.empty()) return;
    imageBytes = te::Png::encode(pic, false);
    const std::string file = NextFileName();
    m_count += 1;
    te::Log::debug("{}", file);
    if (!te::Png::write(file, pic, false)) te::Log::warning("Render_Character: {} could not be written", file);
    isRead = false;
}

}  // namespace tessera
