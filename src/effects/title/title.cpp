/*
 * Draws the title screen from back to front each frame. The order is a white top bar, the floor
 * band, a grey flicker, a white bottom bar, the optional lines, the plinth, the fading logo, the
 * production title and the 3D lettering. The floor samples two 256 x 256 textures through the
 * precomputed floor_ table, shifted by the scroll offsets o1_ and o2_. Init must run first: Render
 * does nothing while scene_ is empty, and Stop empties it again.
 */
#include "effects/title/title.h"

#include <cmath>

#include "base/framebuffer.h"
#include "base/pixel.h"
#include "engine/scene/mesh.h"
#include "resources/picture.h"
#include "resources/sized_picture.h"
#include "support/random.h"
#include "support/truncate.h"

namespace {


// A drifting line: omega is radians per millisecond, amplitude is rows about row 192, and sine
// picks sin over cos.
struct sLine {
    bool sine;
    float omega;
    double amplitude;
};
constexpr sLine kLines[12] = {
    {true, 0.0005f, 100},          {true, 0.00066666666f, 100},  {true, 0.00045454545f, 80},
    {true, 0.0005f, 90},           {false, 0.00047619047f, 100}, {true, 0.000625f, 100},
    {false, 0.00058823527f, 100},  {false, 0.00055555557f, 70},  {false, 0.00052631577f, 70},
    {false, 0.00035714285f, 40},   {false, 0.0003125f, 75},      {false, 0.00025f, 100},
};

// Copies a width x height picture into the frame at (x, y).
void Stamp(uint32_t* frame, const std::vector<uint32_t>& picture, int width, int height, int x, int y) {
    for (int row = 0; row < height; ++row)
        CopyBuffer(frame + (y + row) * kFrameWidth + x, picture.data() + row * width, width);
}

}  // namespace

std::vector<uint32_t> TitleFloorTable() {
    std::vector<uint32_t> table(static_cast<size_t>(kBandRows) * kFrameWidth);
    for (int r = 0; r < kBandRows; ++r)
        for (int q = 0; q < kFrameWidth; ++q) {
            // gy is at least 8, so the zero branch below is never taken. In effect u is about 10
            // |gx| / gy and v about 2000 / gy. At r = 0, q = 356 this gives gx = 40, gy = 8, u =
            // 50 and v = 250.
            const float gx = 0.4f * static_cast<float>(q - 256), gy = 0.4f * static_cast<float>(r + 20);
            const float h = 1.0f / std::sqrt(gx * gx + gy * gy + 10000.0f);
            const float t = gy * h < 0.0f ? 0.0f : 100.0f / (gy * h);
            const uint32_t u = static_cast<uint32_t>(TruncToInt32(std::fabs(t * gx * h) * 0.1f)) & 0xFF;
            const uint32_t v = static_cast<uint32_t>(TruncToInt32(std::fabs(t * 100.0f * h) * 0.2f)) & 0xFF;
            // As an index into a 256 x 256 texture, u picks the row and v the column.
            table[static_cast<size_t>(r) * kFrameWidth + q] = u * 256 + v;
        }
    return table;
}

int TitleLineRow(int i, uint32_t t) {
    const sLine& line = kLines[i];
    const float phase = static_cast<float>(t) * line.omega;
    const double f = line.sine ? std::sin(phase) : std::cos(phase);
    return TruncToInt32(f * line.amplitude + 192.0);
}

// The level falls from 255 to 0 at about 2356 ms, then climbs back and reaches 256 just past 4712
// ms, where sin turns negative.
int TitleLogoLevel(uint32_t elapsed) { return TruncToInt32(255 - std::sin(elapsed * 0.0006666666666666666) * 255); }

cTitleEffect::cTitleEffect() = default;
cTitleEffect::~cTitleEffect() = default;

void cTitleEffect::Init() {
    back_ = std::move(LoadPicture("back.jpg").pixels);
    plinth_ = LoadSizedPicture("plinth.jpg", 150, 16);
    production_ = LoadSizedPicture("halcyon-Drift.jpg", 330, 23);
    logo_ = LoadSizedPicture("Korvane.jpg", 348, 40);
    textures_ = LoadSizedPicture("texture1.jpg", 256, 256);
    const std::vector<uint32_t> second = LoadSizedPicture("texture2.jpg", 256, 256);
    // textures_ now holds 131072 texels, and Render's second pointer relies on texture2 starting
    // at 65536.
    textures_.insert(textures_.end(), second.begin(), second.end());
    floor_ = TitleFloorTable();
    auto scene = std::make_unique<cSceneRun>("scene3");
    camera_ = scene->Camera("camera01", kFrameWidth, kFrameHeight);
    scene->Animate(camera_, 0.0f);
    text_ = scene->Mesh("text01");
    for (sVertex& v : text_->vertices) {
        v.r = 175.0f;
        v.g = 1.1f;
        v.b = 1.225f;
    }
    scene_ = std::move(scene);
}

void cTitleEffect::Render(uint32_t* frame) {
    // Render does nothing before Init and after Stop, because scene_ is empty then.
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        // The lettering's orientation is saved once, on the first frame; Turn swings about it.
        turn_.Start(*text_, now);
    }
    FillBuffer(frame, 0xFFFFFF, kBandTop * kFrameWidth);

    if (!scrolled_) {
        scrolled_ = true;
        // The first frame scrolls by 0 ms.
        last_ = static_cast<float>(now);
    }
    const double elapsed = static_cast<double>(now) - last_;
    // Adding to the index moves along v and carries into u. At 16 ms per frame, o1_ gains 1.028,
    // truncated to 1.
    o1_ = TruncToInt32(o1_ + elapsed * 0.00025 * 257.0);
    o2_ = TruncToInt32(o2_ + elapsed * 0.0005 * (title::speed * 255.0));
    last_ = static_cast<float>(now);
    uint32_t* band = frame + kBandTop * kFrameWidth;
    const uint32_t* first = textures_.data();
    const uint32_t* second = first + 65536;
    const uint32_t o1 = static_cast<uint32_t>(o1_), o2 = static_cast<uint32_t>(o2_);
    for (int i = 0; i < kBandPixels; ++i) {
        const uint32_t e = floor_[i];
        band[i] = pixel::AddReference(second[(e + o1) & 0xFFFF], first[(e + o2) & 0xFFFF]);
    }
    // For a random value 0..62 the level lies between 2 and 126, and multiplying by 0x010101 puts
    // it in all three channels.
    const int32_t k = TruncToInt32((RandomInt() % 63) * std::sin(now * 0.001) + 64.0) & 0xFF;
    AddColor(band, static_cast<uint32_t>(k) * 0x010101u, kBandPixels);
    FillBuffer(frame + (kBandTop + kBandRows) * kFrameWidth, 0xFFFFFF, kBorderRows * kFrameWidth);

    if (title::lines == 1.0f)
        for (int i = 0; i < 12; ++i) {
            const int row = TitleLineRow(i, now);
            // Rows outside the frame are skipped.
            if (row >= 0 && row < kFrameHeight) FillBuffer(frame + row * kFrameWidth, 0x3F3F3F, kFrameWidth);
        }
    Stamp(frame, plinth_, 150, 16, 0, 75);

    if (title::logo == 1.0f) {
        if (!logoStarted_) {
            logoStarted_ = true;
            logoStart_ = now;
        }
        // logoStarted_ is never cleared, so a later run of the fade keeps measuring from the first
        // start.
        int e = TitleLogoLevel(now - logoStart_);
        // When the fade ends, title::logo is cleared and one last frame is drawn at level 255.
        if (e >= 256) {
            title::logo = 0.0f;
            e = 255;
        }
        const uint32_t fade = static_cast<uint32_t>(e) * 0x010101u;
        for (int row = 0; row < 40; ++row)
            for (int x = 0; x < 348; ++x) {
                uint32_t& p = frame[(150 + row) * kFrameWidth + 82 + x];
                p = pixel::SubReference(p, pixel::SubReference(logo_[row * 348 + x], fade));
            }
    }
    if (title::ms == 1.0f)
        for (int row = 0; row < 23; ++row)
            SubBuffer(frame + (210 + row) * kFrameWidth + 170, production_.data() + row * 330, 330);

    // Rocking, not turning: the angles swing with the clock about the
    // orientation saved on the first frame.
    const float swing = static_cast<float>(std::sin(now * 0.001));
    turn_.Turn(swing * title::rotX * 0.5f, swing * title::rotY * 0.5f, swing * title::rotZ * 0.5f, {text_});
    if (title::drie == 1.0f) scene_->Draw(frame);
}

void cTitleEffect::Stop() {
    scene_.reset();
    back_ = {};
    plinth_ = {};
    production_ = {};
    logo_ = {};
}

namespace {
// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kTitleParameters[] = {
    {"TITLEROTX", &title::rotX, title::rotX},   {"TITLEROTY", &title::rotY, title::rotY},
    {"TITLEROTZ", &title::rotZ, title::rotZ},   {"TITLEDRIE", &title::drie, title::drie},
    {"TITLEMS", &title::ms, title::ms},         {"TITLELINES", &title::lines, title::lines},
    {"TITLELOGO", &title::logo, title::logo},   {"TITLESPEED", &title::speed, title::speed},
};
}  // namespace

// Binds the switch TITLE and its eight timeline parameters to cTitleEffect.
const sEffectModule kTitleModule{"TITLE", ShowRunRoutines<cTitleEffect>(), kTitleParameters};
