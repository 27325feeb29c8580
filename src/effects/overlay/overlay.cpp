// Overlay: grey pictures from an 8-bit PCX list, added to or subtracted from
// the frame in a black or a white form.
//
// The buffer keeps the picture last loaded in the form last drawn, so a
// steady overlay costs one saturating add or subtract per frame; a change of
// number reloads the picture and a change of form inverts the buffer once.
#include "effects/overlay/overlay.h"

#include <vector>

#include "base/framebuffer.h"
#include "base/services.h"
#include "resources/file.h"
#include "resources/picture.h"
#include "support/string.h"
#include "support/text.h"

namespace {

constexpr int kWidth = kFrameWidth, kHeight = kFrameHeight;
constexpr int kPixels = kWidth * kHeight;

// The list entry a number names: truncated toward zero, then held inside the
// list so that a stray number shows the nearest picture instead of reading
// past the list. NaN and negative numbers give the first picture.
size_t OverlayIndex(float number, size_t count) {
    if (!(number >= 1.0f)) return 0;
    if (number >= static_cast<float>(count)) return count - 1;
    return static_cast<size_t>(number);  // truncation toward zero
}

}  // namespace

void cOverlayEffect::Load(float number) {
    if (names_.empty()) FatalError("overlay.ini: no overlay pictures listed");
    const char* name = names_[OverlayIndex(number, names_.size())].CStr();
    sPicture picture = LoadPcx8(name);
    Log("bla");
    if (picture.width != kWidth || picture.height != kHeight)
        FatalError("%s: expected a %d x %d overlay picture, got %d x %d", name, kWidth, kHeight,
                   picture.width, picture.height);
    // The palette is not used: the index itself is the grey level, inverted,
    // copied into blue, green and red (top byte 0).
    const uint8_t* index = picture.indexed.data();
    uint32_t* out = buffer_.data();
    for (int k = 0; k < kPixels; ++k) out[k] = (255u - index[k]) * 0x010101u;
    Log("bla");
    loaded_ = true;
    loadedNumber_ = number;
    form_ = 0.0f;
}

void cOverlayEffect::Init() {
    LineList lines = ReadLineFile("overlay.ini", true);
    *this = cOverlayEffect{};
    for (String line = lines.FirstLine(); !(line == kEndMarker); line = lines.NextLine()) {
        if (names_.size() == kMaxOverlayNames)
            FatalError("overlay.ini: more than %zu overlay pictures listed", kMaxOverlayNames);
        Log("line: %s", line.CStr());
        if (!StaysInDataFolder(line.CStr()))
            FatalError("overlay.ini: the picture %s must stay inside the data folder", line.CStr());
        names_.push_back(line);
    }
    Log("num files: %d", static_cast<int>(names_.size()));
    buffer_.assign(kPixels, 0);
}

void cOverlayEffect::Render(uint32_t* frame) {
    if (!loaded_ || loadedNumber_ != overlay::number) Load(overlay::number);
    if (form_ != overlay::colour) {
        InvertBuffer(buffer_.data(), kPixels);
        form_ = overlay::colour;
    }
    if (overlay::add == 1.0f)
        AddBuffer(frame, buffer_.data(), kPixels);
    else
        SubBuffer(frame, buffer_.data(), kPixels);
}

// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kOverlayParameters[] = {
    {"OVERLAYNR", &overlay::number, overlay::number},
    {"OVERLAYADD", &overlay::add, overlay::add},
};

const sEffectModule kOverlayModule{nullptr, ShowRunRoutines<cOverlayEffect>(), kOverlayParameters};
