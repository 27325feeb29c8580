// Writes the fuzz targets' seed corpora with the project's own writers:
//   fuzz-seeds DIR   -> DIR/<target>/seed-N for every target in fuzz/
// Run it again after a change to a file format; the seeds are checked in.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/pcx_writer.h"
#include "resources/jpeg_writer.h"
#include "resources/library.h"
#include "resources/packer.h"
#include "resources/png_writer.h"
#include "scenes/scene_writer.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Set by main before any seed is written; every path below is under this folder.
fs::path g_root;

// Makes DIR/target as needed and writes seed-N there, replacing any file of that name.
void Seed(const std::string& target, int n, const Bytes& bytes) {
    fs::create_directories(g_root / target);
    std::ofstream(g_root / target / ("seed-" + std::to_string(n)), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The string's bytes only, with no terminator.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Packs each pixel as 0x00RRGGBB: red x*4, green y*4, blue x+y, each kept to 8 bits; x = 3, y = 2
// gives 0x0C0805.
std::vector<uint32_t> Gradient(int w, int h) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * w + x] = (x * 4 & 0xFF) << 16 | (y * 4 & 0xFF) << 8 | ((x + y) & 0xFF);
    return p;
}

// Each seed is a little-endian 16-bit count of the unpacked size followed by the packed stream;
// for the third text, 300 + 12 = 312 gives the bytes 0x38, 0x01.
void Unpack() {
    const std::string texts[] = {"a", "hello hello hello hello", std::string(300, 'x') + "abcabcabcabc"};
    int n = 0;
    for (const std::string& t : texts) {
        Bytes packed = PackStream(Text(t));
        // Two bytes of output size, then the stream.
        Bytes seed(2 + packed.size());
        seed[0] = static_cast<uint8_t>(t.size() & 0xFF);
        seed[1] = static_cast<uint8_t>(t.size() >> 8);
        std::copy(packed.begin(), packed.end(), seed.begin() + 2);
        Seed("unpack_fuzz", n++, seed);
    }
}

// The library writer takes a file path, so the library goes through a temporary file in the root
// and is read back; the entries include one of zero bytes.
void Library() {
    const std::vector<sPackEntry> entries = {{"script.txt", Text("load\ndemo\n0 blank 1\n")},
                                             {"empty", {}},
                                             {"data.bin", Bytes(200, 7)}};
    const fs::path path = g_root / "library.tmp";
    std::string error;
    // If the writer fails, no library seed is written and the other seeds still are.
    if (!WriteLibrary(path.string(), entries, &error)) return;
    std::ifstream in(path, std::ios::binary);
    Seed("library_fuzz", 0, Bytes(std::istreambuf_iterator<char>(in), {}));
    fs::remove(path);
}

void Script() {
    Seed("script_fuzz", 0,
         Text("; a show\nload\npicture.jpg\nstart\n1000\ndemo\n0 blank 1\n1000 tunnel 1\n1000 tunnelflash 0.3\n"
              "9000 fadetoblack 1\n9500 fadetime 500\n10000 exit 1\n"));
    // The second script seed has extra spaces, a tab and a negative value.
    Seed("script_fuzz", 1, Text("demo\n0   roto 1\n0 rotodirection -1\n   2000\tzoomer 1\n4000 overlayb 1\n"));
}

// The picture target's first byte selects the decoder: 0 PNG, 1 JPEG, 2 PCX. The PNG seed is
// skipped if the encoder fails.
void Pictures() {
    Bytes png;
    const std::vector<uint32_t> pixels = Gradient(16, 8);
    if (EncodePng(pixels.data(), 16, 8, 6, &png)) {
        png.insert(png.begin(), 0);  // first byte 0: PNG
        Seed("picture_fuzz", 0, png);
    }
    Bytes jpeg = EncodeJpegWords(16, 8, pixels, 75);
    jpeg.insert(jpeg.begin(), 1);  // 1: JPEG
    Seed("picture_fuzz", 1, jpeg);
    Palette palette{};
    // A grey palette, entry i being (i, i, i); the indices below wrap at 256, so i = 100 gives
    // 300, stored as 44.
    for (int i = 0; i < 256; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = static_cast<uint8_t>(i);
    std::vector<uint8_t> indices(16 * 8);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 3);
    Bytes pcx = EncodePcx8(16, 8, indices, palette);
    pcx.insert(pcx.begin(), 2);  // 2: PCX
    Seed("picture_fuzz", 2, pcx);
}

void Overlay() {
    // a.pcx is the picture the overlay target writes before its first input; the second seed adds
    // a comment, padded and repeated names and a name with no file.
    Seed("overlay_fuzz", 0, Text("a.pcx\n"));
    Seed("overlay_fuzz", 1, Text("; overlays\na.pcx\n  a.pcx  \nb.pcx\n"));
}

void EndSettings() {
    Seed("end_settings_fuzz", 0,
         Text("; closing\ncolor {\nred 250\ngreen 214\nblue 160\n}\nfactor {\ndiv 9\n}\ntext {\nfirst line\nsecond\n}\n"));
    // The second seed leaves its block unclosed.
    Seed("end_settings_fuzz", 1, Text("text {\nunfinished\n"));
}

void Scene() {
    cSceneWriter w;
    w.Scene("seed", 0, 20);
    w.Material({"wall", "tex", "", 0.3f, 0, 0, 0});
    w.Material({"glass", "", "tex", 0.5f, 1, 0, 0});
    sMeshOut quad;
    quad.name = "quad";
    quad.materialNumber = 0;
    quad.vertices = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
    quad.faces = {{0, 1, 2, 0, 0}, {0, 2, 3, 0, 0}};
    quad.textureVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.textureFaces = {{0, 1, 2}, {0, 2, 3}};
    quad.rotation = {{0, {0, 0, 1}, 0, {}}, {20, {0, 1, 0}, 3, {}}};
    w.Mesh(quad);
    sCameraOut cam;
    cam.name = "cam";
    cam.fov = 1.0f;
    cam.position = {{0, {0, 0, -20}, {}}, {20, {3, 2, -15}, {}}};
    w.Camera(cam);
    sHelperOut target;
    target.name = "cam.target";
    target.parent = "cam";
    w.Helper(target);
    sNodeOut light;
    light.name = "sun";
    w.Light(light);
    w.Visibility("cam", std::vector<std::vector<uint8_t>>(21, {0x03}));
    const Bytes ooz = w.Bytes();
    const std::string mtl = MaterialFileText({{"wall", "p", "", "", Vec3{1, 1, 1}}, {"glass", "", "f", "h", Vec3{0.4f, 0.8f, 1}}});
    sParticleFileOut particles;
    particles.fps = 25;
    particles.lights.push_back({.name = "sun", .file = "flare.jpg", .size = 20.0f, .noHide = true});
    particles.emitters.push_back({.name = "quad", .file = "flare.jpg", .size = 4.0f, .density = 1.0f, .life = 10.0f});
    const std::string ini = ParticleFileText(particles);
    // The scene seed is a header of two little-endian 16-bit lengths, for the scene bytes and the
    // material text, then the three parts in that order; the particle text runs to the end and has
    // no length. Each counted part must stay under 65,536 bytes for its length to be exact.
    Bytes seed{static_cast<uint8_t>(ooz.size() & 0xFF), static_cast<uint8_t>(ooz.size() >> 8),
               static_cast<uint8_t>(mtl.size() & 0xFF), static_cast<uint8_t>(mtl.size() >> 8)};
    seed.insert(seed.end(), ooz.begin(), ooz.end());
    seed.insert(seed.end(), mtl.begin(), mtl.end());
    seed.insert(seed.end(), ini.begin(), ini.end());
    Seed("scene_fuzz", 0, seed);
}

}  // namespace

int main(int argc, char** argv) {
    // Without exactly one argument, the output folder, the program returns 2 and writes nothing.
    if (argc != 2) return 2;
    g_root = argv[1];
    Unpack();
    Library();
    Script();
    Pictures();
    Overlay();
    EndSettings();
    Scene();
    return 0;
}
