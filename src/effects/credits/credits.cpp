#include "effects/credits/credits.h"

#include <cmath>

#include "base/services.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_state.h"
#include "resources/picture.h"
#include "resources/sized_picture.h"

namespace {
constexpr int kKey2 = 0x32;
}  // namespace

void DrawCreditStrip(uint32_t* frame, const uint32_t* texture, float x0, float y0, float y1, float top, float bottom) {
    FillBilinearSub(x0, y0, 0, top, 512, y0, 255, top, x0, y1, 0, bottom, frame, texture);
    FillBilinearSub(512, y0, 255, top, 512, y1, 255, bottom, x0, y1, 0, bottom, frame, texture);
}

void cCreditsEffect::Init() {
    for (int n = 0; n < 5; ++n) {
        sPicture picture = LoadPcx8(kCreditPortraits[n]);
        if (picture.width != kFrameWidth || picture.height != kFrameHeight)
            FatalError("%s: expected a 512 x 384 picture, got %d x %d", kCreditPortraits[n], picture.width,
                       picture.height);
        portraits_[n] = std::move(picture.indexed);
    }
    texture_ = LoadSizedPicture("credits.jpg", 256, 256);
}

void cCreditsEffect::Render(uint32_t* frame) {
    if (texture_.empty()) return;
    // The fill clips to the target; set it every frame, as other drawers
    // share it.
    g_targetWidth = kFrameWidth;
    g_targetHeight = kFrameHeight;
    if (KeyDown(kKey2)) {
        credits::number += 1.0f;
        if (credits::number > 4.0f) credits::number = 0.0f;
    }
    // The timeline keeps the number within 0..5; anything else shows the
    // nearest portrait rather than reading past the five.
    const float number = credits::number;
    const int n = number >= 4.0f ? 4 : number > 0.0f ? static_cast<int>(number) : 0;
    Pcx8To32(std::span<uint32_t>(frame, kFramePixels), portraits_[n], kFramePixels);

    const float a = static_cast<float>(Milliseconds() * 0.001);
    const sCreditStrips& strips = kCreditStrips[n];
    const float s = static_cast<float>((std::sin(a) * 0.45 + 0.5) * 10);
    DrawCreditStrip(frame, texture_.data(), 256 - 6.4f * s, 130 - s, 170 + s, strips.top1, strips.bottom1);
    const float a2 = a + 3.1415927f;
    const float s2 = static_cast<float>((std::sin(a2) * 0.25 + 0.3) * 10);
    DrawCreditStrip(frame, texture_.data(), 256 - 3.2f * s2, 190 - s2, 220 + s2, strips.top2, strips.bottom2);
}

void cCreditsEffect::Stop() {
    for (auto& p : portraits_) p = {};
    texture_ = {};
}

namespace {
// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kCreditsParameters[] = {
    {"CREDITNR", &credits::number, credits::number},
};
}  // namespace

const sEffectModule kCreditsModule{"CREDITS", ShowRunRoutines<cCreditsEffect>(), kCreditsParameters};
