// The flat fill routines: one colour, written, blended 50 % or added.
#include "engine/render/rasterizer.h"
#include "engine/render/rasterizer_pixels_p.h"
#include "engine/render/rasterizer_setup_p.h"

using namespace raster;

namespace {

// Shared body of the three flat fills. combine maps the pixel already in the target to its new
// value, and it is called once for each pixel of each clipped span.
template <typename Combine>
void FillFlatWith(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t* target, Combine combine) {
    // No values are interpolated (N = 0), so the set-up leaves the gradient empty and hands only
    // the span ends to the recorder.
    std::array<sVertex<0>, 3> v{{{x0, y0, {}}, {x1, y1, {}}, {x2, y2, {}}}};
    std::array<float, 0> gradient{};
    sSpan* spans = SpanBuffer();
    int32_t firstRow = 0;
    // Each drawn row gets one span record, indexed from firstRow. Rows beyond kSpanRecords are not
    // recorded.
    const int32_t rows = SetUpTriangle<0>(v, gradient, kSpanRecords, firstRow,
                                          [&](int32_t index, int32_t xStart, int32_t xEnd, const std::array<float, 0>&) {
                                              spans[index].xStart = SpanX(xStart);
                                              spans[index].xEnd = SpanX(xEnd);
                                          });
    for (int32_t i = 0; i < rows; ++i) {
        // SpanX stored each column times 65536, so the shift gives the column back. A span with
        // xStart >= xEnd makes no pass of the inner loop.
        int32_t xStart = spans[i].xStart >> 16;
        int32_t xEnd = spans[i].xEnd >> 16;
        // The count of pixels skipped at the left is not needed, since a single colour has nothing
        // to step.
        ClipSpan(xStart, xEnd);
        uint32_t* row = target + static_cast<intptr_t>(firstRow + i) * g_targetWidth;
        for (int32_t x = xStart; x < xEnd; ++x) row[x] = combine(row[x]);
    }
}

}  // namespace

void FillFlat(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t* target, uint32_t colour) {
    FillFlatWith(x0, y0, x1, y1, x2, y2, target, [colour](uint32_t) { return colour; });
}

void FillFlatHalf(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t* target, uint32_t colour) {
    FillFlatWith(x0, y0, x1, y1, x2, y2, target, [colour](uint32_t p) { return Half(colour, p); });
}

void FillFlatAdd(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t* target, uint32_t colour) {
    // The SIMD path is picked once per triangle, so the inner loop calls that path's Add directly.
    WithPixelOps([&](auto ops) {
        FillFlatWith(x0, y0, x1, y1, x2, y2, target, [colour](uint32_t p) { return decltype(ops)::Add(colour, p); });
    });
}
