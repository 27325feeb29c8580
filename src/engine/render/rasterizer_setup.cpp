// The span buffer.
#include <memory>

#include "engine/render/rasterizer.h"
#include "engine/render/rasterizer_setup_p.h"

namespace raster {

sSpan* SpanBuffer() {
    // This is a function-local static: it is allocated on the first call and kept, and every
    // caller shares the same kSpanRecords records.
    static const std::unique_ptr<sSpan[]> buffer(new sSpan[kSpanRecords]);
    return buffer.get();
}

}  // namespace raster
