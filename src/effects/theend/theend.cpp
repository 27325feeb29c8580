/*
 * Sets up the closing screen on its first drawn frame, then rebuilds it every frame from the
 * effect's own screen_. Start puts the picture into screen_ and copies the window's background out
 * of it. Each text line is drawn over a fresh copy of that background into a_ or b_. Render
 * cross-fades a_ and b_ into blended_, pastes the result into screen_'s window and copies screen_
 * to the frame, where the burn wipe may then act.
 */
#include "effects/theend/theend.h"

#include <algorithm>

#include "base/framebuffer.h"
#include "resources/file.h"
#include "resources/sized_picture.h"

namespace {

constexpr int kPictureRows = 351;
constexpr int kPictureTop = 16;  // frame row of the picture's first row
constexpr int kWindowWidth = 320, kWindowRows = 20;
constexpr int kWindowX = 16, kWindowY = 180;      // in the frame
constexpr int kBackgroundY = 166;                 // picture row the window's background starts at
constexpr int kWindowPixels = kWindowWidth * kWindowRows;

}  // namespace

cTheendEffect::cTheendEffect() = default;
cTheendEffect::~cTheendEffect() = default;

void cTheendEffect::Start(uint32_t* frame, uint32_t now) {
    FillBuffer(frame, 0xFFFFFFFF, kFramePixels);
    PresentNow(frame);
    text_ = std::make_unique<cTextRender>("lucon.ttf");
    picture_ = LoadSizedPicture("theend.jpg", kFrameWidth, kPictureRows);
    LineList lines = ReadLineFile("end.ini", true);
    settings_ = ParseEndSettings(lines);
    wipe_ = std::make_unique<cBurnWipe>();
    // The composed screen is the effect's own: the shared work buffer is
    // scratch for other effects between frames.
    screen_.assign(kFramePixels, 0);
    CopyBuffer(screen_.data() + kPictureTop * kFrameWidth, picture_.data(), kFrameWidth * kPictureRows);
    background_.resize(kWindowPixels);
    for (int row = 0; row < kWindowRows; ++row)
        CopyBuffer(background_.data() + row * kWindowWidth,
                   picture_.data() + (kBackgroundY + row) * kFrameWidth + kWindowX, kWindowWidth);
    a_ = background_;
    b_ = background_;
    blended_.assign(kWindowPixels, 0);
    t0_ = now;
}

// The canvas is 320 x 200 but only its top 20 rows exist, so the baseline sits 200 - 15 = 185 rows
// above the bottom, on window row 200 - 1 - 185 = 14.
void cTheendEffect::DrawLine(std::vector<uint32_t>& image, size_t line) {
    image = background_;
    text_->Draw(image, settings_.lines[line], 0, 10, kWindowWidth, 200, settings_.red, settings_.green,
                settings_.blue);
}

void cTheendEffect::Render(uint32_t* frame) {
    const uint32_t now = Milliseconds();
    if (!started_) {
        started_ = true;
        Start(frame, now);
    }
    // These are fade steps of settings_.div milliseconds since Start. The unsigned difference
    // survives the clock wrapping, and the cap keeps the int64 conversion in range.
    const double steps = static_cast<uint32_t>(now - t0_) / static_cast<double>(settings_.div);
    const int64_t k = static_cast<int64_t>(std::min(steps, 9.0e15));
    // m_ is the step at which the current fade ends, 255 steps per line. For example, with k = 100
    // and m_ = 0 the next pair is drawn, m_ becomes 255 and e = 155, which falls to 0 as k reaches
    // 255. Only one change happens per frame, so a clock jump holds e at 0 until m_ catches up.
    if (m_ < k) {
        const size_t count = settings_.lines.size();
        DrawLine(a_, static_cast<size_t>(n_ + 2) % count);
        DrawLine(b_, static_cast<size_t>(n_ + 1) % count);
        ++n_;
        m_ += 255;
    }
    const int e = static_cast<int>(std::clamp<int64_t>(m_ - k, 0, 255));
    CrossFade(blended_.data(), a_.data(), b_.data(), kWindowPixels, e);
    for (int row = 0; row < kWindowRows; ++row)
        CopyBuffer(screen_.data() + (kWindowY + row) * kFrameWidth + kWindowX, blended_.data() + row * kWindowWidth,
                   kWindowWidth);
    // The frame is overwritten whole each frame, so the wipe only ever marks the frame, never
    // screen_.
    CopyBuffer(frame, screen_.data(), kFramePixels);
    // Only exactly 1.0 runs the wipe, and after it column 1 of frame rows 0..381 is zeroed.
    if (theend::wipe == 1.0f) {
        wipe_->Apply(frame, now);
        for (int row = 0; row < 382; ++row) frame[row * kFrameWidth + 1] = 0;
    }
}

namespace {
// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kTheendParameters[] = {
    {"THEENDWIPE", &theend::wipe, theend::wipe},
};
}  // namespace

const sEffectModule kTheendModule{"THEEND", ShowRunRoutines<cTheendEffect>(), kTheendParameters};
