// The ground of the scene effects' tests: the effect fixture plus an engine
// of the show's size installed as the show's engine, and small scenes
// written here: cameras on the -z axis looking at the origin, meshes of
// one flat-shaded white material (or a textured one) around it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "effect_fixture.h"
#include "engine/render/engine.h"

struct sTestMesh {
    std::string name{};
    std::vector<std::array<float, 3>> vertices{};
    std::vector<std::array<uint16_t, 3>> faces{};
    std::vector<std::array<float, 2>> uv{};  // per vertex; empty for none
    std::string material = "white";        // "white" (flat) or the name of a textured one
};

struct sTestScene {
    std::vector<std::string> cameras{"camera01"};
    float cameraDistance = 200.0f;
    std::vector<sTestMesh> meshes{};
    // A textured material of this name with this texture (no extension),
    // when not empty.
    std::string texturedMaterial{}, texture{};
    int fps = 30;
};

// A square of side 2 * half in the z = 0 plane, two faces, uv 0..1.
sTestMesh TestSquare(const std::string& name, float half);

// Writes base.ooz, base.mtl and base.ini into the working directory.
void WriteTestScene(const std::string& base, const sTestScene& scene);

class cSceneEffectFixture : public cEffectFixture {
public:
    cSceneEffectFixture(const std::vector<sPackEntry>& files, std::span<const sParameter> parameters, uint32_t startMs);
    ~cSceneEffectFixture();

    std::unique_ptr<cEngineSoftware> engine;

private:
    cEngineSoftware* previousEngine_;
};

// A picture of `width` x `height` with a pattern of its own per seed, as
// JPEG under a name ending ".jpg", else PNG.
void WriteTestPicture(const std::string& name, int width, int height, uint32_t seed);
