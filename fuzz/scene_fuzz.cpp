// The scene files: the input holds "scene.ooz", "scene.mtl" and
// "scene.ini" (two 16-bit lengths, then the three files); the scene is
// loaded with its materials and particles, animated to a few times and
// drawn through every camera it holds.
#include <vector>

#include "engine/render/engine.h"
#include "engine/render/pipeline.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "fuzz_common.h"
#include "resources/jpeg_writer.h"

namespace {

// The pictures the seeds' materials, lights and emitters name.
bool WritePictures() {
    std::vector<uint32_t> pixels(64 * 64);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    for (const char* name : {"tex.jpg", "flare.jpg"}) {
        const std::vector<uint8_t> jpeg = EncodeJpegWords(64, 64, pixels, 80);
        fuzz::WriteFile(name, jpeg.data(), jpeg.size());
    }
    return true;
}

const bool g_ready = fuzz::SetUp() && WritePictures();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    size_t oozSize = data[0] | static_cast<size_t>(data[1]) << 8;
    size_t mtlSize = data[2] | static_cast<size_t>(data[3]) << 8;
    data += 4, size -= 4;
    if (oozSize > size) oozSize = size;
    if (mtlSize > size - oozSize) mtlSize = size - oozSize;
    fuzz::WriteFile("scene.ooz", data, oozSize);
    fuzz::WriteFile("scene.mtl", data + oozSize, mtlSize);
    fuzz::WriteFile("scene.ini", data + oozSize + mtlSize, size - oozSize - mtlSize);

    static std::vector<uint32_t> frame(512 * 384);
    cEngineSoftware engine(512, 384, ".");
    engine.renderTarget = frame.data();
    fuzz::Guarded([&] {
        cScene scene(&engine);
        engine.AddScene(&scene);
        if (!Load(scene, "scene", true)) return;
        for (float time : {0.0f, 1.5f, 40.0f, -3.0f, 1e9f}) {
            scene.Animate(time);
            std::vector<cCamera*> cameras;
            scene.hierarchy.ForEach([&](const sHierarchyEntry& e) {
                if (e.object && e.object->kind == kNodeCamera) cameras.push_back(static_cast<cCamera*>(e.object));
            });
            // As an effect does: the viewport is the target's size.
            for (cCamera* camera : cameras) {
                camera->SetViewport(512, 384);
                RenderCamera(*camera);
            }
        }
    });
    return 0;
}
