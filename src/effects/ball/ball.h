// The rippled ball: a sphere swelling with two travelling circular ripples,
// in a larger wireframe copy of itself, both turning about three axes over
// a background picture. BALL switches it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effect.h"
#include "effects/scene_run/scene_run.h"
#include "engine/scene/mesh.h"

// Timeline parameters, read every frame; the values are the start values.
namespace ball {
inline float xSpeed = 1.0f;     // BALLXSPEED, radians per second
inline float ySpeed = 1.0f;     // BALLYSPEED
inline float zSpeed = 0.3f;     // BALLZSPEED
inline float wireframe = 1.0f;  // BALLWIREFRAME: exactly 1.0 shows the wireframe copy
}  // namespace ball

// The effect as the kernel drives it (switch BALL).
extern const sEffectModule kBallModule;

// w brought into one 256-unit cell, keeping its fraction, then centred:
// w - trunc(w) + (trunc(w) & 255) - 128.
float RippleWrap(float w);
// The swelling factor at texture position (U, V) (0..255 a cell) with the
// ripples moved on by a: 1 + w1 / 255 x 0.5 + w2 / 255 x 0.6, each ripple's
// height w = max(0, 255 - r / 182 x 512) at its distance r.
float RippleScale(float U, float V, float a);

// One run. Init loads "ball" ("camera01", "GeoSphere01" and the wireframe
// "GeoSphere02" with the same vertices) and "wireback.jpg" (512 x 384), and
// keeps the sphere's vertices as the rest copy. Stop releases it all; the
// angles and the scene position outlive it.
class cBallEffect {
public:
    cBallEffect();
    ~cBallEffect();
    void Init();
    void Render(uint32_t* frame);
    void Stop();

    // The vertex step of a frame at `now`, apart for tests and benchmarks.
    void Ripple(uint32_t now);

private:
    std::unique_ptr<cSceneRun> scene_;
    cCamera* camera_ = nullptr;
    c3dObject* sphere_ = nullptr;
    c3dObject* wire_ = nullptr;
    sMaterial* wireMaterial_ = nullptr;
    const struct sPolygonRoutine* wireRoutine_ = nullptr;
    std::vector<sVertex> rest_;
    std::vector<uint32_t> background_;
    float turb_ = 0.5f;
    float position_ = 0.0f;
    uint32_t t0_ = 0;
    sNodeTurn turn_;
    sRunStart start_;
};
