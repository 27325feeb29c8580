// The frame's geometry, shared by every unit that draws, presents or saves a
// frame. Pixels are 32-bit words 0x00RRGGBB, rows are kFrameWidth words
// apart with no padding.
#pragma once

constexpr int kFrameWidth = 512;
constexpr int kFrameHeight = 384;
constexpr int kFramePixels = kFrameWidth * kFrameHeight;  // 0x30000

// Most 2D effects draw into a letterbox band of 200 rows in the middle of
// the frame and leave (or paint once) the 92 rows above and below it.
constexpr int kBandTop = 92;                          // first frame row of the band
constexpr int kBandRows = 200;
constexpr int kBorderRows = 92;                       // rows above the band, and below it
constexpr int kBandBottom = kBandTop + kBandRows;     // first frame row below the band: 292
constexpr int kBandPixels = kFrameWidth * kBandRows;  // 102,400
static_assert(kBandBottom + kBorderRows == kFrameHeight);
