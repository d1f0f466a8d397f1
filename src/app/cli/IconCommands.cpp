// `tessera icons --out DIR`: the web page's app icons, drawn by the game's renderer: the default
// vehicle in the collection's three-quarter view over the menu's day sky. Writes icon-192.png and
// icon-512.png (the vehicle fills most of the square) and icon-maskable-512.png (the vehicle smaller,
// so a launcher's circle or squircle mask never cuts it).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/cli/Commands.h"
#include "app/run/AppOptions.h"
#include "app/run/Paths.h"
#include "app/scene/VehicleModels.h"
#include "collection/CollectionData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"

namespace tessera {

namespace {

namespace fs = std::filesystem;

// Rendered at twice the size and averaged down: the offscreen target has no multisampling, and a
// 192-pixel icon's edges would stair-step.
constexpr int kSupersample = 2;

te::Picture renderVehicle(const CollectionData& data, int size) {
    const int full = size * kSupersample;
    auto gl = te::OffscreenContext::create(full, full);
    if (!gl) return {};
    te::Scene scene;
    te::Screen::setSize(full, full);
    te::GameObject& camGo = scene.createObject("iconCamera");
    // The collection tiles' camera, so the icon shows the vehicle as the garage does.
    camGo.transform().setPosition({0, 3.3f, -4.9f});
    camGo.transform().setEulerAngles({33, 0, 0});
    auto& cam = camGo.addComponent<te::Camera>();
    cam.fieldOfView = 30;
    cam.clearFlags = te::Camera::ClearFlags::SolidColor;
    cam.backgroundColor = te::Color(0, 0, 0, 0);
    te::GameObject& model = scene.createObject("iconVehicle");
    model.transform().setPosition({0, 0.25f, 0});
    model.transform().setEulerAngles({0, 145, 0});
    const int index = std::clamp(data.DEFAULT_CHAR_INDEX, 0, static_cast<int>(data.vehicles.size()) - 1);
    model.addComponent<te::MeshRenderer>(VehicleModels::mesh(data.vehicles[index].model),
                                         te::Material::create("Tessera/Lit"));
    te::SceneRunner runner(scene, 1.0f / 60);
    runner.runFor(1.0f / 60);
    const te::Picture big = scene.system<te::RenderSystem>().renderToImage(cam, full, full);
    if (big.empty()) return {};
    te::Picture out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Premultiplied average, so the transparent background's colour never bleeds in.
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < kSupersample; ++dy)
                for (int dx = 0; dx < kSupersample; ++dx) {
                    const te::Color c = big.pixel(x * kSupersample + dx, y * kSupersample + dy);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            out.setPixel(x, y, a > 0 ? te::Color(r / a, g / a, b / a, a / (kSupersample * kSupersample))
                                     : te::Color(0, 0, 0, 0));
        }
    return out;
}

// The vehicle (`share` of the side, centred) over the day sky's two colours, top to bottom.
te::Picture compose(const te::Picture& vehicle, int size, const CollectionData& data) {
    te::Picture icon(size, size);
    const int offset = (size - vehicle.width) / 2;
    for (int y = 0; y < size; ++y) {
        const te::Color sky = te::Color::Lerp(data.day.backgroundTop, data.day.backgroundMiddle,
                                              static_cast<float>(y) / (size - 1));
        for (int x = 0; x < size; ++x) {
            te::Color c(sky.r, sky.g, sky.b, 1);
            const int vx = x - offset, vy = y - offset;
            if (vx >= 0 && vy >= 0 && vx < vehicle.width && vy < vehicle.height) {
                const te::Color v = vehicle.pixel(vx, vy);
                c = te::Color::Lerp(c, te::Color(v.r, v.g, v.b, 1), v.a);
            }
            icon.setPixel(x, y, c);
        }
    }
    return icon;
}

int writeIcons(const AppOptions& o, const std::string& outDir) {
    const std::string assets = findAssetsDir(o);
    if (assets.empty()) return 1;
    auto load = CollectionData::Load((fs::path(assets) / "data" / "collection.json").string());
    if (!load) {
        std::fprintf(stderr, "tessera: %s\n", load.error.message().c_str());
        return 1;
    }
    const CollectionData& data = *load.value;
    std::error_code ec;
    fs::create_directories(outDir, ec);
    struct Icon {
        const char* file;
        int size;
        float share;  ///< of the side that the vehicle's square takes
    };
    // A maskable icon keeps what matters inside the circle of 80 % of its side; the vehicle's own
    // square has margins, so at 72 % of the side its corners stay within it.
    const Icon icons[] = {{"icon-192.png", 192, 1.0f}, {"icon-512.png", 512, 1.0f},
                          {"icon-maskable-512.png", 512, 0.72f}};
    for (const Icon& i : icons) {
        const te::Picture vehicle = renderVehicle(data, static_cast<int>(i.size * i.share));
        if (vehicle.empty()) {
            std::fprintf(stderr, "icons: no offscreen OpenGL here\n");
            return 1;
        }
        const fs::path path = fs::path(outDir) / i.file;
        if (!te::Png::write(path.string(), compose(vehicle, i.size, data), false)) {
            std::fprintf(stderr, "icons: could not write %s\n", path.string().c_str());
            return 1;
        }
    }
    std::printf("icons: %zu icons of vehicle %d into %s\n", std::size(icons), data.DEFAULT_CHAR_INDEX,
                outDir.c_str());
    return 0;
}

}  // namespace

void registerIconCommands(CLI::App& app, AppOptions& options, CommandAction& action) {
    auto out = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("icons", "Draw the web page's app icons (192, 512 and maskable 512 px)");
    cmd->add_option("--out", *out, "Folder to write the icon PNGs into")->required()->check(notEmpty());
    cmd->fallthrough();
    cmd->callback([&options, &action, out] {
        action = [&options, out] { return writeIcons(options, *out); };
    });
}

}  // namespace tessera
