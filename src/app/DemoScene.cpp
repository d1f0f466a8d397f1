/*
 * Builds a self-contained scene in code: a gradient-sky camera, a board carrying a floor, a
 * picture of coloured cubes and a heap of loose ones, and a looping firework. Floor and cubes are
 * children of the board, so the one component on it turns them all together by writing the board's
 * rotation every frame. Camera and firework sit outside the board and stay put while it turns. The
 * same component tallies input and prints the totals on quit.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace tessera {

namespace {

// Turns the board while the finger drags sideways; counts what it saw.
class DemoSpin : public te::Component {
public:
    void Update() override {
        const auto& in = scene().input();
        if (in.keyDownThisFrame(te::Key::Escape)) ++m_backs;
        if (in.pointerDownThisFrame()) {
            ++m_presses;
            // Restarting from the press point makes dx zero on this frame; otherwise the board
            // would jump by the distance between the last drag's end and the new press.
            m_last = in.pointerPosition();
        }
        if (in.pointerHeld()) {
            float dx = in.pointerPosition().x - m_last.x;
            if (dx != 0) ++m_moves;
            // A quarter degree per unit of pointer travel, so a drag of 100 turns the board 25
            // degrees. The angle is kept here and carries over between drags.
            m_angle += dx * 0.25f;
            m_last = in.pointerPosition();
        }
        transform().setLocalEulerAngles({0, m_angle, 0});
    }
    void OnApplicationQuit() override {
        std::printf("demo: presses=%d drag_moves=%d back=%d\n", m_presses, m_moves, m_backs);
    }

private:
    // m_moves counts frames in which the held pointer moved, not whole drags.
    int m_presses = 0, m_moves = 0, m_backs = 0;
    float m_angle = 0;
    te::Vector2 m_last{0, 0};
};

// Expects h from 0 to 1. With h = 0, s = 0.7, v = 1 the clamped ramps are 1, 0, 0, and the
// saturation step lifts them to 1, 0.3, 0.3, a soft red.
te::Color hsv(float h, float s, float v) {
    float r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
    auto c = [&](float x) { return ((std::clamp(x, 0.0f, 1.0f) - 1) * s + 1) * v; };
    return te::Color(c(r), c(g), c(b), 1);
}

}  // namespace

void buildDemoScene(te::Scene& scene, const AppOptions&) {
    te::Time::setTargetFrameRate(60);

    auto& camGo = scene.createObject("Main Camera");
    camGo.setTag("MainCamera");
    camGo.transform().setPosition({0, 17, -15});
    camGo.transform().setEulerAngles({50, 0, 0});
    auto& cam = camGo.addComponent<te::Camera>();
    cam.fieldOfView = 55;
    cam.clearFlags = te::Camera::ClearFlags::Gradient;
    cam.gradientTop = te::Color::FromBytes(120, 190, 255);
    cam.gradientBottom = te::Color::FromBytes(255, 170, 200);
    cam.fog = {true, te::Color::FromBytes(255, 190, 210), 28, 60};

    auto& board = scene.createObject("Board");
    board.addComponent<DemoSpin>();

    // Floor: one quad, one grid tile per cell.
    const int w = 16, h = 20;
    auto floorMat = te::Material::create("Tessera/Unlit");
    floorMat->setMainTexture(
        te::Texture::grid(32, 3, te::Color::FromBytes(200, 200, 215), te::Color::white()));
    floorMat->setMainTextureScale({float(w), float(h)});
    auto& floor = scene.createObject("baseGrid_Square", &board.transform());
    floor.transform().setLocalEulerAngles({90, 0, 0});
    floor.transform().setLocalScale({float(w), float(h), 1});
    floor.addComponent<te::MeshRenderer>(te::Mesh::quad(), floorMat);

    // The picture: one cube per cell, each with its own mesh copy in one colour.
    auto holeMat = te::Material::create("Tessera/Lit");
    auto cube = te::Mesh::cube();
    for (int r = 0; r < h; ++r)
        for (int i = 0; i < w; ++i) {
            auto& go = scene.createObject("hole", &board.transform());
            // Subtracting half of w - 1 centres the grid on the board: columns run from -7.5 to
            // 7.5, rows from -9.5 to 9.5.
            go.transform().setLocalPosition({i - (w - 1) / 2.0f, 0.5f, r - (h - 1) / 2.0f});
            go.transform().setLocalScale(te::Vector3(0.9f));
            auto& mr = go.addComponent<te::MeshRenderer>(cube, holeMat);
            // Hue follows distance from the centre, giving rings. The corner cells are about 12.1
            // away, a hue near 0.86, so fmod wraps only if the grid grows.
            float d = std::hypot(i - (w - 1) / 2.0f, r - (h - 1) / 2.0f);
            mr.mesh()->setColors(std::vector<te::Color>(24, hsv(std::fmod(d / 14.0f, 1.0f), 0.7f, 1.0f)));
        }

    // A heap of loose cubes that share one material.
    auto looseMat = te::Material::create("Tessera/Outline");
    looseMat->setColor(te::Color::FromBytes(255, 120, 60));
    looseMat->setFloat("_OutlineWidth", 0.05f);
    for (int k = 0; k < 60; ++k) {
        auto& go = scene.createObject("loose", &board.transform());
        int layer = k / 20, slot = k % 20;
        // Twenty cubes per ring stand 18 degrees apart; each layer is turned about 9 degrees
        // further, so its cubes sit roughly over the gaps below.
        float a = slot * 6.2831853f / 20 + layer * 0.16f;
        go.transform().setLocalPosition({std::sin(a) * 1.6f, 0.5f + layer, -11 + std::cos(a) * 1.6f});
        go.transform().setLocalEulerAngles({0, a * 57.3f, 0});
        go.addComponent<te::MeshRenderer>(cube, looseMat);
    }

    auto& fx = scene.createObject("win_Fireworks");
    fx.transform().setPosition({0, 8, 2});
    auto& ps = fx.addComponent<te::ParticleSystem>();
    // The preset replaces all settings, so the overrides must come after it.
    ps.settings = te::ParticleSystem::firework();
    ps.settings.loop = true;
    ps.settings.emissionRate = 60;
    ps.settings.duration = 2;
    ps.play();
}

}  // namespace tessera
