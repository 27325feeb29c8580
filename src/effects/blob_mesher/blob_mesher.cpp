/*
 * Turns a grid of sampled field values into a triangle mesh, one cube of eight neighbouring grid
 * points at a time: a corner whose value is negative counts as inside, and the cube's sign pattern
 * picks edges and triangles from the cube tables. SetCellSize must come before SetBounds, which
 * divides by the cell sizes to lay out the grid; Polygonise then reads grid[].value. Vertices are
 * interpolated where an edge's values cross zero and cached in both end corners, so neighbouring
 * cubes share them. Faces are taken from the mesh's linked face list, which is cut after the last
 * face written and rejoined on the next call.
 */
#include "effects/blob_mesher/blob_mesher.h"

#include <cmath>

#include "base/services.h"
#include "effects/blob_mesher/cube_tables.h"
#include "engine/scene/mesh.h"

namespace {

// Offsets of the cube corners from the cube's grid point (x, y, z).
constexpr int kCornerOffset[8][3] = {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1},
                                     {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};

// The cache slot at a corner for the direction towards a neighbour one
// step along a single axis.
int Direction(const int* from, const int* to) {
    // The two corners of an edge differ on one axis only, so the first axis that differs gives the
    // slot.
    if (to[0] != from[0]) return to[0] > from[0] ? kPlusX : kMinusX;
    if (to[1] != from[1]) return to[1] > from[1] ? kPlusY : kMinusY;
    return to[2] > from[2] ? kPlusZ : kMinusZ;
}

// For each edge: the cache slot at its first corner (towards the second)
// and at its second corner (towards the first).
struct sEdgeSlots {
    int atFirst[12], atSecond[12];
    constexpr sEdgeSlots() : atFirst(), atSecond() {}
};
// Built once at static initialisation; for an edge from corner 4 {0,0,0} to corner 5 {1,0,0} it
// gives kPlusX at the first corner and kMinusX at the second.
const sEdgeSlots kEdgeSlots = [] {
    sEdgeSlots s;
    for (int e = 0; e < 12; ++e) {
        const int* a = kCornerOffset[kCubeEdgeCorners[e][0]];
        const int* b = kCornerOffset[kCubeEdgeCorners[e][1]];
        s.atFirst[e] = Direction(a, b);
        s.atSecond[e] = Direction(b, a);
    }
    return s;
}();

}  // namespace

cBlobMesher::cBlobMesher(c3dObject& target, sMaterial* material, uint32_t vertices, uint32_t faces)
    : mesh(target), maxVertices(vertices), maxFaces(faces) {
    mesh.FreeVertices();
    mesh.FreeFaces();
    mesh.SetVertexCount(static_cast<uint16_t>(maxVertices));
    mesh.SetFaceCount(static_cast<uint16_t>(maxFaces));
    mesh.SetMaterial(material);
    for (sVertex& v : mesh.vertices) v.r = v.g = v.b = 1.0f;
    mesh.LinkFaces();
    ClearMesh();
}

void cBlobMesher::SetCellSize(float x, float y, float z) {
    cx = x;
    cy = y;
    cz = z;
}

void cBlobMesher::SetBounds(const cVector& lo, const cVector& hi) {
    min = lo;
    max = hi;
    // Points per axis, ends included: lo.x = -1, hi.x = 1, cx = 0.5 gives 4 + 1 = 5.
    nx = static_cast<int>((hi.x - lo.x) / cx + 1);
    ny = static_cast<int>((hi.y - lo.y) / cy + 1);
    nz = static_cast<int>((hi.z - lo.z) / cz + 1);
    grid.assign(static_cast<size_t>(nx) * ny * nz, sMRasterPoint());
    size_t i = 0;
    float z = lo.z;
    for (int k = 0; k < nz; ++k, z += cz) {
        float y = lo.y;
        for (int j = 0; j < ny; ++j, y += cy) {
            float x = lo.x;
            // Laid out x fastest, then y, then z, matching the indexing in Polygonise; coordinates
            // grow by repeated addition.
            for (int n = 0; n < nx; ++n, x += cx, ++i) {
                grid[i].x = x;
                grid[i].y = y;
                grid[i].z = z;
            }
        }
    }
}

// Keeps the storage; Polygonise appends vertices after vertexCount, so this empties the mesh
// between builds.
void cBlobMesher::ClearMesh() {
    mesh.vertexCount = 0;
    mesh.faceCount = 0;
}

// Returns the cached vertex for this edge if either cube sharing it already made one, or -1 with
// full_ set when no room is left.
int32_t cBlobMesher::EdgeVertex(sMRasterPoint& a, int towardB, sMRasterPoint& b, int towardA) {
    if (a.vertex[towardB] != -1) return a.vertex[towardB];
    if (mesh.vertexCount >= maxVertices || mesh.vertexCount >= mesh.vertices.size()) {
        full_ = true;
        return -1;
    }
    const int32_t index = mesh.vertexCount++;
    sVertex& v = mesh.vertices[index];
    if (a.value != b.value) {
        // t = a / (a - b) puts the vertex where the field crosses zero: a = -1, b = 3 gives t =
        // 0.25, a quarter of the way from a to b.
        const float t = a.value / (a.value - b.value);
        v.x = a.x + t * (b.x - a.x);
        v.y = a.y + t * (b.y - a.y);
        v.z = a.z + t * (b.z - a.z);
    } else {
        v.x = a.x;
        v.y = a.y;
        v.z = a.z;
    }
    a.vertex[towardB] = index;
    b.vertex[towardA] = index;
    return index;
}

void cBlobMesher::Polygonise() {
    // Rejoins the face list cut at the end of the previous call so the whole list can be walked
    // again.
    if (cut_) {
        cut_->next = cutNext_;
        cut_ = nullptr;
    }
    // Edge caches hold indices into the previous build's vertices and must not be reused.
    for (sMRasterPoint& p : grid)
        for (int32_t& v : p.vertex) v = -1;
    full_ = false;
    sPoly* face = mesh.faces.empty() ? nullptr : &mesh.faces[0];
    sPoly* last = nullptr;
    const size_t rowStep = static_cast<size_t>(nx), layerStep = static_cast<size_t>(nx) * ny;
    for (int z = 0; z + 1 < nz; ++z)
        for (int y = 0; y + 1 < ny; ++y)
            for (int x = 0; x + 1 < nx; ++x) {
                sMRasterPoint* corner[8];
                int index = 0;
                for (int c = 0; c < 8; ++c) {
                    const int* o = kCornerOffset[c];
                    corner[c] = &grid[(z + o[2]) * layerStep + (y + o[1]) * rowStep + (x + o[0])];
                    // A value of exactly 0 counts as outside; the eight bits give a table index
                    // 0..255.
                    if (corner[c]->value < 0.0f) index |= 1 << c;
                }
                const uint16_t edges = kCubeEdges[index];
                // No edges means all eight corners lie on the same side.
                if (edges == 0) continue;
                int32_t vertex[12];
                for (int e = 0; e < 12; ++e) {
                    if (!(edges & (1 << e))) continue;
                    sMRasterPoint& a = *corner[kCubeEdgeCorners[e][0]];
                    sMRasterPoint& b = *corner[kCubeEdgeCorners[e][1]];
                    vertex[e] = EdgeVertex(a, kEdgeSlots.atFirst[e], b, kEdgeSlots.atSecond[e]);
                }
                // Each triangle is three edge numbers; 255 ends the list.
                for (const uint8_t* t = kCubeTriangles[index]; t[0] != 255; t += 3) {
                    // With no face left, this cube's remaining triangles are dropped; later cubes
                    // still share their vertices.
                    if (!face || mesh.faceCount >= maxFaces) {
                        full_ = true;
                        break;
                    }
                    const int32_t v0 = vertex[t[0]], v1 = vertex[t[1]], v2 = vertex[t[2]];
                    if (v0 < 0 || v1 < 0 || v2 < 0) continue;  // a vertex the full mesh had no room for
                    // Corners in the order e2, e1, e0.
                    const int32_t order[3] = {v2, v1, v0};
                    for (int c = 0; c < 3; ++c) {
                        sCorner& corner3 = face->corners[c];
                        corner3.vertexIndex = static_cast<uint32_t>(order[c]);
                        corner3.source = &mesh.vertices[order[c]];
                        corner3.transformed = &mesh.transformed[order[c]];
                    }
                    face->cornerCount = 3;
                    ++mesh.faceCount;
                    last = face;
                    face = face->next;
                }
            }
    // Ends the list at the last face written, remembering the cut so the next call can restore it.
    if (last) {
        cut_ = last;
        cutNext_ = last->next;
        last->next = nullptr;
    }
    // Logged at most once per mesher.
    if (full_ && !saidFull_) {
        saidFull_ = true;
        Log("Blob mesh full: %u vertices, %u faces; the rest of the surface is left out",
            static_cast<unsigned>(mesh.vertexCount), static_cast<unsigned>(mesh.faceCount));
    }
}

void cBlobMesher::Finish() { mesh.CopyTextureCoords(); }

// Treats each point as a source whose field falls off with the square of distance: the gradient
// sums d / |d|^3, the cube clamped to 1e-5 so a vertex on a point does not divide by zero. The
// normal is the negated, normalised gradient, and u, v map its x and y into 0.001..0.999 (nx = 1
// gives u = 0.999).
void BlobNormals(c3dObject& mesh, const cVector* points, int count) {
    for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
        sVertex& v = mesh.vertices[i];
        float gx = 0, gy = 0, gz = 0;
        for (int p = 0; p < count; ++p) {
            const float dx = points[p].x - v.x, dy = points[p].y - v.y, dz = points[p].z - v.z;
            const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
            float cube = length * length * length;
            if (cube < 1e-5f) cube = 1e-5f;
            gx += dx / cube;
            gy += dy / cube;
            gz += dz / cube;
        }
        float length = std::sqrt(gx * gx + gy * gy + gz * gz);
        if (length < 1e-5f) length = 1e-5f;
        v.nx = -gx / length;
        v.ny = -gy / length;
        v.nz = -gz / length;
        v.u = 0.499f * v.nx + 0.5f;
        v.v = 0.5f + 0.499f * v.ny;
    }
}
