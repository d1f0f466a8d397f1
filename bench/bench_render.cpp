// Frame time of the render system beside a plain instanced-draw program on the same context, the
// same cubes and the same camera, and the render system's own CPU work per frame; and the game's
// real frame (BM_GameFrame): the shipped scene on a shipped board, drawn as the shipped quality
// profile draws it (shadows, edge smoothing) or with 4x multisampling in its place.
//
//   build/<name>-rel/bench/bench_render
//
// Each GL frame ends with glFinish, so the time covers the software rasteriser finishing the frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <vector>

#include <filesystem>
#include <string>

#include "app/scene/SceneBuilder.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr int kW = 540, kH = 960;

te::OffscreenContext* context() {
    static std::unique_ptr<te::OffscreenContext> ctx = te::OffscreenContext::create(kW, kH);
    return ctx.get();
}

// A square field of n cubes, each with its own mesh copy in one colour (a picture board), under a
// camera that sees all of them.
struct Field {
    te::Scene scene;
    te::Camera* cam = nullptr;
    std::vector<float> instances;  // the same cubes for the plain program: matrix + colour

    explicit Field(int n) {
        int side = int(std::ceil(std::sqrt(double(n))));
        auto& camGo = scene.createObject("Main Camera");
        camGo.transform().setPosition({0, side * 1.1f, -side * 0.55f});
        camGo.transform().setEulerAngles({65, 0, 0});
        cam = &camGo.addComponent<te::Camera>();
        cam->fieldOfView = 60;
        cam->farClipPlane = side * 4.0f;
        auto mat = te::Material::create("Tessera/Lit");
        auto cube = te::Mesh::cube();
        for (int k = 0; k < n; ++k) {
            auto& go = scene.createObject("cube");
            go.transform().setPosition({k % side - side / 2.0f, 0.5f, k / side - side / 2.0f});
            go.transform().setLocalScale(te::Vector3(0.8f));
            auto& mr = go.addComponent<te::MeshRenderer>(cube, mat);
            te::Color c(float(k % 7) / 7, float(k % 11) / 11, float(k % 13) / 13, 1);
            mr.mesh()->setColors(std::vector<te::Color>(24, c));
            const te::Matrix4& m = go.transform().localToWorldMatrix();
            instances.insert(instances.end(), &m[0][0], &m[0][0] + 16);
            instances.insert(instances.end(), {c.r, c.g, c.b, c.a});
        }
    }
};

// The plain program: one cube VBO, one streamed instance buffer, one instanced draw, a lit shader.
struct Plain {
    GLuint prog = 0, vao = 0, vbo = 0, ebo = 0, inst = 0;
    GLint vp = -1;
    int indexCount = 0;

    Plain() {
        const char* vs = R"(#version 330 core
layout(location=0) in vec3 p; layout(location=1) in vec3 n;
layout(location=4) in vec4 m0; layout(location=5) in vec4 m1; layout(location=6) in vec4 m2;
layout(location=7) in vec4 m3; layout(location=8) in vec4 c;
uniform mat4 vp; out vec4 col;
void main() { mat4 m = mat4(m0, m1, m2, m3); gl_Position = vp * m * vec4(p, 1.0);
  float d = max(dot(normalize(mat3(m) * n), normalize(vec3(0.35, 1.0, -0.6))), 0.0);
  col = vec4(c.rgb * (0.55 + 0.45 * d), c.a); })";
        const char* fs = R"(#version 330 core
in vec4 col; out vec4 o; void main() { o = col; })";
        auto sh = [](GLenum t, const char* s) {
            GLuint h = glCreateShader(t);
            glShaderSource(h, 1, &s, nullptr);
            glCompileShader(h);
            return h;
        };
        prog = glCreateProgram();
        glAttachShader(prog, sh(GL_VERTEX_SHADER, vs));
        glAttachShader(prog, sh(GL_FRAGMENT_SHADER, fs));
        glLinkProgram(prog);
        vp = glGetUniformLocation(prog, "vp");
        auto cube = te::Mesh::cube();
        std::vector<float> v;
        for (int i = 0; i < cube->vertexCount(); ++i) {
            auto p = cube->vertices()[i], n = cube->normals()[i];
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * 4), v.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
        glGenBuffers(1, &ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cube->triangles().size() * 4),
                     cube->triangles().data(), GL_STATIC_DRAW);
        indexCount = int(cube->triangles().size());
        glGenBuffers(1, &inst);
        glBindBuffer(GL_ARRAY_BUFFER, inst);
        for (GLuint a = 0; a < 5; ++a) {
            glEnableVertexAttribArray(4 + a);
            glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, 80,
                                  reinterpret_cast<void*>(uintptr_t(a * 16)));
            glVertexAttribDivisor(4 + a, 1);
        }
        glBindVertexArray(0);
    }
    ~Plain() {
        glDeleteProgram(prog);
        glDeleteVertexArrays(1, &vao);
        GLuint b[3] = {vbo, ebo, inst};
        glDeleteBuffers(3, b);
    }
    void frame(const te::Camera& cam, const std::vector<float>& instances) {
        glBindFramebuffer(GL_FRAMEBUFFER, te::RenderContext::framebuffer());
        glViewport(0, 0, kW, kH);
        glClearColor(0.2f, 0.3f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glUseProgram(prog);
        te::Matrix4 m = cam.projectionMatrix(float(kW) / kH) * cam.viewMatrix();
        glUniformMatrix4fv(vp, 1, GL_FALSE, glm::value_ptr(m));
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, inst);
        // Streamed every frame, as moving cubes need.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * 4), instances.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(instances.size() / 20));
        glBindVertexArray(0);
    }
};

void BM_PlainInstanced(benchmark::State& state) {
    if (!context()) return state.SkipWithError("no offscreen OpenGL");
    Field field(int(state.range(0)));
    te::RenderContext::setGlAvailable(true);
    Plain plain;
    for (auto _ : state) {
        plain.frame(*field.cam, field.instances);
        glFinish();
    }
}

void BM_RenderSystemFrame(benchmark::State& state) {
    if (!context()) return state.SkipWithError("no offscreen OpenGL");
    Field field(int(state.range(0)));
    te::RenderContext::setGlAvailable(true);
    auto& rs = field.scene.system<te::RenderSystem>();
    for (auto _ : state) {
        field.scene.step(1.0f / 60);
        glFinish();
    }
    state.counters["draw_calls"] = rs.stats().drawCalls;
}

// Both in one loop, frame about, so a load change on the shared machine hits both alike; the
// counters give each one's mean frame and the ratio.
void BM_Interleaved(benchmark::State& state) {
    if (!context()) return state.SkipWithError("no offscreen OpenGL");
    Field field(int(state.range(0)));
    te::RenderContext::setGlAvailable(true);
    Plain plain;
    using Clock = std::chrono::steady_clock;
    double plainS = 0, oursS = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        plain.frame(*field.cam, field.instances);
        glFinish();
        auto t1 = Clock::now();
        field.scene.step(1.0f / 60);
        glFinish();
        auto t2 = Clock::now();
        plainS += std::chrono::duration<double>(t1 - t0).count();
        oursS += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["plain_ms"] = plainS / n * 1000;
    state.counters["ours_ms"] = oursS / n * 1000;
    state.counters["ratio"] = oursS / plainS;
}

// Our CPU work alone: scene traversal, batching and building the instance data, without GL.
void BM_RenderSystemCpu(benchmark::State& state) {
    Field field(int(state.range(0)));
    auto& rs = field.scene.system<te::RenderSystem>();
    for (auto _ : state) {
        rs.prepareFrame();
        benchmark::DoNotOptimize(rs.batches().data());
    }
    state.counters["batches"] = rs.stats().batches;
}

// The CPU side of BM_RenderSystemFrame's frame, the same scene: Scene::step and the render
// system's preparation of the frame (traversal, batching, instance data) that a GL frame does
// within it, with no GL call. The null backend alone prepares nothing (it draws nothing), so a
// bare step would time only the empty frame loop.
void BM_SceneStepCpu(benchmark::State& state) {
    Field field(int(state.range(0)));
    te::RenderContext::setGlAvailable(false);
    auto& rs = field.scene.system<te::RenderSystem>();
    for (auto _ : state) {
        field.scene.step(1.0f / 60);
        rs.prepareFrame();
        benchmark::DoNotOptimize(rs.batches().data());
    }
    state.counters["batches"] = rs.stats().batches;
}

// The same while every cube moves each frame (transforms recomputed), as a settling heap does.
void BM_RenderSystemCpuMoving(benchmark::State& state) {
    Field field(int(state.range(0)));
    auto& rs = field.scene.system<te::RenderSystem>();
    std::vector<te::Transform*> ts;
    for (te::GameObject* go : field.scene.roots()) ts.push_back(&go->transform());
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        for (te::Transform* tr : ts)
            tr->setLocalPosition(tr->localPosition() + te::Vector3(0, std::sin(t) * 0.001f, 0));
        rs.prepareFrame();
        benchmark::DoNotOptimize(rs.batches().data());
    }
}

}  // namespace

// The real game on one shipped picture (its own catalogue), started by a tap, the scooper still.
// Args: board (0 the first, 1 the widest, 2 the largest), anti-aliasing (0 the shipped profile's,
// 1 4x multisampling instead).
void BM_GameFrame(benchmark::State& state) {
    if (!context()) return state.SkipWithError("no offscreen OpenGL");
    const char* pictures[] = {"00_arrow.png", "31_bird.png", "33_target.png"};
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tessera-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "catalog");
    fs::create_directories(dir / "data");
    fs::copy_file(fs::path(TESSERA_SOURCE_DIR) / "assets" / "levels" / pictures[state.range(0)],
                  dir / "catalog" / pictures[state.range(0)], fs::copy_options::overwrite_existing);
    te::PlayerPrefs::deleteAll();
    {
        te::Scene scene;
        te::Screen::setSize(kW, kH);
        tessera::SceneSources src;
        src.assetsDir = std::string(TESSERA_SOURCE_DIR) + "/assets";
        src.dataDir = (dir / "data").string();
        src.catalogDir = (dir / "catalog").string();
        src.headless = true;
        tessera::GameScene refs;
        std::string error;
        if (!tessera::buildGameScene(scene, src, refs, error)) {
            state.SkipWithError(error.c_str());
        } else {
            te::SceneRunner runner(scene, 1.0f / 60);
            te::RenderContext::setGlAvailable(false);
            runner.runFor(0.5f);
            runner.tap({kW / 2.0f, kH * 0.1f});
            runner.runFor(1.5f);
            te::RenderContext::setGlAvailable(true);
            if (state.range(1) == 1) {
                te::QualitySettings::setEdgeSmoothing(false);
                te::QualitySettings::setAntiAliasing(4);
            }
            runner.step();
            for (auto _ : state) {
                runner.step();
                glFinish();
            }
        }
    }
    te::QualitySettings::reset();
    te::PlayerPrefs::deleteAll();
    fs::remove_all(dir);
}

BENCHMARK(BM_GameFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(BM_PlainInstanced)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSystemFrame)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Interleaved)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_RenderSystemCpu)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneStepCpu)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSystemCpuMoving)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
