// Marching cubes into a scene mesh. The mesher owns a grid of field samples
// and writes the iso-surface (value 0) into the vertex and face arrays of a
// mesh it sized once: vertices shared through per-point caches of the
// vertex on each grid edge, faces taken along the mesh's face list and the
// list cut after the last one, so the renderer sees only this run's faces.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/vector.h"

class c3dObject;
struct sMaterial;
struct sPoly;

// One grid point: its position, its field value (the surface lies where it
// crosses 0; the blob fields are positive inside) and the index of the mesh
// vertex on the grid edge towards each neighbour, -1 when not made yet, in
// the order -x, +x, +y, -y, +z, -z.
struct sMRasterPoint {
    float x = 0, y = 0, z = 0, value = 0;
    int32_t vertex[6] = {-1, -1, -1, -1, -1, -1};
};

enum eGridDirection { kMinusX, kPlusX, kPlusY, kMinusY, kPlusZ, kMinusZ };

class cBlobMesher {
public:
    // Sizes the mesh for `maxVertices` and `maxFaces` (white vertices, every
    // face of `material`, faces linked) and leaves it empty.
    cBlobMesher(c3dObject& mesh, sMaterial* material, uint32_t maxVertices, uint32_t maxFaces);

    void SetCellSize(float cx, float cy, float cz);
    // n = trunc((max - min) / cell + 1) points per axis; the positions are
    // min + i x cell, accumulated in floats as the grid is walked.
    void SetBounds(const cVector& min, const cVector& max);

    // Every grid point's value from field(x, y, z).
    template <typename Field>
    void Sample(Field&& field) {
        for (sMRasterPoint& p : grid) p.value = field(p.x, p.y, p.z);
    }

    // Vertex count and face count to 0.
    void ClearMesh();
    // The surface of the current samples, appended to the (cleared) mesh.
    // When the mesh is full, the rest of the surface is left out (and said
    // once in the log).
    void Polygonise();
    // Every face corner takes its vertex's texture coordinates.
    void Finish();

    c3dObject& mesh;
    std::vector<sMRasterPoint> grid;  // x fastest, then y, then z
    int nx = 0, ny = 0, nz = 0;
    float cx = 8.0f, cy = 8.0f, cz = 8.0f;
    cVector min, max;
    float threshold = 0.7f;  // subtracted by the fields; kept for them
    uint32_t maxVertices, maxFaces;

private:
    int32_t EdgeVertex(sMRasterPoint& a, int towardB, sMRasterPoint& b, int towardA);

    sPoly* cut_ = nullptr;  // the face after which the list was cut
    sPoly* cutNext_ = nullptr;
    bool full_ = false;
    bool saidFull_ = false;
};

// Vertex normals and sphere-map texture coordinates from the gradient of
// the points' fields: g = sum over points p of (p - v) / max(|p - v|^3,
// 1e-5); n = -g / max(|g|, 1e-5); u = 0.499 n.x + 0.5, v = 0.5 + 0.499 n.y.
void BlobNormals(c3dObject& mesh, const cVector* points, int count);
