#include "effects/scene_run/scene_run.h"

#include "base/services.h"
#include "engine/render/engine.h"
#include "engine/render/pipeline.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"

cSceneRun::cSceneRun(const char* base) : file_(std::string(base) + ".ooz") {
    if (!g_engine) FatalError("%s: no engine to load the scene for", file_.c_str());
    scene_ = std::make_unique<cScene>(g_engine);
    g_engine->AddScene(scene_.get());
    Load(*scene_, base, true);
}

cSceneRun::~cSceneRun() = default;

cCamera* cSceneRun::FindCamera(const char* name) const {
    cSceneObject* node = scene_->FindNode(name);
    if (!node || node->kind != kNodeCamera) FatalError("%s: no camera \"%s\"", file_.c_str(), name);
    return static_cast<cCamera*>(node);
}

cCamera* cSceneRun::Camera(const char* name, uint32_t width, uint32_t height) const {
    cCamera* camera = FindCamera(name);
    camera->SetViewport(width, height);
    return camera;
}

c3dObject* cSceneRun::Mesh(const char* name) const {
    cSceneObject* node = scene_->FindNode(name);
    if (!node || node->kind != kNodeMesh) FatalError("%s: no mesh \"%s\"", file_.c_str(), name);
    return static_cast<c3dObject*>(node);
}

sMaterial* cSceneRun::Material(const char* name) const {
    sMaterial* material = scene_->materials.FindByName(name);
    if (!material) FatalError("%s: no material \"%s\"", file_.c_str(), name);
    return material;
}

uint16_t cSceneRun::FramesPerSecond() const { return scene_->framesPerSecond; }

float cSceneRun::ElapsedFrames(uint32_t now, uint32_t t0) const {
    return static_cast<float>(static_cast<double>(now - t0) / (1000.0 / scene_->framesPerSecond));
}

void cSceneRun::Animate(cCamera* camera, float frame) {
    scene_->camera = camera;
    scene_->Animate(frame);
}

void cSceneRun::Draw(uint32_t* target) {
    g_engine->renderTarget = target;
    RenderCamera(*scene_->camera);
}
