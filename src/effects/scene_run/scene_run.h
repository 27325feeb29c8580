// One scene loaded for one effect: built on the show's engine, registered
// with it and loaded (scene, material and particle file) by base name. The
// scene effects look their cameras and meshes up through it, advance it and
// draw it through a camera into a buffer. Destroying the run destroys the
// scene (and so returns its textures to the engine).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/scene/matrix.h"

class cCamera;
class cSceneObject;
class c3dObject;
class cScene;
struct sMaterial;

// The moment a run of an effect starts: taken on its first drawn frame and
// never again. It outlives the effect's Stop, so a later switch-on goes on
// with the first run's clock.
struct sRunStart {
    uint32_t t0 = 0;
    bool taken = false;
    // True on the first call only; that call records `now` as t0.
    bool Take(uint32_t now) {
        if (taken) return false;
        taken = true;
        t0 = now;
        return true;
    }
};

// A scene position run on by `elapsed` milliseconds at `framesPerSecond`
// times `speed`: position + elapsed / (1000.0 / framesPerSecond) x speed,
// formed in double and stored as a float.
float AdvancedPosition(float position, uint32_t elapsed, double framesPerSecond, float speed);
// The material of the mesh's first face, which an effect rebuilding the
// mesh keeps; a mesh without faces is fatal, naming `file`.
sMaterial* FirstFaceMaterial(const c3dObject& mesh, const char* file);

// S x Rx(ax) x Ry(ay) x Rz(az), the rotations as rows (1, 0, 0),
// (0, c, s), (0, -s, c); (c, 0, -s), (0, 1, 0), (s, 0, c); (c, s, 0),
// (-s, c, 0), (0, 0, 1): a node turned about three axes from its saved
// orientation S.
cMatrix TurnedOrientation(const cMatrix& s, float ax, float ay, float az);

// Turns a mesh node about three axes after the scene's Animate: angles
// that grow by speed x elapsed milliseconds x 0.001, applied to the node's
// world matrix and to its rotation, so that positions and normals (and
// with them the environment mapping) turn together.
struct sNodeTurn {
    cMatrix orientation, rotation;  // saved from the node
    float ax = 0, ay = 0, az = 0;
    uint32_t last = 0;
    // Saves the node's matrices and zeroes the angles; `now` starts the clock.
    void Start(const cSceneObject& node, uint32_t now);
    // Advances the angles by the elapsed time and turns the nodes.
    void Apply(uint32_t now, float xSpeed, float ySpeed, float zSpeed, std::initializer_list<cSceneObject*> nodes);
    // Turns the nodes to the given angles from the saved orientation.
    void Turn(float x, float y, float z, std::initializer_list<cSceneObject*> nodes) const;
};

class cSceneRun {
public:
    // Loads `base` + ".ooz" with its material and particle files into a new
    // scene on the show's engine. Every failure is fatal and names the file.
    explicit cSceneRun(const char* base);
    ~cSceneRun();
    cSceneRun(const cSceneRun&) = delete;
    cSceneRun& operator=(const cSceneRun&) = delete;

    // The named camera with its viewport set; a missing node or one that is
    // not a camera is fatal.
    cCamera* Camera(const char* name, uint32_t width, uint32_t height) const;
    // The named camera as it is; fatal as above.
    cCamera* FindCamera(const char* name) const;
    // The named mesh node; a missing node or one that is not a mesh is fatal.
    c3dObject* Mesh(const char* name) const;
    // The named material; fatal when the scene has none of that name.
    sMaterial* Material(const char* name) const;

    // Scene frames since `t0` at the scene's frame rate:
    // (now - t0) / (1000.0 / frames per second), the clock difference taken
    // modulo 2^32 as the millisecond clock wraps.
    float ElapsedFrames(uint32_t now, uint32_t t0) const;
    uint16_t FramesPerSecond() const;

    // Makes `camera` the scene's active camera and advances the scene to
    // `frame`.
    void Animate(cCamera* camera, float frame);
    // Draws the scene, as last animated, through its active camera into
    // `target` (rows as wide as the camera's viewport).
    void Draw(uint32_t* target);
    // Both in one: the common frame of a scene effect.
    void AnimateAndDraw(cCamera* camera, float frame, uint32_t* target) {
        Animate(camera, frame);
        Draw(target);
    }

    cScene& Scene() const { return *scene_; }

private:
    std::string file_;  // base + ".ooz", for messages
    std::unique_ptr<cScene> scene_;
};
