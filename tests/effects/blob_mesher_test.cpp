// Marching cubes: the case tables' properties for all 256 cases, and the
// mesher on ball fields: a closed surface of shared vertices, the face list
// cut after the last face (and mended on the next run), and full meshes.
#include "effects/blob_mesher/blob_mesher.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "effects/blob_mesher/cube_tables.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh.h"

namespace {

TEST(CubeTables, EveryCaseUsesExactlyTheEdgesItsCornersCross) {
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        uint16_t crossing = 0;
        for (int e = 0; e < 12; ++e) {
            const int a = kCubeEdgeCorners[e][0], b = kCubeEdgeCorners[e][1];
            // Inside one end and outside the other.
            if (((i >> a) & 1) != ((i >> b) & 1)) crossing |= 1 << e;
        }
        EXPECT_EQ(kCubeEdges[i], crossing);
        EXPECT_EQ(kCubeEdges[i], kCubeEdges[255 - i]);
        uint16_t used = 0;
        int k = 0;
        for (; k < 16 && kCubeTriangles[i][k] != 255; ++k) {
            ASSERT_LT(kCubeTriangles[i][k], 12);
            used |= 1 << kCubeTriangles[i][k];
        }
        EXPECT_EQ(k % 3, 0);
        EXPECT_LE(k, 15);
        EXPECT_EQ(used, kCubeEdges[i]);
        for (; k < 16; ++k) EXPECT_EQ(kCubeTriangles[i][k], 255);
    }
}

class BlobMesher : public ::testing::Test {
protected:
    BlobMesher() { mesh.name = "GeoSphere01"; }

    // A ball of radius r at c, positive within r as the blob fields are.
    static float Ball(float x, float y, float z, cVector c, float r) {
        const float dx = x - c.x, dy = y - c.y, dz = z - c.z;
        return r - std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    void Run(cBlobMesher& mesher, cVector c, float r) {
        mesher.Sample([&](float x, float y, float z) { return Ball(x, y, z, c, r); });
        mesher.ClearMesh();
        mesher.Polygonise();
    }

    // Faces along the list from the first; counts every one it reaches.
    std::vector<sPoly*> ListedFaces() {
        std::vector<sPoly*> faces;
        for (sPoly* f = &mesh.faces[0]; f && faces.size() <= mesh.faces.size(); f = f->next) faces.push_back(f);
        return faces;
    }

    sMaterial material;
    c3dObject mesh;
};

TEST_F(BlobMesher, MakesAClosedSurfaceOfSharedVertices) {
    cBlobMesher mesher(mesh, &material, 2000, 4000);
    mesher.SetCellSize(7, 8, 8);
    mesher.SetBounds(cVector(-100, -100, -100), cVector(100, 100, 100));
    EXPECT_EQ(mesher.nx, 29);
    EXPECT_EQ(mesher.ny, 26);
    EXPECT_EQ(mesher.nz, 26);
    EXPECT_EQ(mesher.grid[1].x, -93.0f);
    EXPECT_EQ(mesher.grid[29].y, -92.0f);

    Run(mesher, cVector(3, -2, 5), 40);
    ASSERT_GT(mesh.faceCount, 100);
    // Every edge of the surface is shared by exactly two faces, once in
    // each direction (a closed, consistently wound surface).
    std::map<std::pair<uint32_t, uint32_t>, int> directed;
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        const sPoly& face = mesh.faces[f];
        ASSERT_EQ(face.cornerCount, 3);
        for (int c = 0; c < 3; ++c) {
            const uint32_t a = face.corners[c].vertexIndex, b = face.corners[(c + 1) % 3].vertexIndex;
            ASSERT_LT(a, mesh.vertexCount);
            ASSERT_EQ(face.corners[c].source, &mesh.vertices[a]);
            ASSERT_EQ(face.corners[c].transformed, &mesh.transformed[a]);
            ++directed[{a, b}];
        }
    }
    for (const auto& [edge, n] : directed) {
        ASSERT_EQ(n, 1) << edge.first << "-" << edge.second;
        ASSERT_EQ(directed.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
    }
    // Each vertex was made once, for one grid edge, and sits on the sphere.
    std::set<int32_t> cached;
    for (const sMRasterPoint& p : mesher.grid)
        for (int32_t v : p.vertex)
            if (v != -1) cached.insert(v);
    EXPECT_EQ(cached.size(), mesh.vertexCount);
    for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
        const sVertex& v = mesh.vertices[i];
        EXPECT_NEAR(Ball(v.x, v.y, v.z, cVector(3, -2, 5), 40), 0.0f, 1.0f) << i;
    }
    // Faces point outwards, (p2 - p0) x (p1 - p0) away from the centre, so
    // the renderer sees their front from outside.
    const sPoly& f = mesh.faces[0];
    const sVertex *p0 = f.corners[0].source, *p1 = f.corners[1].source, *p2 = f.corners[2].source;
    const cVector a(p2->x - p0->x, p2->y - p0->y, p2->z - p0->z), b(p1->x - p0->x, p1->y - p0->y, p1->z - p0->z);
    const cVector n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    const cVector out(p0->x - 3, p0->y + 2, p0->z - 5);
    EXPECT_GT(n.x * out.x + n.y * out.y + n.z * out.z, 0.0f);
}

TEST_F(BlobMesher, CutsTheListAfterTheLastFaceAndMendsItNextRun) {
    cBlobMesher mesher(mesh, &material, 2000, 4000);
    mesher.SetCellSize(8, 8, 8);
    mesher.SetBounds(cVector(-64, -64, -64), cVector(64, 64, 64));
    Run(mesher, cVector(0, 0, 0), 45);
    const uint32_t big = mesh.faceCount;
    EXPECT_EQ(ListedFaces().size(), big);
    Run(mesher, cVector(0, 0, 0), 20);
    const uint32_t small = mesh.faceCount;
    ASSERT_LT(small, big);
    EXPECT_EQ(ListedFaces().size(), small);
    uint32_t walked = 0;
    mesh.ForEachFace([&](sPoly&) { ++walked; });
    EXPECT_EQ(walked, small);
    // Larger again: the cut is mended, every face is on the list.
    Run(mesher, cVector(0, 0, 0), 45);
    EXPECT_EQ(mesh.faceCount, big);
    EXPECT_EQ(ListedFaces().size(), big);
    // Nothing inside: no faces, and the whole list stays whole.
    Run(mesher, cVector(500, 0, 0), 1);
    EXPECT_EQ(mesh.faceCount, 0);
    EXPECT_EQ(mesh.vertexCount, 0);
    EXPECT_EQ(ListedFaces().size(), mesh.faces.size());
}

TEST_F(BlobMesher, StopsAddingWhenTheMeshIsFull) {
    for (auto [vertices, faces] : {std::pair{50u, 4000u}, std::pair{2000u, 60u}}) {
        SCOPED_TRACE(std::to_string(vertices) + " vertices, " + std::to_string(faces) + " faces");
        c3dObject small;
        cBlobMesher mesher(small, &material, vertices, faces);
        mesher.SetCellSize(8, 8, 8);
        mesher.SetBounds(cVector(-64, -64, -64), cVector(64, 64, 64));
        mesher.Sample([&](float x, float y, float z) { return Ball(x, y, z, cVector(0, 0, 0), 45); });
        mesher.ClearMesh();
        mesher.Polygonise();
        EXPECT_LE(small.vertexCount, vertices);
        EXPECT_LE(small.faceCount, faces);
        EXPECT_GT(small.faceCount, 0);
        for (uint32_t f = 0; f < small.faceCount; ++f)
            for (int c = 0; c < 3; ++c) ASSERT_LT(small.faces[f].corners[c].vertexIndex, small.vertexCount);
    }
}

TEST(BlobNormals, PointAwayFromTheFieldsCentresAndMapTheSphere) {
    c3dObject mesh;
    mesh.SetVertexCount(2);
    mesh.vertices[0].x = 10;  // right of the one point at the origin
    mesh.vertices[1].y = -4;  // below it
    const cVector point(0, 0, 0);
    BlobNormals(mesh, &point, 1);
    EXPECT_FLOAT_EQ(mesh.vertices[0].nx, 1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].u, 0.999f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].v, 0.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].ny, -1.0f);
    EXPECT_EQ(mesh.vertices[1].v, 0.5f + 0.499f * -1.0f);
    // Two equal pulls cancel: the gradient's length is held at 1e-5.
    mesh.vertices[0].x = 0;
    const cVector both[2] = {cVector(0, 5, 0), cVector(0, -5, 0)};
    BlobNormals(mesh, both, 2);
    EXPECT_EQ(mesh.vertices[0].ny, 0.0f);
    EXPECT_TRUE(std::isfinite(mesh.vertices[0].nx));
}

}  // namespace
