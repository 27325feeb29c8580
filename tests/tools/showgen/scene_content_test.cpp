// The generator's 3D scenes read back through the program's own loader and
// drawn through the cameras the effects use, and their cues: the names the
// effects look up are there, every camera has a target and sees something
// over the whole frame range, the geometry the effects rewrite has the
// shape they assume, and the cues keep to known keywords inside their span.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/ball.h"
#include "content/billboard.h"
#include "content/blobball.h"
#include "content/blobmesh.h"
#include "content/blobtorus.h"
#include "content/cameras.h"
#include "content/circle.h"
#include "content/column.h"
#include "content/credits.h"
#include "content/knot.h"
#include "content/kwallen.h"
#include "content/pijlen.h"
#include "content/starlove.h"
#include "content/title.h"
#include "content/toroid.h"
#include "content/wall.h"
#include "engine/render/engine.h"
#include "engine/render/pipeline.h"
#include "engine/render/polygon_routines.h"
#include "engine/render/textures.h"
#include "engine/scene/camera.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "kernel/timeline.h"
#include "resources/picture.h"
#include "test_util.h"

namespace {

using FilesFn = std::vector<sPackEntry> (*)();
using CueFn = void (*)(const sSongLayout&, double, double, std::vector<sCue>&);

// A camera looked up by name in the loaded scene, with the viewport it is given before drawing;
// the pixel buffer for each render is width times height.
struct sView {
    const char* camera;
    uint32_t width, height;
};

// One generated scene: base is the name handed to Load, files yields the pack entries written to
// the folder, cues writes the scene's cues for a bar span, keyword is the cue that switches the
// scene on and off, and views lists the cameras that must each see it.
struct sSceneCase {
    const char* base;
    FilesFn files;
    CueFn cues;
    const char* keyword;
    std::vector<sView> views;
    const char* mesh;  // a node the effect rewrites, or null
};

// Built once and shared by every test here; the cue test copies it and appends two entries that
// have no files.
const std::vector<sSceneCase>& Cases() {
    static const std::vector<sSceneCase> cases = {
        {"toroid", ToroidFiles, ToroidCues, "toroid", {{"camera01", 512, 384}}, "bla"},
        {"knot", KnotFiles, KnotCues, "knot", {{"camera01", 512, 384}}, "bla"},
        {"billboard", BillboardFiles, BillboardCues, "billboard", {{"camera01", 512, 384}}, nullptr},
        {"column", ColumnFiles, ColumnCues, "column", {{"camera01", 512, 384}}, nullptr},
        {"starlove", StarloveFiles, StarloveCues, "starlove", {{"camera01", 512, 384}}, nullptr},
        {"3camera",
         CamerasFiles,
         CamerasCues,
         "cameras",
         {{"camera02", 256, 200}, {"camera01", 128, 200}, {"camera03", 128, 200}},
         nullptr},
        {"Circle", CircleFiles, CircleCues, "circle", {{"camera01", 512, 384}}, nullptr},
        {"Pijlen", PijlenFiles, PijlenCues, "pijlen", {{"camera01", 512, 384}}, nullptr},
        {"Wall", WallFiles, WallCues, "wall", {{"camera01", 512, 384}}, "wall"},
        {"torus", BlobtorusFiles, BlobtorusCues, "blobtorus", {{"camera01", 512, 384}}, "GeoSphere01"},
        {"blobball", BlobballFiles, BlobballCues, "blobball", {{"camera01", 512, 200}}, "GeoSphere01"},
        {"kwallen",
         KwallenFiles,
         KwallenCues,
         "kwallen",
         {{"Camera01", 512, 200}, {"camera02", 512, 200}, {"camera03", 512, 200}},
         "box01"},
        {"ball", BallFiles, BallCues, "ball", {{"camera01", 512, 384}}, "GeoSphere01"},
        {"scene3", TitleFiles, TitleCues, "title", {{"camera01", 512, 384}}, "text01"},
    };
    return cases;
}

// Every scene's files in one folder, as the library holds them together.
class SceneContent : public ::testing::Test {
protected:
    // Every scene's files are written before any test loads one, and the loader's material number
    // is set to 0 before any loading.
    void SetUp() override {
        for (const sSceneCase& c : Cases())
            for (const sPackEntry& f : c.files()) dir.Write(f.name, f.data);
        SetLoaderMaterialNumber(0);
    }
    TempDir dir;
    // 512 by 384 is the largest view in the table; each render points renderTarget at a buffer
    // sized for its own view.
    cEngineSoftware engine{512, 384, "."};
};

// Null both when the name is absent and when the node is not a mesh, so one null check in the
// callers covers both.
c3dObject* MeshNode(cScene& scene, const char* name) {
    cSceneObject* node = scene.FindNode(name);
    return node && node->kind == kNodeMesh ? static_cast<c3dObject*>(node) : nullptr;
}

}  // namespace

TEST_F(SceneContent, LoadsAndEveryCameraSeesItsSceneThroughTheFrameRange) {
    for (const sSceneCase& c : Cases()) {
        cScene scene(&engine);
        Load(scene, c.base, true);
        EXPECT_GT(scene.framesPerSecond, 5) << c.base;
        if (c.mesh) {
            EXPECT_NE(MeshNode(scene, c.mesh), nullptr) << c.base << ": " << c.mesh;
        }
        for (const sView& v : c.views) {
            cSceneObject* node = scene.FindNode(v.camera);
            // An ASSERT here ends the whole test at the first bad camera, so later scenes go
            // unchecked until it is mended.
            ASSERT_TRUE(node && node->kind == kNodeCamera) << c.base << ": " << v.camera;
            auto* camera = static_cast<cCamera*>(node);
            ASSERT_NE(camera->target, nullptr) << c.base << ": " << v.camera;
            // Set before each frame's render so the projection matches the buffer of width times
            // height allocated below.
            camera->SetViewport(v.width, v.height);
            // Two seconds in, a moment late in the show, and near the range's
            // end: at least a fiftieth of the view is drawn each time.
            for (float frame : {60.0f, 2500.0f, float(scene.lastFrame) - 100.0f}) {
                // Zeroed, so any non-zero pixel counts as drawn; a pixel drawn as exactly zero
                // counts as empty.
                std::vector<uint32_t> target(size_t{v.width} * v.height, 0);
                engine.renderTarget = target.data();
                // The camera is set and the scene animated to the frame before the render, so the
                // render sees the nodes where that frame puts them.
                scene.camera = camera;
                scene.Animate(frame);
                RenderCamera(*camera);
                const auto drawn = std::count_if(target.begin(), target.end(), [](uint32_t p) { return p != 0; });
                // Checked as drawn * 50 > size to stay in integers: at 512 by 384 (196608 pixels)
                // at least 3933 pixels must be non-zero.
                EXPECT_GT(drawn * 50, static_cast<long>(target.size())) << c.base << ": " << v.camera << " at " << frame;
            }
        }
    }
}

TEST_F(SceneContent, RewrittenMeshesHaveTheShapeTheirEffectsAssume) {
    cScene wall(&engine);
    Load(wall, "Wall", true);
    c3dObject* grid = MeshNode(wall, "wall");
    ASSERT_NE(grid, nullptr);
    // 36 vertices as a 6 by 6 grid; the ASSERT guards the indices k * 6 + m up to 35 read below,
    // and 50 faces are 5 by 5 cells of two triangles.
    ASSERT_EQ(grid->vertexCount, 36);
    EXPECT_EQ(grid->faceCount, 50);
    // Row-major: x grows along a row, z from row to row.
    for (int k = 0; k < 6; ++k)
        for (int m = 1; m < 6; ++m) {
            EXPECT_GT(grid->vertices[k * 6 + m].x, grid->vertices[k * 6 + m - 1].x);
            // Every vertex in a row shares the z of the row's first vertex.
            EXPECT_EQ(grid->vertices[k * 6 + m].z, grid->vertices[k * 6].z);
        }
    sMaterial* material = wall.materials.FindByName("wall");
    ASSERT_TRUE(material && material->texture);
    // Only a substring match, so any path around the file name passes.
    EXPECT_NE(material->texture->name.Str().find("walltext.jpg"), std::string::npos);
    for (const sPoly& face : grid->faces) EXPECT_EQ(face.material, material);

    cScene knot(&engine);
    Load(knot, "knot", true);
    c3dObject* tube = MeshNode(knot, "bla");
    ASSERT_NE(tube, nullptr);
    // Shared vertices (one normal each), per-corner coordinates in 0..1.
    EXPECT_LE(tube->vertexCount * 2, tube->faceCount);
    float uMax = 0, vMax = 0;
    for (const sPoly& face : tube->faces)
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(face.corners[i].u, 0.0f);
            EXPECT_LE(face.corners[i].u, 1.0f);
            EXPECT_GE(face.corners[i].v, 0.0f);
            EXPECT_LE(face.corners[i].v, 1.0f);
            uMax = std::max(uMax, face.corners[i].u);
            vMax = std::max(vMax, face.corners[i].v);
        }
    // Exactly 1, not just within range: the coordinates reach the top of 0..1 in both directions.
    EXPECT_EQ(uMax, 1.0f);
    EXPECT_EQ(vMax, 1.0f);
}

TEST_F(SceneContent, MetalClothAndBallMeshesCarryTheMaterialsTheirEffectsDrawWith) {
    // The metaball nodes keep only their material: environment-mapped.
    for (const char* base : {"torus", "blobball"}) {
        cScene scene(&engine);
        Load(scene, base, true);
        c3dObject* blob = MeshNode(scene, "GeoSphere01");
        ASSERT_NE(blob, nullptr) << base;
        ASSERT_GT(blob->faceCount, 0) << base;
        const sMaterial* material = blob->faces.front().material;
        ASSERT_NE(material, nullptr) << base;
        // Compared as routine pointers, so the material must hold the very routine RoutineFor
        // returns for these arguments.
        EXPECT_EQ(material->routine, RoutineFor(0, 5, 0)) << base;
        EXPECT_NE(material->texture, nullptr) << base;
    }

    cScene kwallen(&engine);
    Load(kwallen, "kwallen", true);
    // The effect picks the first background by the exact name "Camera01".
    EXPECT_EQ(kwallen.FindNode("camera01")->name, "Camera01");
    EXPECT_NE(kwallen.FindNode("camera02")->name, "Camera01");
    c3dObject* cloth = MeshNode(kwallen, "box01");
    ASSERT_NE(cloth, nullptr);
    // 400 vertices as a 20 by 20 grid, and 722 faces as its 19 by 19 cells of two triangles each.
    EXPECT_EQ(cloth->vertexCount, 400);
    EXPECT_EQ(cloth->faceCount, 722);
    const sMaterial* jelly = cloth->faces.front().material;
    ASSERT_TRUE(jelly && jelly->texture);
    EXPECT_EQ(jelly->routine, RoutineFor(2, 0, 2));

    cScene ball(&engine);
    Load(ball, "ball", true);
    c3dObject* solid = MeshNode(ball, "GeoSphere01");
    c3dObject* cage = MeshNode(ball, "GeoSphere02");
    ASSERT_TRUE(solid && cage);
    // The cage is rewritten from the solid's vertices by index.
    ASSERT_EQ(solid->vertexCount, cage->vertexCount);
    for (int i = 0; i < solid->vertexCount; ++i) {
        const sVertex &a = solid->vertices[i], &b = cage->vertices[i];
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i;
        // Every shared vertex lies on a sphere of radius 70, to within 0.01.
        EXPECT_NEAR(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z), 70.0f, 0.01f) << i;
    }
    const sMaterial* wire = ball.materials.FindByName("wire");
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->routine, RoutineFor(0, 0, 0));
    for (const sPoly& face : cage->faces) EXPECT_EQ(face.material, wire);
    const sMaterial* lapis = solid->faces.front().material;
    ASSERT_TRUE(lapis && lapis->texture);
    EXPECT_NE(lapis->routine, nullptr);
    // Distinct from the cage's material, so the solid and the cage are not drawn alike.
    EXPECT_NE(lapis, wire);
}

// Not a fixture: only the blob mesh's files are written to its own folder.
TEST(SceneContentPictures, ContourWeightsAndFrameFitTheBand) {
    TempDir dir;
    for (const sPackEntry& f : BlobmeshFiles()) dir.Write(f.name, f.data);
    const sPicture grid = LoadPicture("grid.pcx");
    ASSERT_EQ(grid.bits, 8);
    // 1040 pixels at width 52 leaves 20 rows.
    ASSERT_EQ(grid.width * grid.height, 1040);
    EXPECT_EQ(grid.width, 52);
    // Weights over 0.6 (index 153) are inside whatever the charges do: a
    // few fixed shapes, most of the band left to them.
    const auto inside = std::count_if(grid.indexed.begin(), grid.indexed.begin() + 1040, [](uint8_t i) { return i >= 153; });
    EXPECT_GT(inside, 10);
    // Fewer than 208 pixels, a fifth of the band.
    EXPECT_LT(inside, 1040 / 5);
    const sPicture overlay = LoadPicture("bloboverlay.png");
    ASSERT_EQ(overlay.width, 512);
    ASSERT_EQ(overlay.height, 384);
    // Transparent wherever a contour can be drawn: band rows 10..190 (frame
    // rows 102..282), columns from 5, lines being two pixels wide.
    for (int y = 102; y <= 282; ++y)
        for (int x = 5; x < 507; ++x) ASSERT_EQ(overlay.pixels[size_t(y) * 512 + x], 0x0000FFu) << x << ", " << y;
    // The corners outside the contour area, at (10, 10) and (10, 370), must be opaque.
    EXPECT_NE(overlay.pixels[10 * 512 + 10], 0x0000FFu);
    EXPECT_NE(overlay.pixels[370 * 512 + 10], 0x0000FFu);
}

TEST(SceneContentPictures, CreditPortraitsLeaveTheWallLightAndTheLetteringKeepsToItsStrips) {
    TempDir dir;
    for (const sPackEntry& f : CreditsFiles()) dir.Write(f.name, f.data);
    std::vector<std::vector<uint8_t>> palettes;
    for (const char* name : {"tamsel.pcx", "vorrin.pcx", "quillet.pcx", "darvo.pcx", "pellum.pcx"}) {
        const sPicture p = LoadPicture(name);
        ASSERT_EQ(p.bits, 8) << name;
        ASSERT_EQ(p.width, 512) << name;
        ASSERT_EQ(p.height, 384) << name;
        const auto palette = p.Palette();
        palettes.emplace_back(palette.begin(), palette.end());
        // The wall the dark lettering is printed on: light nearly everywhere.
        long dark = 0;
        for (int y = 115; y <= 230; ++y)
            for (int x = 190; x < 512; ++x) {
                const uint8_t* rgb = &palette[3 * size_t(p.indexed[size_t(y) * 512 + x])];
                // Integer luma with weights 30, 59 and 11 per hundred; a pixel is dark when its
                // luma is under 150.
                if (rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11 < 150 * 100) ++dark;
            }
        // The region is 116 rows (115..230) by 322 columns (190..511), 37352 pixels, so at most
        // 373 may be dark, under 1%.
        EXPECT_LT(dark * 100, 116L * 322) << name;
    }
    // Five portraits give ten pairs, each pair with differing palettes.
    for (size_t i = 0; i < palettes.size(); ++i)
        for (size_t j = i + 1; j < palettes.size(); ++j) EXPECT_NE(palettes[i], palettes[j]) << i << ", " << j;

    const sPicture text = LoadPicture("credits.jpg");
    ASSERT_EQ(text.width, 256);
    ASSERT_EQ(text.height, 256);
    // The largest lowest byte over the inclusive rectangle [y0, y1] by [x0, x1].
    auto ink = [&](int y0, int y1, int x0, int x1) {
        int most = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) most = std::max(most, int(text.pixels[size_t(y) * 256 + x] & 0xFF));
        return most;
    };
    // Every strip carries lettering (rows as the effect cuts them)...
    for (auto [top, bottom] : {std::pair{0, 29}, {30, 49}, {56, 83}, {84, 105}, {210, 235}, {236, 255}, {151, 179},
                               {180, 200}, {106, 131}, {131, 155}})
        EXPECT_GT(ink(top, bottom, 0, 255), 200) << top;
    // ...and none spills where two portraits' strips meet, between strips,
    // or into the edge columns, which the filter blends with the next row.
    const int jpegNoise = 24;
    // Rows 151..155 belong to both the strip 151..179 and the strip 131..155, where two portraits'
    // strips meet.
    EXPECT_LT(ink(151, 155, 0, 255), jpegNoise);
    // Rows 50..55 lie between the strips 30..49 and 56..83, and rows 201..209 below between
    // 180..200 and 210..235.
    EXPECT_LT(ink(50, 55, 0, 255), jpegNoise);
    EXPECT_LT(ink(201, 209, 0, 255), jpegNoise);
    EXPECT_LT(ink(0, 255, 0, 3), jpegNoise);
    EXPECT_LT(ink(0, 255, 252, 255), jpegNoise);
}

TEST(SceneContentCues, SwitchOnAndOffWithKnownKeywordsInsideTheSpan) {
    // 124 bpm in 4/4, so a bar is 1935.48 ms and bar 8 falls at 15483 ms.
    const sSongLayout song{124.0, 4, {{"intro", 0, 8}, {"drop", 8, 16}, {"outro", 24, 8}}};
    cTimeline timeline;
    // The variables must be registered before FindVariable can recognise any keyword.
    timeline.RegisterVariables();
    // Parameters the effects act on only at exactly 1.
    const std::vector<std::string> exact = {"knotblack", "camerasleft", "camerasright", "camerasmidden", "circlereset",
                                            "ballwireframe", "kwallenreset", "titledrie", "titlems",
                                            "titlelines", "titlelogo"};
    std::vector<sSceneCase> cases = Cases();
    // These have no files, so they go only into this copy; the first test would call a null files
    // function for them.
    cases.push_back({"blobmesh", nullptr, BlobmeshCues, "blobmesh", {}, nullptr});
    cases.push_back({"credits", nullptr, CreditsCues, "credits", {}, nullptr});
    for (const sSceneCase& c : cases)
        for (double from : {8.0, 9.5}) {
            const double to = from + 13;
            std::vector<sCue> cues;
            c.cues(song, from, to, cues);
            const uint32_t fromMs = song.BarToMs(from), toMs = song.BarToMs(to);
            float last = -1;
            bool on = false;
            for (const sCue& cue : cues) {
                // A negative index means the timeline does not know the keyword.
                EXPECT_GE(timeline.FindVariable(String(cue.keyword.c_str())), 0) << c.base << ": " << cue.keyword;
                EXPECT_GE(cue.ms, fromMs) << c.base << ": " << cue.keyword;
                EXPECT_LE(cue.ms, toMs) << c.base << ": " << cue.keyword;
                if (std::find(exact.begin(), exact.end(), cue.keyword) != exact.end()) {
                    EXPECT_TRUE(cue.value == 0.0f || cue.value == 1.0f) << c.base << ": " << cue.keyword;
                }
                if (cue.keyword == "kwallencamera") {
                    EXPECT_TRUE(cue.value == 0.0f || cue.value == 1.0f || cue.value == 2.0f) << cue.value;
                }
                if (cue.keyword == "creditnr") {
                    // The effect truncates: only whole portrait numbers.
                    EXPECT_TRUE(cue.value >= 0.0f && cue.value <= 4.0f && cue.value == std::floor(cue.value))
                        << cue.value;
                }
                if (cue.keyword.find("speed") != std::string::npos) {
                    EXPECT_GT(cue.value, 0.0f) << c.base;
                }
                if (cue.keyword == c.keyword) {
                    // The scene's keyword must be set to 1 exactly at the span's start, not merely
                    // somewhere inside it.
                    on = on || (cue.ms == fromMs && cue.value == 1.0f);
                    last = cue.value;
                }
            }
            EXPECT_TRUE(on) << c.base;
            // The keyword's final cue must be 0; if the keyword never appears, last stays -1 and
            // on stays false, so both checks fail.
            EXPECT_EQ(last, 0.0f) << c.base;
        }
}
