/*
 * Checks scene loading end to end and chunk by chunk. cSceneWriter builds the chunked .ooz bytes,
 * and MaterialFileText and ParticleFileText build the .mtl and .ini texts; the fixture writes all
 * three into its directory before ::Load reads them, while LoadSceneChunks reads chunk bytes on
 * their own. The loaded scene is inspected through FindNode, the material list, the hierarchy, the
 * texture manager and Animate. Damaged or inconsistent input must end in FatalCalled with a
 * message naming the file, the chunk and usually its offset. The loader keeps its current material
 * number across meshes and across loads, so SetUp resets it before every test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/frame.h"
#include "engine/render/pipeline.h"
#include "engine/render/polygon_routines.h"
#include "engine/scene/chunk_trace.h"
#include "engine/scene/light.h"
#include "engine/scene/particles.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene_fixture.h"
#include "resources/library.h"
#include "resources/packer.h"
#include "scenes/scene_writer.h"

namespace {

// A unit quad of two faces with material indices 0 and 1.
sMeshOut Quad(const std::string& name, std::optional<uint16_t> materialNumber = 0) {
    sMeshOut m;
    m.name = name;
    // std::nullopt writes no material number, so the mesh takes the last number the loader read.
    m.materialNumber = materialNumber;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // A face is three vertex indices, its flags and its sub-material index. The second face's
    // flags 7 and sub-material 1 are checked on the loaded box.
    m.faces = {{0, 1, 2, 0, 0}, {0, 2, 3, 7, 1}};
    return m;
}

class SceneLoader : public SceneFixture {
protected:
    // The material number carries from one load into the next, as
    // MaterialNumbersCarryOverAndSubMaterialsWrap shows, so each test starts from 0.
    void SetUp() override { SetLoaderMaterialNumber(0); }

    // Writes base.ooz from the writer, base.mtl with a wireframe block for
    // each named material, and base.ini, then loads.
    void Load(cSceneWriter& writer, const std::vector<std::string>& materials, const std::string& ini = "",
              const char* base = "scene") {
        std::vector<sMaterialBlockOut> blocks;
        // A block holding only a name makes a wireframe material, enough to satisfy the loader's
        // lookup by name.
        for (const std::string& m : materials) blocks.push_back({.name = m});
        dir.Write(std::string(base) + ".ooz", writer.Bytes());
        dir.Write(std::string(base) + ".mtl", MaterialFileText(blocks));
        dir.Write(std::string(base) + ".ini", ini);
        ::Load(scene, base, true);
    }
    // The chunk loader alone, on bytes in memory.
    void LoadBytes(const std::vector<uint8_t>& bytes) { LoadSceneChunks(scene, bytes, "bad.ooz"); }
    // The cast checks no node kind, so it is only used on names written as meshes.
    c3dObject* MeshNamed(const char* name) { return static_cast<c3dObject*>(scene.FindNode(name)); }
};

TEST_F(SceneLoader, FullSceneLoads) {
    WriteTexture("brick.jpg");
    WriteTexture("chrome.jpg");
    WriteTexture("flare.jpg");
    cSceneWriter w;
    w.Scene("Demo", 0, 9);
    // The fields are name, texture, second map, second-map amount, number, sub-number and flags.
    // Number 4 sub 0 is wall and sub 1 is shiny, matching the box's two faces.
    w.Material({"wall", "brick", "", 0.3f, 4, 0, 0});
    w.Material({"shiny", "brick", "chrome", 0.6f, 4, 1, 0x08});
    w.Material({"omni", "", "", 0.3f, 9, 0, 0});
    sHelperOut root;
    root.name = "root";
    root.className = "dummy";
    root.placement->position = {10, 0, 0};
    // Two 90-degree keys about z give root the 180-degree turn at frame 10 that the position check
    // after Animate relies on.
    root.rotation = {{0, {0, 0, 1}, kPi / 2, {}}, {10, {0, 0, 1}, kPi / 2, {}}};
    w.Helper(root);
    sMeshOut box = Quad("box", 4);
    box.parent = "root";
    box.placement->scale = {2, 2, 2};
    // Texture faces index the texture vertices. The loader stores v as 1 - v, so texture vertex
    // 0's (0.25, 0.75) lands on the corner as u 0.25, v 0.25.
    box.textureVertices = {{0.25f, 0.75f, 0}, {1, 1, 0}};
    box.textureFaces = {{0, 1, 0}, {1, 1, 1}};
    // Both faces share vertex 0. Face 1 is written after face 0, so vertex 0 ends with blue
    // (0,0,1).
    box.colourVertices = {{1, 0, 0}, {0, 0, 1}};
    box.colourFaces = {{0, 0, 0}, {1, 1, 1}};
    box.position = {{0, {0, 0, 0}, {}}, {10, {0, 10, 0}, {}}};
    w.Mesh(box);
    sNodeOut bone;
    bone.name = "bone01";
    w.Bone(bone);
    sMeshOut skin = Quad("skin", std::nullopt);  // number 4 carries over
    // "BONE01" in capitals finds "bone01", and offset i appears as boneOffsets[i], so the fourth
    // vertex reads x = 3.
    for (int i = 0; i < 4; ++i) skin.boneVertices.push_back({"BONE01", {float(i), 0, 0}});
    w.Mesh(skin);
    sCameraOut cam;
    cam.name = "Camera01";
    cam.fov = 0.7853982f;
    cam.roll = 0.25f;
    cam.placement->position = {0, 0, -10};
    cam.rollKeys = {{0, 0.5f, {}}};
    w.Camera(cam);
    sHelperOut target;
    // The target's parent is given in lowercase and still resolves to Camera01, which then takes
    // this helper as its target.
    target.name = "Camera01.Target";
    target.parent = "camera01";
    w.Helper(target);
    sNodeOut light;
    light.name = "omni";
    w.Light(light);
    // 4 mesh faces: one byte per frame; face 1 visible in every frame.
    w.Visibility("CAMERA01", std::vector<std::vector<uint8_t>>(10, {0x02}));

    sParticleFileOut ini;
    ini.fps = 25;
    ini.lights.push_back({.name = "omni", .file = "flare.jpg", .size = 20.0f, .noHide = true});
    // Density times life gives the emitter's particle count: 1 * 5 = 5, checked at the end of the
    // test.
    ini.emitters.push_back({.name = "root", .file = "flare.jpg", .size = 8.0f, .density = 1.0f, .life = 5.0f});
    // The .mtl is written by hand here so that each material gets its own mode. Shiny's mapping t
    // and shading e give (1,5,0), FillDualAdd, and omni's glenz d gives FillFlatAdd for the
    // light's flare.
    dir.Write("scene.mtl", MaterialFileText({{.name = "wall", .mapping = "p"},
                                             {.name = "shiny", .mapping = "t", .shading = "e"},
                                             {.name = "omni", .glenz = "d"}}));
    dir.Write("scene.ini", ParticleFileText(ini));
    dir.Write("scene.ooz", w.Bytes());
    ASSERT_TRUE(::Load(scene, "scene", true));

    EXPECT_EQ(scene.name, "Demo");
    EXPECT_EQ(scene.lastFrame, 9);
    EXPECT_EQ(scene.framesPerSecond, 25);
    // Materials: textures through the texture manager, the second map flags.
    sMaterial* wall = scene.materials.FindByName("wall");
    sMaterial* shiny = scene.materials.FindByName("shiny");
    ASSERT_NE(shiny, nullptr);
    // The texture manager names files with a "./" prefix and shares one entry, so brick, used by
    // wall and shiny, has 2 references.
    EXPECT_EQ(wall->texture->name, "./brick.jpg");
    EXPECT_EQ(wall->texture, shiny->texture);
    EXPECT_EQ(wall->texture->references, 2u);
    EXPECT_EQ(shiny->secondMap->name, "./chrome.jpg");
    EXPECT_EQ(shiny->secondMap->user[0], 1u);  // a first texture was obtained
    // The loader adds kMaterialHasSecondMap and kMaterialTextured to the 0x08 written in the
    // chunk.
    EXPECT_EQ(shiny->flags, 0x08 | kMaterialHasSecondMap | kMaterialTextured);
    EXPECT_EQ(shiny->secondMapAmount, 0.6f);
    EXPECT_EQ(wall->secondMapAmount, 0.3f);
    EXPECT_STREQ(shiny->routine->fillName, "FillDualAdd");

    // Hierarchy: box under root, the target under the camera.
    auto* rootNode = static_cast<cHelper*>(scene.FindNode("root"));
    EXPECT_EQ(rootNode->helperKind, kHelperWithClass);
    EXPECT_EQ(scene.hierarchy.Find(MeshNamed("box"))->parent->object, rootNode);
    EXPECT_EQ(MeshNamed("box")->parentName, "root");
    auto* camera = static_cast<cCamera*>(scene.FindNode("camera01"));
    EXPECT_EQ(camera->target, scene.FindNode("camera01.target"));
    // The fov written as 0.7853982 radians, a quarter of pi, is stored as 45 degrees.
    EXPECT_NEAR(camera->fov, 45.0f, 1e-4);
    EXPECT_EQ(camera->roll, 0.25f);
    EXPECT_EQ(static_cast<cHelper*>(scene.FindNode("bone01"))->helperKind, kHelperBone);

    // Mesh: faces, flags, global numbers, sub-materials, texture and colour data.
    c3dObject* boxMesh = MeshNamed("box");
    ASSERT_EQ(boxMesh->faceCount, 2);
    EXPECT_EQ(boxMesh->faces[0].material, wall);
    EXPECT_EQ(boxMesh->faces[1].material, shiny);
    EXPECT_EQ(boxMesh->faces[1].flags, 7u);
    EXPECT_EQ(boxMesh->faces[1].index, 1u);
    // Global numbers count faces across meshes in load order: box holds 0 and 1, so skin's second
    // face is 3.
    EXPECT_EQ(MeshNamed("skin")->faces[1].globalNumber, 3u);
    EXPECT_EQ(MeshNamed("skin")->faces[1].material, shiny);
    EXPECT_EQ(boxMesh->faces[0].corners[0].u, 0.25f);
    EXPECT_EQ(boxMesh->faces[0].corners[0].v, 0.25f);  // 1 - 0.75
    EXPECT_EQ(boxMesh->faces[0].corners[1].v, 0.0f);
    EXPECT_EQ(wall->flags, kMaterialTextured);
    // Vertex 0 is shared: the colour written last (face 1's) stays.
    EXPECT_EQ(boxMesh->transformed[0].b, 1.0f);
    EXPECT_EQ(boxMesh->transformed[1].r, 1.0f);
    EXPECT_EQ(boxMesh->transformed[1].g, 0.0f);
    // The normal is (p2 - p0) x (p1 - p0) = (1,1,0) x (1,0,0) = (0,0,-1) for face 0 of the quad.
    EXPECT_NEAR(boxMesh->faces[0].normal.z, -1.0f, 1e-6);
    EXPECT_EQ(MeshNamed("skin")->bones[2], scene.FindNode("bone01"));
    EXPECT_EQ(MeshNamed("skin")->boneOffsets[3].x, 3.0f);

    // Rest placement, tracks and visibility through Animate.
    EXPECT_EQ(boxMesh->restScale.x, 2.0f);
    // Visibility is read from the scene's camera, so the camera is set before Animate.
    scene.camera = camera;
    scene.Animate(10);
    // Its track's (0, 10, 0) turned 180 degrees about z by root, then moved by root's (10, 0, 0).
    EXPECT_NEAR(boxMesh->position.x, 10.0f, 1e-5);
    EXPECT_NEAR(boxMesh->position.y, -10.0f, 1e-5);
    // The roll key at frame 0 replaces the 0.25 written in the camera chunk.
    EXPECT_EQ(camera->roll, 0.5f);
    EXPECT_EQ(boxMesh->faces[1].visible, 1);
    EXPECT_EQ(boxMesh->faces[0].visible, 0);

    // The light and the emitter from the particle file.
    auto* omni = static_cast<cLight*>(scene.FindNode("omni"));
    EXPECT_TRUE(omni->Shown());
    EXPECT_EQ(omni->flareMaterial, scene.materials.FindByName("omni"));
    EXPECT_STREQ(omni->flareMaterial->routine->fillName, "FillFlatAdd");
    ASSERT_NE(rootNode->particles, nullptr);
    EXPECT_EQ(rootNode->particles->Count(), 5u);
}

TEST_F(SceneLoader, SingleChunkRules) {
    // Two names after the scene chunk: the second wins. An unknown chunk of
    // length 10 is skipped with its payload.
    cSceneWriter w;
    w.Chunks().Begin(CHK_SCN);
    w.Chunks().NameChunk(CHK_NAME, "first");
    w.Chunks().NameChunk(CHK_NAME, "second");
    w.Chunks().End();
    // A chunk header is a 2-byte id and a 4-byte length that counts the header itself, so this
    // 4-byte payload makes the length 10.
    w.Chunks().Begin(0x7777);
    w.Chunks().U32(0xFFFFFFFF);
    w.Chunks().End();
    sCameraOut cam;
    cam.name = "cam";
    w.Camera(cam);
    w.Chunks().Bytes()[0] = 0x05;  // the low version byte is ignored
    LoadBytes(w.Bytes());
    EXPECT_EQ(scene.name, "second");
    ASSERT_NE(scene.FindNode("cam"), nullptr);
    // The camera reads back with 45 degrees as its fov.
    EXPECT_EQ(static_cast<cCamera*>(scene.FindNode("cam"))->fov, 45.0f);

    // Byte 1 is the version, 2 in every valid file, and here it is 1, so the file is refused
    // before any chunk is read.
    std::vector<uint8_t> old = {0x02, 0x01};
    ExpectFatal([&] { LoadBytes(old); }, "Incorrect file version!");
}

TEST_F(SceneLoader, MaterialNumbersCarryOverAndSubMaterialsWrap) {
    cSceneWriter w;
    // Number 6 has three sub-materials, so the face's sub-material 5 wraps to 5 mod 3 = 2, which
    // is m2.
    for (uint16_t sub = 0; sub < 3; ++sub) w.Material({"m" + std::to_string(sub), "", "", 0.3f, 6, sub, 0});
    w.Material({"other", "", "", 0.3f, 2, 0, 0});
    sMeshOut a = Quad("a", 6);
    a.faces[1].material = 5;  // 5 mod 3
    w.Mesh(a);
    w.Mesh(Quad("b", std::nullopt));
    Load(w, {"m0", "m1", "m2", "other"});
    EXPECT_EQ(MeshNamed("a")->faces[1].material->name, "m2");
    // Mesh b has no number of its own, so it takes 6 from mesh a, and sub-material 0 gives m0.
    EXPECT_EQ(MeshNamed("b")->faces[0].material->name, "m0");

    // The number also carries into the next load.
    cScene second(&engine);
    cSceneWriter w2;
    w2.Material({"next", "", "", 0.3f, 6, 0, 0});
    w2.Mesh(Quad("c", std::nullopt));
    dir.Write("two.ooz", w2.Bytes());
    dir.Write("two.mtl", "");
    ::Load(second, "two", false);
    EXPECT_EQ(static_cast<c3dObject*>(second.FindNode("c"))->faces[0].material->name, "next");
    // Global face numbers restart at 0 with each load.
    EXPECT_EQ(static_cast<c3dObject*>(second.FindNode("c"))->faces[0].globalNumber, 0u);  // counted per load
}

TEST_F(SceneLoader, VisibilityBitmapSizes) {
    cSceneWriter w;
    w.Scene("s", 0, 9);
    w.Material({"m", "", "", 0.3f, 0, 0, 0});
    sMeshOut big;
    big.name = "big";
    big.materialNumber = 0;
    big.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    big.faces.assign(20, {0, 1, 2, 0, 0});
    w.Mesh(big);
    sCameraOut cam;
    cam.name = "cam";
    w.Camera(cam);
    // Face 19 is bit 19 - 2 * 8 = 3 of byte 2, so 0x08 marks it, and frame 9 is the last of frames
    // 0 through 9.
    std::vector<std::vector<uint8_t>> bitmaps(10, {0, 0, 0});  // 20 faces: 20/8 + 1 = 3 bytes
    bitmaps[9][2] = 0x08;                                    // face 19 in the last frame
    w.Visibility("cam", bitmaps);
    Load(w, {"m"});
    auto* cam3 = static_cast<cCamera*>(scene.FindNode("cam"));
    ASSERT_NE(cam3->visibility, nullptr);
    EXPECT_EQ(cam3->visibility->frames, 10u);
    // The byte count per frame comes from the face count and the visibility chunk, not from the
    // camera.
    EXPECT_EQ(cam3->visibility->bytesPerFrame, 3u);
    EXPECT_TRUE(cam3->visibility->Bit(9, 19));
    EXPECT_FALSE(cam3->visibility->Bit(8, 19));
}

TEST_F(SceneLoader, TraceListsChunksAndSingleValues) {
    cSceneWriter w;
    w.Scene("s", 1, 2);
    w.Chunks().Begin(0x0ABC);
    w.Chunks().End();
    sCameraOut cam;
    cam.name = "c";
    cam.fov = 0.5f;
    w.Camera(cam);
    SetChunkTrace(true);
    testing::internal::CaptureStdout();
    LoadBytes(w.Bytes());
    std::string out = testing::internal::GetCapturedStdout();
    SetChunkTrace(false);
    // The trace prints an "S:", "W:" or "F:" line for each string, word or float read. It prints
    // an unknown id in hex without leading zeros, and the fov as the radians stored in the file.
    EXPECT_EQ(out,
              "Found chunk: CHK_SCN\nFound chunk: CHK_NAME\nS: s\nFound chunk: CHK_SCN_FRAMES\nW: 1\nW: 2\n"
              "Unknown chunk: 0xABC\n"
              "Found chunk: CHK_CAM\nFound chunk: CHK_NAME\nS: c\nFound chunk: CHK_MATRIX\n"
              "Found chunk: CHK_CAM_FOV\nF: 0.500000\n");
}

TEST_F(SceneLoader, MalformedFilesFailNamingFileAndChunk) {
    // Every malformed body follows a valid material chunk, so each failure comes from what the
    // body adds.
    auto withMesh = [](auto&& body) {
        cSceneWriter w;
        w.Material({"m", "", "", 0.3f, 0, 0, 0});
        body(w);
        return w.Bytes();
    };
    // The two version bytes come first, so the first chunk starts at offset 2, as the messages
    // say.
    auto raw = [](std::vector<uint8_t> chunkBytes) {
        std::vector<uint8_t> file{0, 2};
        for (uint8_t b : chunkBytes) file.push_back(b);
        return file;
    };
    struct Case {
        std::vector<uint8_t> file;
        const char* message;
    };
    std::vector<Case> cases;
    // Id 2 is CHK_MATRIX, and its length 10 is a 6-byte header plus 4 bytes, valid in shape but
    // before any node exists.
    cases.push_back({raw({0x02, 0x00, 0x0A, 0, 0, 0, 1, 2, 3, 4}), "CHK_MATRIX at offset 2: there is no node"});
    // A length of 3 is smaller than the 6-byte header.
    cases.push_back({raw({0x99, 0x00, 0x03, 0, 0, 0}), "chunk 0x99 at offset 2: length 3 is below"});
    // Length 0x20 claims 32 bytes where only 7 remain after the version.
    cases.push_back({raw({0x01, 0x00, 0x20, 0, 0, 0, 1}), "CHK_NAME at offset 2: its 32 bytes run past the end of its file"});
    // Length 8 leaves the length byte 5 and a single 'a', short of the 5 bytes that byte asks for.
    cases.push_back({raw({0x01, 0x00, 0x08, 0, 0, 0, 5, 'a'}), "CHK_NAME at offset 2: a name needs 5 bytes"});
    // Only 2 of the 6 header bytes are present.
    cases.push_back({raw({0x01, 0x00}), "chunk header at offset 2 runs past the end of its file"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         sHelperOut h;
                         h.name = "h";
                         w.Helper(h);
                         w.Chunks().WordChunk(CHK_OBJ_NUMVERTEX, 3);
                     }),
                     "CHK_OBJ_NUMVERTEX at offset"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         sHelperOut h;
                         h.name = "h";
                         h.parent = "nobody";
                         w.Helper(h);
                     }),
                     "CHK_PARENT at offset 130: parent nobody of node h not found"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         sHelperOut h;
                         h.name = "h";
                         h.parent = "H";
                         w.Helper(h);
                     }),
                     "node h cannot be placed under itself"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         sMeshOut m = Quad("q");
                         // The quad has vertices 0 to 3, so index 4 is one past the end.
                         m.faces[1].c = 4;
                         w.Mesh(m);
                     }),
                     "face 1 of mesh q uses vertex 4 of 4"});
    // Only number 0 exists, so number 3 sub 0 has no material.
    cases.push_back({withMesh([](cSceneWriter& w) { w.Mesh(Quad("q", 3)); }),
                     "face 0 of mesh q: no material with number 3 and sub-material 0"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         sMeshOut m = Quad("q");
                         m.textureVertices = {{0, 0, 0}};
                         m.textureFaces = {{0, 0, 1}};
                         w.Mesh(m);
                     }),
                     "texture face 0 of mesh q uses texture vertex 1 of 1"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         sMeshOut m = Quad("q");
                         m.colourVertices = {{0, 0, 0}};
                         m.colourFaces = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
                         w.Mesh(m);
                     }),
                     "3 colour faces for the 2 faces of mesh q"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         sMeshOut m = Quad("q");
                         m.boneVertices.assign(4, {"ghost", {}});
                         w.Mesh(m);
                     }),
                     "bone ghost of vertex 0 of mesh q not found"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         w.Mesh(Quad("q"));
                         // A second vertex list after the quad's faces is refused rather than
                         // leaving the faces pointing at the old vertices.
                         w.Chunks().WordChunk(CHK_OBJ_NUMVERTEX, 2);
                         w.Chunks().Begin(CHK_OBJ_VERTEXLIST);
                         for (int i = 0; i < 6; ++i) w.Chunks().F32(0);
                         w.Chunks().End();
                     }),
                     "vertex list of mesh q comes after its face list"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         sHelperOut h;
                         h.name = "h";
                         w.Helper(h);
                         w.Chunks().WordChunk(CHK_OBJ_NUMFACES, 1);
                     }),
                     "node h is not a mesh"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         w.Scene("s", 0, 1);
                         w.Mesh(Quad("q"));
                         // Visibility on a mesh rather than a camera is refused.
                         w.Visibility("q", {{0}, {0}});
                     }),
                     "CHK_VIS at offset"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         w.Scene("s", 0, 1);
                         sCameraOut c;
                         c.name = "c";
                         w.Camera(c);
                         // Frames 0 and 1 need two bitmaps, each of 0 / 8 + 1 = 1 byte, since no
                         // mesh faces exist, but only one byte is written.
                         w.Visibility("c", {{0}});
                     }),
                     "the visibility bitmaps needs 2 bytes, the chunk has 1 left"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         sMeshOut m = Quad("q");
                         m.position = {{0, {0, 0, 0}, {}}};
                         w.Mesh(m);
                         std::vector<uint8_t>& b = w.Chunks().Bytes();
                         // Claim three position keys where one is stored.
                         b[b.size() - 2 - 34] = 3;
                     }),
                     "the keys needs 102 bytes, the chunk has 34 left"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         sHelperOut h;
                         h.name = "h";
                         h.placement.reset();
                         w.Helper(h);
                         w.Chunks().Begin(CHK_MATRIX);
                         // 18 floats are 72 bytes, 4 short of what a placement reads.
                         for (int i = 0; i < 18; ++i) w.Chunks().F32(1);
                         w.Chunks().End();
                     }),
                     "a placement needs 76 bytes, the chunk has 72 left"});
    cases.push_back({withMesh([](cSceneWriter& w) {
                         sCameraOut c;
                         c.name = "c";
                         w.Camera(c);
                         // A helper class chunk is refused on a camera node.
                         w.Chunks().Begin(CHK_HLP_CLASS);
                         w.Chunks().Name("x");
                         w.Chunks().End();
                     }),
                     "node c is not a helper"});
    for (const Case& c : cases) {
        // A fresh scene per case keeps one failure's partial nodes out of the next case.
        cScene fresh(&engine);
        try {
            LoadSceneChunks(fresh, c.file, "bad.ooz");
            ADD_FAILURE() << "loaded: " << c.message;
        } catch (const FatalCalled& e) {
            std::string message = e.what();
            // Every message starts with the file name followed by a chunk name or "chunk", so it
            // locates the fault in the file.
            EXPECT_EQ(message.rfind("bad.ooz: CHK", 0) == 0 || message.rfind("bad.ooz: chunk", 0) == 0, true)
                << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

// Particles are lights of their own: one budget for the scene bounds what a
// particle file can make the program take, whether one emitter asks for a
// billion or several ask for a little too many together.
TEST_F(SceneLoader, ParticleFilesOverTheScenesBudgetAreRefused) {
    WriteTexture("flare.jpg");
    cSceneWriter w;
    w.Material({"m", "", "", 0.3f, 0, 0, 0});
    for (const char* name : {"a", "b"}) {
        sHelperOut h;
        h.name = name;
        w.Helper(h);
    }
    struct Case {
        float densityA, densityB;
        const char* message;  // empty: loads
    } const cases[] = {
        {1e7f, 1, "emitter a would bring the scene to 1500000000 particles, at most 32768"},
        {100, 100, "emitter b would bring the scene to 30000 particles"},  // 15000 each: loads
        {150, 100, "emitter b would bring the scene to 37500 particles, at most 32768"},
    };
    for (const Case& c : cases) {
        sParticleFileOut ini;
        ini.emitters.push_back({.name = "a", .file = "flare.jpg", .density = c.densityA, .life = 150.0f});
        ini.emitters.push_back({.name = "b", .file = "flare.jpg", .density = c.densityB, .life = 150.0f});
        cScene fresh(&engine);
        dir.Write("budget.ooz", w.Bytes());
        dir.Write("budget.mtl", MaterialFileText({{.name = "m"}}));
        dir.Write("budget.ini", ParticleFileText(ini));
        // The same sum against the same limit decides which outcome each case expects.
        if (c.densityA * 150 + c.densityB * 150 <= 32768) {
            EXPECT_TRUE(::Load(fresh, "budget", true));
        } else {
            ExpectFatal([&] { ::Load(fresh, "budget", true); }, std::string("budget.ini: ") + c.message);
        }
    }
}

TEST_F(SceneLoader, ACameraChunkOnANonCameraAndAChildOutsideItsContainerAreRefused) {
    cSceneWriter w;
    w.Chunks().Begin(CHK_OBJ);
    w.Chunks().FloatChunk(CHK_CAM_FOV, 1.0f);
    w.Chunks().End();
    // The object chunk has no name, so the message shows an empty node name. Offset 8 is the 2
    // version bytes plus the 6-byte object header.
    ExpectFatal([&] { LoadBytes(w.Bytes()); }, "CHK_CAM_FOV at offset 8: node  is not a camera");

    // A container with id 0x2000 and length 12 ends at offset 14, but the name chunk inside it,
    // starting at 8 with length 8, would end at 16.
    std::vector<uint8_t> file{0, 2, 0x00, 0x20, 12, 0, 0, 0, 0x01, 0x00, 8, 0, 0, 0, 1, 'a'};
    ExpectFatal([&] { LoadBytes(file); }, "CHK_NAME at offset 8: its 8 bytes run past the end of its container");
}

TEST_F(SceneLoader, TexturesComeFromTheLibrary) {
    std::vector<uint32_t> pixels(16 * 16, 0x00FF0000);
    std::vector<sPackEntry> entries{{"Brick.jpg", EncodeJpegWords(16, 16, pixels, 95)}};
    std::string error;
    ASSERT_TRUE(WriteLibrary("drift", entries, &error)) << error;
    OpenLibrary("drift", 0);
    cSceneWriter w;
    // The texture field "brick" finds the library entry "Brick.jpg", so the name gets ".jpg" and
    // is matched without regard to case.
    w.Material({"wall", "brick", "", 0.3f, 0, 0, 0});
    LoadBytes(w.Bytes());
    CloseLibrary();
    sTexture* t = scene.materials.FindByName("wall")->texture;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 16);
    EXPECT_EQ(t->texels.size(), kTextureTexels);  // padded to the addressable 256 x 256
    // The red channel sits in bits 16 to 23. JPEG is lossy, so the test only requires it to be
    // above 0xF0, not exactly 0xFF.
    EXPECT_GT(t->texels[0] >> 16 & 0xFF, 0xF0u);
    EXPECT_EQ(t->texels[kTextureTexels - 1], 0u);
}

TEST_F(SceneLoader, TexturesAreSharedAndReleasedWithTheScene) {
    WriteTexture("brick.jpg");
    cTexturesSoftware& textures = engine.Textures();
    {
        cScene a(&engine);
        cSceneWriter w;
        // The same texture as first and second map gives one manager entry with two references.
        w.Material({"wall", "brick", "brick", 0.3f, 0, 0, 0});
        LoadSceneChunks(a, w.Bytes(), "a.ooz");
        ASSERT_EQ(textures.Count(), 1u);
        EXPECT_EQ(textures.FindByName("./brick.jpg")->references, 2u);
        engine.ReleaseTextures();
        EXPECT_EQ(textures.FindByName("./brick.jpg")->references, 1u);
        // ReleaseTextures took one reference away, and the increment restores 2, yet destroying
        // the scene still leaves the manager empty.
        ++textures.FindByName("./brick.jpg")->references;
    }
    EXPECT_EQ(textures.Count(), 0u);
}

// Every truncation and many single-bit flips of a valid file either load or
// fail through FatalError; none may crash, hang or read out of bounds (the
// sanitizer build checks the last).
TEST_F(SceneLoader, DamagedFilesLoadOrFailCleanly) {
    WriteTexture("brick.jpg");
    cSceneWriter w;
    w.Scene("s", 0, 3);
    w.Material({"m", "brick", "", 0.3f, 0, 0, 0});
    w.Material({"n", "", "", 0.3f, 0, 1, 0});
    sHelperOut root;
    root.name = "root";
    root.rotation = {{0, {0, 1, 0}, 1, {}}, {5, {1, 0, 0}, 1, {}}};
    w.Helper(root);
    sMeshOut q = Quad("q");
    q.parent = "root";
    q.textureVertices = {{0, 0, 0}, {1, 1, 0}};
    q.textureFaces = {{0, 1, 1}, {1, 0, 0}};
    q.colourVertices = {{1, 1, 1}};
    q.colourFaces = {{0, 0, 0}};
    q.boneVertices.assign(4, {"root", {1, 2, 3}});
    q.position = {{0, {1, 2, 3}, {}}, {4, {3, 2, 1}, {}}};
    w.Mesh(q);
    sCameraOut cam;
    cam.name = "cam";
    cam.fov = 1.0f;
    cam.rollKeys = {{0, 1, {}}, {3, 2, {}}};
    w.Camera(cam);
    w.Visibility("cam", std::vector<std::vector<uint8_t>>(4, {0x01}));
    const std::vector<uint8_t> good = w.Bytes();
    LoadBytes(good);  // the original loads

    int loaded = 0, refused = 0;
    std::vector<uint32_t> frame(kFramePixels);
    // Rendering needs a target, so a frame-sized buffer is attached for every attempt.
    engine.renderTarget = frame.data();
    auto attempt = [&](const std::vector<uint8_t>& bytes) {
        cScene s(&engine);
        try {
            LoadSceneChunks(s, bytes, "fuzz.ooz");
            cCamera* c = static_cast<cCamera*>(s.FindNode("cam"));
            // Damaged bytes can give the node named "cam" another kind, so it becomes the scene
            // camera only if it really is one.
            if (c && c->kind == kNodeCamera) s.camera = c;
            s.Animate(2.5f);
            // Whatever loaded is drawn too: damaged floats reach the
            // rasterizers as NaN, infinite or huge screen positions.
            if (s.camera) RenderCamera(*s.camera);
            ++loaded;
        } catch (const FatalCalled&) {
            ++refused;
        }
    };
    // Every prefix is tried, from empty up to one byte short of the whole file.
    for (size_t n = 0; n < good.size(); ++n) attempt(std::vector<uint8_t>(good.begin(), good.begin() + n));
    // Corners that are not numbers or lie far beyond the float range's
    // middle, drawn through the camera.
    for (const Vec3& bad : {Vec3{10, std::nanf(""), 0}, Vec3{0, 10, -3e38f}, Vec3{INFINITY, 0, 1}}) {
        sMeshOut damaged = q;
        damaged.vertices[1] = bad;
        cSceneWriter d;
        d.Scene("s", 0, 3);
        d.Material({"m", "brick", "", 0.3f, 0, 0, 0});
        d.Material({"n", "", "", 0.3f, 0, 1, 0});
        d.Helper(root);
        d.Mesh(damaged);
        d.Camera(cam);
        d.Visibility("cam", std::vector<std::vector<uint8_t>>(4, {0x01}));
        attempt(d.Bytes());
    }
    // A fixed seed makes the flips the same on every run. Each attempt flips 1 to 3 bits, taking
    // the position from the bits above 8 and the bit number from bits 4 to 6.
    uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> bytes = good;
        for (int flips = 0; flips < 1 + i % 3; ++flips) {
            state = state * 1103515245u + 12345u;
            size_t at = (state >> 8) % bytes.size();
            bytes[at] ^= static_cast<uint8_t>(1u << ((state >> 4) & 7));
        }
        attempt(bytes);
    }
    // Both counts must exceed 100, so the damage exercises the loading path and the refusing path
    // alike.
    EXPECT_GT(loaded, 100);
    EXPECT_GT(refused, 100);
}

}  // namespace
