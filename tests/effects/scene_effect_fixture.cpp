/*
 * Writes small test scenes and patterned pictures into the working directory, and builds a fixture
 * that puts a software engine of the frame's size in place of the global engine. WriteTestScene
 * combines meshes (from TestSquare or given by hand), cameras and materials into a scene file, a
 * material file and a particle settings file. The fixture stores the previous global engine when
 * it is built and puts it back when it is destroyed, so fixtures should end in the reverse order
 * they were made.
 */
#include "scene_effect_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "resources/jpeg_writer.h"
#include "resources/png_writer.h"
#include "scenes/scene_writer.h"

namespace {

void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

}  // namespace

sTestMesh TestSquare(const std::string& name, float half) {
    sTestMesh m;
    m.name = name;
    m.vertices = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    m.faces = {{0, 1, 2}, {0, 2, 3}};
    m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return m;
}

void WriteTestScene(const std::string& base, const sTestScene& scene) {
    cSceneWriter w;
    w.Scene(base, 0, 100);
    w.Material({"white", "", "", 0.3f, 1, 0, 0});
    std::vector<sMaterialBlockOut> blocks{{.name = "white", .shading = "f", .colour = Vec3{1, 1, 1}}};
    if (!scene.texturedMaterial.empty()) {
        w.Material({scene.texturedMaterial, scene.texture, "", 0.3f, 2, 0, 0});
        blocks.push_back({.name = scene.texturedMaterial, .mapping = "p"});
    }
    for (const sTestMesh& m : scene.meshes) {
        sMeshOut out;
        out.name = m.name;
        // Any material other than "white" maps to number 2, the textured one, even when
        // scene.texturedMaterial is empty and no second material was written.
        out.materialNumber = m.material == "white" ? 1 : 2;
        for (const auto& v : m.vertices) out.vertices.push_back({v[0], v[1], v[2]});
        for (const auto& f : m.faces) out.faces.push_back({f[0], f[1], f[2], 0, 0});
        if (!m.uv.empty()) {
            for (const auto& t : m.uv) out.textureVertices.push_back({t[0], t[1], 0});
            // Uv coordinates are stored per vertex, so the texture faces use the same indices as
            // the geometry faces.
            for (const auto& f : m.faces) out.textureFaces.push_back({f[0], f[1], f[2]});
        }
        w.Mesh(out);
    }
    for (const std::string& name : scene.cameras) {
        sCameraOut camera;
        camera.name = name;
        // Each camera sits on the -z axis at cameraDistance, with a ".Target" helper as its child.
        camera.placement->position = {0, 0, -scene.cameraDistance};
        w.Camera(camera);
        sHelperOut target;
        target.name = name + ".Target";
        target.parent = name;
        w.Helper(target);
    }
    std::string error;
    // On a failed save, ASSERT_TRUE returns from this function, so the .mtl and .ini files are
    // never written.
    ASSERT_TRUE(w.Save(base + ".ooz", &error)) << error;
    WriteText(base + ".mtl", MaterialFileText(blocks));
    sParticleFileOut particles;
    particles.fps = static_cast<float>(scene.fps);
    WriteText(base + ".ini", ParticleFileText(particles));
}

cSceneEffectFixture::cSceneEffectFixture(const std::vector<sPackEntry>& files, std::span<const sParameter> parameters,
                                         uint32_t startMs)
    : cEffectFixture(files, parameters, startMs),
      engine(std::make_unique<cEngineSoftware>(kFrameWidth, kFrameHeight, ".")),
      previousEngine_(g_engine) {
    // Both targets point at the fixture's frame, so the engine draws straight into the buffer the
    // tests inspect.
    engine->renderTarget = engine->defaultRenderTarget = frame();
    g_engine = engine.get();
}

cSceneEffectFixture::~cSceneEffectFixture() { g_engine = previousEngine_; }

void WriteTestPicture(const std::string& name, int width, int height, uint32_t seed) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] =
                ((x * 3 + seed * 40) & 0xFF) << 16 | ((y * 5 + seed * 90) & 0xFF) << 8 | ((x + y + seed * 70) & 0xFF);
    if (name.ends_with(".jpg")) {
        std::vector<unsigned char> jpeg = EncodeJpegWords(width, height, pixels, 90);
        WriteText(name, std::string(jpeg.begin(), jpeg.end()));
    } else {
        std::string error;
        ASSERT_TRUE(WritePng(name, pixels.data(), width, height, &error)) << error;
    }
}
