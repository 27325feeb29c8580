/*
 * These are the helpers and the scene wrapper that the scene effects share: converting time to
 * scene frames, turning nodes from saved matrices, and name lookups that end the program through
 * FatalError when a node is missing or of the wrong kind. The run owns its scene and registers it
 * with the global engine before loading it. Draw renders through the camera that Animate last set,
 * so Animate must run first.
 */
#include "effects/scene_run/scene_run.h"

#include <cmath>

#include "base/services.h"
#include "engine/render/engine.h"
#include "engine/render/pipeline.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"

cMatrix TurnedOrientation(const cMatrix& s, float ax, float ay, float az) {
    const float cx = std::cos(ax), sx = std::sin(ax);
    const float cy = std::cos(ay), sy = std::sin(ay);
    const float cz = std::cos(az), sz = std::sin(az);
    const cMatrix rx(1, 0, 0, 0, cx, sx, 0, -sx, cx);
    const cMatrix ry(cy, 0, -sy, 0, 1, 0, sy, 0, cy);
    const cMatrix rz(cz, sz, 0, -sz, cz, 0, 0, 0, 1);
    // The factors multiply in this order, and matrix products do not commute, so reordering them
    // gives a different orientation.
    return s * rx * ry * rz;
}

float AdvancedPosition(float position, uint32_t elapsed, double framesPerSecond, float speed) {
    // For example, 40 ms at 25 frames per second and speed 1 gives 40 / 40 = 1 frame. The sum is
    // formed in double and rounded to float only once.
    return static_cast<float>(position + elapsed / (1000.0 / framesPerSecond) * speed);
}

sMaterial* FirstFaceMaterial(const c3dObject& mesh, const char* file) {
    sMaterial* material = mesh.faces.empty() ? nullptr : mesh.faces[0].material;
    if (!material) FatalError("%s: mesh \"%s\" has no faces to take the material from", file, mesh.name.CStr());
    return material;
}

void sNodeTurn::Start(const cSceneObject& node, uint32_t now) {
    orientation = node.matrix;
    rotation = node.rotationMatrix;
    ax = ay = az = 0.0f;
    last = now;
}

void sNodeTurn::Apply(uint32_t now, float xSpeed, float ySpeed, float zSpeed,
                      std::initializer_list<cSceneObject*> nodes) {
    const uint32_t elapsed = now - last;
    // Milliseconds times speed times 0.001 makes the speed an angle per second: 500 ms at 2.0 adds
    // 1.0. The unsigned subtraction above keeps elapsed correct across a clock wrap.
    ax = static_cast<float>(ax + elapsed * xSpeed * 0.001);
    ay = static_cast<float>(ay + elapsed * ySpeed * 0.001);
    az = static_cast<float>(az + elapsed * zSpeed * 0.001);
    last = now;
    Turn(ax, ay, az, nodes);
}

void sNodeTurn::Turn(float x, float y, float z, std::initializer_list<cSceneObject*> nodes) const {
    // Both matrices are rebuilt from the copies saved at Start each time, and the angles are
    // totals since Start, so repeated turns never compound rounding error.
    const cMatrix world = TurnedOrientation(orientation, x, y, z);
    const cMatrix turn = TurnedOrientation(rotation, x, y, z);
    for (cSceneObject* node : nodes) {
        node->matrix = world;
        node->rotationMatrix = turn;
    }
}

// file_ is set in the initializer list so that the fatal messages in the body can already name it.
cSceneRun::cSceneRun(const char* base) : file_(std::string(base) + ".ooz") {
    if (!g_engine) FatalError("%s: no engine to load the scene for", file_.c_str());
    scene_ = std::make_unique<cScene>(g_engine);
    g_engine->AddScene(scene_.get());
    Load(*scene_, base, true);
}

cSceneRun::~cSceneRun() = default;

cCamera* cSceneRun::FindCamera(const char* name) const {
    cSceneObject* node = scene_->FindNode(name);
    // The kind check is what makes the static_cast below valid.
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
    // For example, 1000 ms at 30 frames per second gives 30 frames.
    return AdvancedPosition(0.0f, now - t0, scene_->framesPerSecond, 1.0f);
}

void cSceneRun::Animate(cCamera* camera, float frame) {
    scene_->camera = camera;
    scene_->Animate(frame);
}

void cSceneRun::Draw(uint32_t* target) {
    // The render target is engine-wide state, so each Draw sets it again for its own buffer before
    // rendering.
    g_engine->renderTarget = target;
    RenderCamera(*scene_->camera);
}
