// Scene building blocks: see shapes.h.
#include "scenes/shapes.h"

#include <cmath>
#include <stdexcept>

#include "art/canvas.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The texture vertex at (0, 0) that untextured faces share, made once.
uint16_t BlankTextureVertex(sMeshOut& m) {
    for (size_t i = 0; i < m.textureVertices.size(); ++i)
        if (m.textureVertices[i] == Vec3{0, 0, 0}) return static_cast<uint16_t>(i);
    return AddTextureVertex(m, 0, 0);
}

// The mesh's vertex and face counts are 16-bit words in the file.
void CheckCount(size_t n, const char* what) {
    if (n > 65535) throw std::runtime_error(std::string("scene mesh: too many ") + what);
}

}  // namespace

// Divides by the length found as the square root of the dot product, e.g. (3, 0, 4) has length 5
// and becomes (0.6, 0, 0.8).
Vec3 Normalised(Vec3 a) {
    float length = std::sqrt(Dot(a, a));
    return length > 0 ? Mul(a, 1.0f / length) : a;
}

// Sine and Cosine work in double; these narrow the result to float so it can go straight into Vec3
// components.
float Sin(double radians) { return static_cast<float>(Sine(radians)); }
float Cos(double radians) { return static_cast<float>(Cosine(radians)); }

// Only the name, material number and placement position are set; every other field of sMeshOut
// keeps its default.
sMeshOut NewMesh(const std::string& name, uint16_t material, Vec3 position) {
    sMeshOut m;
    m.name = name;
    m.materialNumber = material;
    m.placement->position = position;
    return m;
}

// The count is checked before the push, so the returned index is at most 65534 and the uint16_t
// cast never wraps.
uint16_t AddVertex(sMeshOut& m, Vec3 p) {
    CheckCount(m.vertices.size() + 1, "vertices");
    m.vertices.push_back(p);
    return static_cast<uint16_t>(m.vertices.size() - 1);
}

uint16_t AddTextureVertex(sMeshOut& m, float u, float v) {
    CheckCount(m.textureVertices.size() + 1, "texture vertices");
    m.textureVertices.push_back({u, v, 0});
    return static_cast<uint16_t>(m.textureVertices.size() - 1);
}

// Untextured faces still get a texture face, all three corners on the shared blank texture vertex,
// so textureFaces stays the same length as faces.
void AddTriangle(sMeshOut& m, std::array<uint16_t, 3> v, Vec3 outward, uint16_t sub) {
    const uint16_t t = BlankTextureVertex(m);
    AddTriangle(m, v, {t, t, t}, outward, sub);
}

// The check runs before either push, so faces and textureFaces grow together. Example: p0 =
// (0,0,0), p1 = (1,0,0), p2 = (0,1,0) gives (p2 - p0) x (p1 - p0) = (0,0,-1); with outward (0,0,1)
// the dot is -1, corners 1 and 2 swap, and the normal becomes (0,0,1). A dot of exactly zero keeps
// the given order.
void AddTriangle(sMeshOut& m, std::array<uint16_t, 3> v, std::array<uint16_t, 3> t, Vec3 outward, uint16_t sub) {
    CheckCount(m.faces.size() + 1, "faces");
    const Vec3 p0 = m.vertices[v[0]];
    const Vec3 n = Cross(Sub(m.vertices[v[2]], p0), Sub(m.vertices[v[1]], p0));
    if (Dot(n, outward) < 0) {
        // Swapping two corners negates the cross product. The texture corners swap with them so
        // each stays with its vertex.
        std::swap(v[1], v[2]);
        std::swap(t[1], t[2]);
    }
    m.faces.push_back({v[0], v[1], v[2], 0, sub});
    m.textureFaces.push_back(t);
}

void AddQuad(sMeshOut& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, uint16_t sub,
             const std::array<std::array<float, 2>, 4>* uv) {
    // The quad is cut along the a-c diagonal into a-b-c and a-c-d, and each triangle is wound by
    // AddTriangle. So a-b-c-d only needs to go round the edge; its direction does not matter. Each
    // call adds four vertices and four texture vertices.
    static const std::array<std::array<float, 2>, 4> kWhole = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    const auto& corners = uv ? *uv : kWhole;
    const uint16_t va = AddVertex(m, a), vb = AddVertex(m, b), vc = AddVertex(m, c), vd = AddVertex(m, d);
    uint16_t t[4];
    for (int i = 0; i < 4; ++i) t[i] = AddTextureVertex(m, corners[i][0], corners[i][1]);
    AddTriangle(m, {va, vb, vc}, {t[0], t[1], t[2]}, outward, sub);
    AddTriangle(m, {va, vc, vd}, {t[0], t[2], t[3]}, outward, sub);
}

// Cells run from -half to half - 1 on each axis, and a cell is kept when its centre (x + 0.5, z +
// 0.5), in tile units, is within the radius. Example: half = 2 and radiusSquared = 2 keep cell
// (0,0), whose centre gives 0.5. They drop cell (1,0) at 2.5 and cell (1,1) at 4.5. The parity
// test (x + z) & 1 also alternates across negative x and z.
void AddRoundFloor(sMeshOut& m, int half, float tile, double radiusSquared, bool checker) {
    for (int z = -half; z < half; ++z)
        for (int x = -half; x < half; ++x) {
            const double cx = x + 0.5, cz = z + 0.5;
            if (cx * cx + cz * cz > radiusSquared) continue;
            const float x0 = x * tile, z0 = z * tile;
            AddQuad(m, {x0, 0, z0}, {x0 + tile, 0, z0}, {x0 + tile, 0, z0 + tile}, {x0, 0, z0 + tile}, {0, 1, 0},
                    checker && ((x + z) & 1) ? 1 : 0);
        }
}

// Each axis gives two faces. a and b are the other two axes in cyclic order, and the four corners
// go round the face. The outward unit vector lets AddTriangle fix the winding, so the orientation
// of that cycle does not matter. A box is 24 vertices and 12 triangles.
void AddBox(sMeshOut& m, Vec3 lo, Vec3 hi, uint16_t sub) {
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            Vec3 corner[4];
            for (int i = 0; i < 4; ++i) {
                Vec3& p = corner[i];
                p[axis] = side ? hi[axis] : lo[axis];
                // Round the side: (lo, lo), (hi, lo), (hi, hi), (lo, hi).
                p[a] = (i == 1 || i == 2) ? hi[a] : lo[a];
                p[b] = i >= 2 ? hi[b] : lo[b];
            }
            Vec3 outward{0, 0, 0};
            outward[axis] = side ? 1.0f : -1.0f;
            AddQuad(m, corner[0], corner[1], corner[2], corner[3], outward, sub);
        }
}

// Each cap adds a centre vertex and its own ring, then n fan triangles; each wall adds a quad with
// its own vertices. That totals 2(n + 1) + 4n vertices and 4n triangles. Example wall: edge (1,0)
// to (0,1) gives (1, 1, 0), which points away from the origin.
void AddPrism(sMeshOut& m, const std::vector<std::array<float, 2>>& outline, std::array<float, 2> centre,
              float depth, uint16_t sub) {
    const float z = depth * 0.5f;
    const size_t n = outline.size();
    // Caps: fans from the centre, which sees the whole outline.
    for (float side : {-1.0f, 1.0f}) {
        const uint16_t c = AddVertex(m, {centre[0], centre[1], side * z});
        std::vector<uint16_t> ring;
        for (const auto& p : outline) ring.push_back(AddVertex(m, {p[0], p[1], side * z}));
        for (size_t i = 0; i < n; ++i) AddTriangle(m, {c, ring[i], ring[(i + 1) % n]}, {0, 0, side}, sub);
    }
    // Walls: the outline runs counter-clockwise, so (dy, -dx) points out.
    for (size_t i = 0; i < n; ++i) {
        const auto& p = outline[i];
        const auto& q = outline[(i + 1) % n];
        const Vec3 out = Normalised({q[1] - p[1], p[0] - q[0], 0});
        AddQuad(m, {p[0], p[1], -z}, {q[0], q[1], -z}, {q[0], q[1], z}, {p[0], p[1], z}, out, sub);
    }
}

// Side i spans angles i and i + 1 of sides; its outward hint is the direction at the middle angle.
// Example: with sides = 4, side 0 runs from (r,0,0) to (0,0,r) with hint (0.707, 0, 0.707). Each
// side's u runs from i / sides to (i + 1) / sides.
void AddCylinder(sMeshOut& m, float radius, float y0, float y1, int sides, uint16_t sub, bool caps, float v0,
                 float v1) {
    for (int i = 0; i < sides; ++i) {
        const double a0 = kTau * i / sides, a1 = kTau * (i + 1) / sides;
        const Vec3 p0{radius * Cos(a0), 0, radius * Sin(a0)}, p1{radius * Cos(a1), 0, radius * Sin(a1)};
        const Vec3 out = Normalised({Cos((a0 + a1) / 2), 0, Sin((a0 + a1) / 2)});
        const std::array<std::array<float, 2>, 4> uv = {{{float(i) / sides, v0},
                                                         {float(i + 1) / sides, v0},
                                                         {float(i + 1) / sides, v1},
                                                         {float(i) / sides, v1}}};
        AddQuad(m, {p0[0], y0, p0[2]}, {p1[0], y0, p1[2]}, {p1[0], y1, p1[2]}, {p0[0], y1, p0[2]}, out, sub, &uv);
        if (!caps) continue;
        // Each side adds its own two cap triangles on six new vertices, so the caps share no
        // vertices. They use the blank texture vertex.
        const uint16_t c0 = AddVertex(m, {0, y0, 0}), c1 = AddVertex(m, {0, y1, 0});
        const uint16_t b0 = AddVertex(m, {p0[0], y0, p0[2]}), b1 = AddVertex(m, {p1[0], y0, p1[2]});
        const uint16_t t0 = AddVertex(m, {p0[0], y1, p0[2]}), t1 = AddVertex(m, {p1[0], y1, p1[2]});
        AddTriangle(m, {c0, b0, b1}, {0, -1, 0}, sub);
        AddTriangle(m, {c1, t0, t1}, {0, 1, 0}, sub);
    }
}

// Vertex (i, j) is the ring point at angle a plus tube times normal(i, j). There are segments x
// sides shared vertices. Texture vertices form a (segments + 1) x (sides + 1) grid, so the seam
// gets u = 1 and v = 1 copies while v() wraps the vertex index. Example: segments = 4 and sides =
// 3 give 12 vertices and 20 texture vertices; v(4,0) wraps to base, while t(4,0) is tbase + 16.
void AddTorus(sMeshOut& m, float ring, float tube, int segments, int sides, uint16_t sub) {
    const size_t base = m.vertices.size();
    auto normal = [&](double i, double j) {
        const double a = kTau * i / segments, b = kTau * j / sides;
        return Vec3{Cos(b) * Cos(a), Sin(b), Cos(b) * Sin(a)};
    };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            const double a = kTau * i / segments;
            AddVertex(m, Add({ring * Cos(a), 0, ring * Sin(a)}, Mul(normal(i, j), tube)));
        }
    const size_t tbase = m.textureVertices.size();
    for (int i = 0; i <= segments; ++i)
        for (int j = 0; j <= sides; ++j) AddTextureVertex(m, float(i) / segments, float(j) / sides);
    auto v = [&](int i, int j) { return uint16_t(base + size_t((i % segments) * sides + j % sides)); };
    auto t = [&](int i, int j) { return uint16_t(tbase + size_t(i * (sides + 1) + j)); };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            // The cell's outward hint is the tube normal at its centre, (i + 0.5, j + 0.5).
            const Vec3 out = normal(i + 0.5, j + 0.5);
            AddTriangle(m, {v(i, j), v(i + 1, j), v(i + 1, j + 1)}, {t(i, j), t(i + 1, j), t(i + 1, j + 1)}, out,
                        sub);
            AddTriangle(m, {v(i, j), v(i + 1, j + 1), v(i, j + 1)}, {t(i, j), t(i + 1, j + 1), t(i, j + 1)}, out,
                        sub);
        }
}

// Two poles, then stacks - 1 rings of slices vertices at polar angle s x pi / stacks. Ring 1 must
// exist, so stacks needs to be at least 2. With stacks = 2 there is one equator ring, two fans and
// no bands.
void AddSphere(sMeshOut& m, float radius, int slices, int stacks, uint16_t sub) {
    const uint16_t top = AddVertex(m, {0, radius, 0});
    const uint16_t bottom = AddVertex(m, {0, -radius, 0});
    const size_t base = m.vertices.size();
    for (int s = 1; s < stacks; ++s) {
        const double polar = kTau * 0.5 * s / stacks;
        for (int i = 0; i < slices; ++i) {
            const double a = kTau * i / slices;
            AddVertex(m, {radius * Sin(polar) * Cos(a), radius * Cos(polar), radius * Sin(polar) * Sin(a)});
        }
    }
    auto v = [&](int s, int i) { return uint16_t(base + size_t((s - 1) * slices + i % slices)); };
    // The hint is the sum of the three corners, not their mean: only its direction enters the dot
    // product. This points out only while the sphere sits about the mesh origin, so any move comes
    // afterwards.
    auto centre = [&](std::initializer_list<uint16_t> ids) {
        Vec3 c{0, 0, 0};
        for (uint16_t id : ids) c = Add(c, m.vertices[id]);
        return c;
    };
    for (int i = 0; i < slices; ++i) {
        AddTriangle(m, {top, v(1, i), v(1, i + 1)}, centre({top, v(1, i), v(1, i + 1)}), sub);
        AddTriangle(m, {bottom, v(stacks - 1, i), v(stacks - 1, i + 1)},
                    centre({bottom, v(stacks - 1, i), v(stacks - 1, i + 1)}), sub);
        for (int s = 1; s + 1 < stacks; ++s) {
            AddTriangle(m, {v(s, i), v(s + 1, i), v(s + 1, i + 1)}, centre({v(s, i), v(s + 1, i), v(s + 1, i + 1)}),
                        sub);
            AddTriangle(m, {v(s, i), v(s + 1, i + 1), v(s, i + 1)}, centre({v(s, i), v(s + 1, i + 1), v(s, i + 1)}),
                        sub);
        }
    }
}

// Six shared vertices make eight faces. Each hint is the edge midpoint raised or lowered by half
// the height, measured from the mesh origin. Example: radius 1 and height 2 give a midpoint of
// (0.5, 0, 0.5) and a top hint of (0.5, 1, 0.5).
void AddDiamond(sMeshOut& m, float radius, float height, uint16_t sub) {
    const uint16_t top = AddVertex(m, {0, height, 0}), bottom = AddVertex(m, {0, -height, 0});
    uint16_t ring[4];
    for (int i = 0; i < 4; ++i) ring[i] = AddVertex(m, {radius * Cos(kTau * i / 4), 0, radius * Sin(kTau * i / 4)});
    for (int i = 0; i < 4; ++i) {
        const uint16_t a = ring[i], b = ring[(i + 1) % 4];
        const Vec3 mid = Mul(Add(m.vertices[a], m.vertices[b]), 0.5f);
        AddTriangle(m, {top, a, b}, Add(mid, {0, height * 0.5f, 0}), sub);
        AddTriangle(m, {bottom, a, b}, Add(mid, {0, -height * 0.5f, 0}), sub);
    }
}

// A caller takes m.vertices.size() before adding a solid and passes it as `first`, so only that
// solid moves. A rotation keeps handedness, so the existing winding still faces outward; no face
// needs rewinding.
void TransformFrom(sMeshOut& m, size_t first, float angle, Vec3 axis, Vec3 offset) {
    // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos).
    const Vec3 k = Normalised(axis);
    const float c = Cos(angle), s = Sin(angle);
    for (size_t i = first; i < m.vertices.size(); ++i) {
        const Vec3 v = m.vertices[i];
        Vec3 r = Add(Add(Mul(v, c), Mul(Cross(k, v), s)), Mul(k, Dot(k, v) * (1 - c)));
        m.vertices[i] = Add(r, offset);
    }
}

// The frame counter is 32-bit, so adding step near 65535 cannot wrap. A step of zero never ends.
// Example: last = 10 and step = 4 give keys 0, 4, 8, then 10. Frame 0 is always keyed, so back()
// has an element.
std::vector<sKeyOut> SampledKeys(uint16_t last, uint16_t step, const std::function<Vec3(double)>& f) {
    std::vector<sKeyOut> keys;
    for (uint32_t frame = 0; frame <= last; frame += step) keys.push_back({uint16_t(frame), f(frame), {}});
    if (keys.back().frame != last) keys.push_back({last, f(last), {}});
    return keys;
}

// Example: with step 4, the key at frame 4 samples at middle frame 2, and a rate of 0.1 gives an
// angle of 0.4. Only whole steps are keyed: last = 10 and step = 4 give keys 0, 4 and 8.
std::vector<sRotationKeyOut> TurnKeys(const sNodeOut& node, uint16_t last, uint16_t step,
                                      const std::function<Vec3(double)>& axis,
                                      const std::function<double(double)>& rate) {
    std::vector<sRotationKeyOut> keys;
    keys.push_back({0, node.placement->axis, node.placement->angle, {}});
    for (uint32_t frame = step; frame <= last; frame += step) {
        // The turn over the step, taken at its middle.
        const double middle = frame - step * 0.5;
        keys.push_back({uint16_t(frame), Normalised(axis(middle)), float(rate(middle) * step), {}});
    }
    return keys;
}

// Half the angle goes into the cosine and sine. Example: angle pi about y gives about (0, 0, 1,
// 0).
Quat AngleAxis(double angle, Vec3 axis) {
    const Vec3 k = Normalised(axis);
    const double s = Sine(angle * 0.5);
    return {Cosine(angle * 0.5), s * k[0], s * k[1], s * k[2]};
}

Quat Compose(const Quat& a, const Quat& b) {
    return {a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3], a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
            a[0] * b[2] + a[2] * b[0] + a[3] * b[1] - a[1] * b[3], a[0] * b[3] + a[3] * b[0] + a[1] * b[2] - a[2] * b[1]};
}

namespace {

// The angle and axis of a unit quaternion, taking the shorter way round.
void ToAngleAxis(Quat q, float* angle, Vec3* axis) {
    // q and -q are the same rotation. Making w non-negative keeps the half-angle from atan2 within
    // [0, pi/2], so the angle lies within [0, pi]. Example: (0.707, 0, 0.707, 0) gives an angle of
    // pi/2 about (0, 1, 0). Dividing by s makes the axis unit-length.
    if (q[0] < 0)
        for (double& c : q) c = -c;
    const double s = std::sqrt(q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (s < 1e-9) {
        *angle = 0;
        *axis = {0, 1, 0};
        return;
    }
    *angle = float(2.0 * std::atan2(s, q[0]));
    *axis = {float(q[1] / s), float(q[2] / s), float(q[3] / s)};
}

}  // namespace

// frames must not be empty. The conjugate is the inverse of a unit quaternion, and Compose(next,
// inverse) undoes previous and then applies next. previous takes the exact orientation rather than
// the float key, so the rounding of one key does not carry into the next.
std::vector<sRotationKeyOut> OrientationKeys(sNodeOut& node, const std::vector<uint16_t>& frames,
                                             const std::function<Quat(double)>& orientation) {
    std::vector<sRotationKeyOut> keys;
    Quat previous = orientation(frames.front());
    sRotationKeyOut first;
    first.frame = frames.front();
    ToAngleAxis(previous, &first.angle, &first.axis);
    node.placement->angle = first.angle;
    node.placement->axis = first.axis;
    keys.push_back(first);
    for (size_t i = 1; i < frames.size(); ++i) {
        const Quat next = orientation(frames[i]);
        const Quat inverse{previous[0], -previous[1], -previous[2], -previous[3]};
        sRotationKeyOut key;
        key.frame = frames[i];
        ToAngleAxis(Compose(next, inverse), &key.angle, &key.axis);
        keys.push_back(key);
        previous = next;
    }
    return keys;
}

// As with SampledKeys, step must be nonzero. last = 0 gives just {0}.
std::vector<uint16_t> EveryFrames(uint16_t last, uint16_t step) {
    std::vector<uint16_t> frames;
    for (uint32_t f = 0; f <= last; f += step) frames.push_back(uint16_t(f));
    if (frames.back() != last) frames.push_back(last);
    return frames;
}

// Degrees become radians at kTau / 360 each; 60 degrees gives about 1.047. Each placement starts
// at its first key when keys exist; otherwise it uses the fixed position.
void WriteCamera(cSceneWriter& w, const sCameraRig& rig) {
    sCameraOut camera;
    camera.name = rig.name;
    camera.fov = rig.fovDegrees * float(kTau / 360.0);
    camera.placement->position = rig.positionKeys.empty() ? rig.position : rig.positionKeys.front().value;
    camera.position = rig.positionKeys;
    camera.rollKeys = rig.rollKeys;
    w.Camera(camera);
    sHelperOut target;
    target.name = rig.name + ".target";
    target.parent = rig.name;
    target.placement->position = rig.targetKeys.empty() ? rig.target : rig.targetKeys.front().value;
    target.position = rig.targetKeys;
    w.Helper(target);
}

sMaterialOut SceneMaterial(const std::string& name, uint16_t number, uint16_t sub, const std::string& texture) {
    sMaterialOut m;
    m.name = name;
    m.texture = texture;
    m.number = number;
    m.sub = sub;
    return m;
}

// particles is taken by value, so filling in a zero frame rate with 30 leaves the caller's copy
// alone. The entries are appended in the order .ooz, .mtl, .ini.
void AppendSceneFiles(std::vector<sPackEntry>& files, const std::string& base, cSceneWriter& w,
                      const std::vector<sMaterialBlockOut>& materials, sParticleFileOut particles) {
    if (!particles.fps) particles.fps = 30.0f;
    files.push_back({base + ".ooz", w.Bytes()});
    files.push_back({base + ".mtl", Bytes(MaterialFileText(materials))});
    files.push_back({base + ".ini", Bytes(ParticleFileText(particles))});
}
