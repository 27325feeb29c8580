// Building blocks for the show's scenes: vector arithmetic, meshes put
// together face by face with the engine's winding, a few solids, keyframe
// tracks sampled from functions of the frame, a camera with its target, and
// the packing of a scene's three files.
//
// The engine draws a face when (p2 - p0) x (p1 - p0) points at the viewer
// (its cameras look down +z with y up); the flat shading lights that normal
// and the environment mapping reads the averaged vertex normals, so every
// face is wound to point out of its solid.
//
// Trigonometry goes through the canvas' polynomial sine, so the scene bytes
// are the same whichever compiler and library built the generator.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "scenes/scene_writer.h"

// ---- Vectors ----------------------------------------------------------------

inline Vec3 Add(Vec3 a, Vec3 b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 Mul(Vec3 a, float k) { return {a[0] * k, a[1] * k, a[2] * k}; }
inline float Dot(Vec3 a, Vec3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 Normalised(Vec3 a);  // the zero vector stays zero
float Sin(double radians);
float Cos(double radians);

// ---- Meshes -----------------------------------------------------------------

// A mesh node named `name` drawn with material number `material`, placed
// at `position`.
sMeshOut NewMesh(const std::string& name, uint16_t material, Vec3 position = {0, 0, 0});

uint16_t AddVertex(sMeshOut& m, Vec3 p);
uint16_t AddTextureVertex(sMeshOut& m, float u, float v);  // v up, as the file has it
// A triangle wound so that its normal points along `outward`; `sub` picks
// the sub-material. Every face gets texture corners (the loader pairs
// texture faces with faces by position); without them all three use one
// texture vertex at (0, 0).
void AddTriangle(sMeshOut& m, std::array<uint16_t, 3> v, Vec3 outward, uint16_t sub = 0);
void AddTriangle(sMeshOut& m, std::array<uint16_t, 3> v, std::array<uint16_t, 3> t, Vec3 outward,
                 uint16_t sub = 0);
// A flat quad a-b-c-d (in order round its edge) of four vertices of its own,
// textured (0,0)-(1,0)-(1,1)-(0,1) unless `uv` gives the corners.
void AddQuad(sMeshOut& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, uint16_t sub = 0,
             const std::array<std::array<float, 2>, 4>* uv = nullptr);

// Solids appended to a mesh, every side with vertices of its own (flat
// faces). Boxes take their two opposite corners; prisms extrude a polygon of
// the xy plane (counter-clockwise, star-shaped about `centre`) from z = -d/2
// to z = +d/2; cylinders stand on y = y0 up to y1.
void AddBox(sMeshOut& m, Vec3 lo, Vec3 hi, uint16_t sub = 0);
void AddPrism(sMeshOut& m, const std::vector<std::array<float, 2>>& outline, std::array<float, 2> centre,
              float depth, uint16_t sub = 0);
// A cylinder's texture runs once round it (u) and from v0 at y0 to v1 at
// y1; without caps it can be stacked from sections, which keeps the faces
// short for the depth sort.
void AddCylinder(sMeshOut& m, float radius, float y0, float y1, int sides, uint16_t sub = 0, bool caps = true,
                 float v0 = 0, float v1 = 1);
// Solids with shared vertices, for smooth environment mapping: a torus
// round the y axis, a sphere, an octahedron stretched along y.
void AddTorus(sMeshOut& m, float ring, float tube, int segments, int sides, uint16_t sub = 0);
void AddSphere(sMeshOut& m, float radius, int slices, int stacks, uint16_t sub = 0);
void AddDiamond(sMeshOut& m, float radius, float height, uint16_t sub = 0);
// A round floor on y = 0 of square tiles of side `tile`, facing up: the
// cells of a grid of 2 x `half` tiles a side whose centres lie within
// sqrt(radiusSquared) tiles of the origin; with `checker` the tiles
// alternate between sub-materials 0 and 1.
void AddRoundFloor(sMeshOut& m, int half, float tile, double radiusSquared, bool checker);

// Every vertex from `first` on rotated by `angle` about `axis` (through the
// origin) and then moved by `offset`.
void TransformFrom(sMeshOut& m, size_t first, float angle, Vec3 axis, Vec3 offset);

// ---- Tracks -----------------------------------------------------------------

// Keys of `f` at frames 0, step, 2 step, ... up to and including `last`.
std::vector<sKeyOut> SampledKeys(uint16_t last, uint16_t step, const std::function<Vec3(double)>& f);
// A rotation that turns by `rate(frame)` radians per frame about
// `axis(frame)`, keyed every `step` frames: the file's keys are relative,
// so each one carries the turn since the one before. The first key holds
// the node's placement rotation. Each step must turn less than half a turn.
std::vector<sRotationKeyOut> TurnKeys(const sNodeOut& node, uint16_t last, uint16_t step,
                                      const std::function<Vec3(double)>& axis,
                                      const std::function<double(double)>& rate);
// Orientations as unit quaternions (w, x, y, z), composed as the engine
// composes them: Compose(a, b) turns by b first, then by a.
using Quat = std::array<double, 4>;
Quat AngleAxis(double angle, Vec3 axis);
Quat Compose(const Quat& a, const Quat& b);
// Keys that follow `orientation(frame)` at the given frames (ascending):
// each key is the turn from the previous orientation to the next, the
// first one the orientation at the first frame (the node's placement is
// set to match). Consecutive keys must be less than half a turn apart.
//
// The engine's rotation spline bends between keys by their neighbours'
// turns, so a node meant to hold still needs keys that turn nothing on
// both sides of the hold: key the frames just around each movement, and
// the stretch between two equal keys holds exactly.
std::vector<sRotationKeyOut> OrientationKeys(sNodeOut& node, const std::vector<uint16_t>& frames,
                                             const std::function<Quat(double)>& orientation);
// Frames 0, step, 2 step, ... up to and including `last`.
std::vector<uint16_t> EveryFrames(uint16_t last, uint16_t step);

// ---- Cameras and files ------------------------------------------------------

// A camera with a helper "<name>.target" under it; a camera's view is only
// set up towards a target. Positions are world positions; keys are optional.
struct sCameraRig {
    std::string name = "camera01";
    float fovDegrees = 60.0f;  // the full horizontal angle
    Vec3 position{0, 0, -400};
    Vec3 target{0, 0, 0};
    std::vector<sKeyOut> positionKeys{};
    std::vector<sKeyOut> targetKeys{};
    std::vector<sRollKeyOut> rollKeys{};
};
void WriteCamera(cSceneWriter& w, const sCameraRig& rig);

// A material chunk with its number and sub-material; `texture` without ".jpg".
sMaterialOut SceneMaterial(const std::string& name, uint16_t number, uint16_t sub = 0, const std::string& texture = "");

// The scene's ".ooz", ".mtl" and ".ini" appended to `files`. Every scene
// gets a particle file, so it loads whether or not the effect asks for one;
// it states the frame rate.
void AppendSceneFiles(std::vector<sPackEntry>& files, const std::string& base, cSceneWriter& w,
                      const std::vector<sMaterialBlockOut>& materials, sParticleFileOut particles = {});
