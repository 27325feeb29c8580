// Frame buffer operations: the reference loops (plain per-byte code, the
// definition every SIMD variant is tested against) and the dispatch through
// the active SIMD path.
#include "base/framebuffer.h"

#include "base/framebuffer_p.h"

using namespace framebuffer_detail;

namespace {

void FillReference(uint32_t* buffer, uint32_t colour, int n) {
    for (int i = 0; i < n; ++i) buffer[i] = colour;
}

void CopyReference(uint32_t* destination, const uint32_t* source, int n) {
    for (int i = 0; i < n; ++i) destination[i] = source[i];
}

void AddColorReference(uint32_t* buffer, uint32_t colour, int n) {
    for (int i = 0; i < n; ++i) buffer[i] = AddReference(buffer[i], colour);
}

void SubColorReference(uint32_t* buffer, uint32_t colour, int n) {
    for (int i = 0; i < n; ++i) buffer[i] = SubReference(buffer[i], colour);
}

void AddBufferReference(uint32_t* destination, const uint32_t* source, int n) {
    for (int i = 0; i < n; ++i) destination[i] = AddReference(destination[i], source[i]);
}

void SubBufferReference(uint32_t* destination, const uint32_t* source, int n) {
    for (int i = 0; i < n; ++i) destination[i] = SubReference(destination[i], source[i]);
}

void InvertReference(uint32_t* buffer, int n) {
    for (int i = 0; i < n; ++i) buffer[i] = ~buffer[i];
}

void CrossFadeReference(uint32_t* destination, const uint32_t* first, const uint32_t* second,
                        int n, int weight) {
    for (int i = 0; i < n; ++i) destination[i] = CrossFadePixel(first[i], second[i], weight);
}

void SmearReference(uint32_t* buffer, int strength, int n) {
    if (n <= 0) return;
    // All arithmetic is modulo 2^32: the difference goes negative whenever
    // the pixel is darker than the running value, and strengths outside
    // 0..256 make the accumulator overshoot and wrap.
    const uint32_t k = static_cast<uint32_t>(strength);
    uint32_t acc[3];
    for (int c = 0; c < 3; ++c) acc[c] = Byte(buffer[0], c) << 8;
    for (int i = 0; i < n; ++i) {
        uint32_t pixel = buffer[i];
        uint32_t result = pixel & 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            acc[c] += k * ((Byte(pixel, c) << 8) - (acc[c] >> 8));
            result |= ((acc[c] >> 16) & 0xFF) << (8 * c);
        }
        buffer[i] = result;
    }
}

// The operations' variants for each path; the active path picks one per call.
const sFrameBufferOps& Ops() {
    switch (ActiveSimdPath()) {
#if defined(__x86_64__)
    case SimdPath::Sse2: return kFrameBufferOpsSse2;
    case SimdPath::Avx2: return kFrameBufferOpsAvx2;
#endif
    default: return kFrameBufferOpsReference;
    }
}

}  // namespace

const sFrameBufferOps kFrameBufferOpsReference = {
    FillReference,      CopyReference,      AddColorReference,
    SubColorReference,  AddBufferReference, SubBufferReference,
    InvertReference,    CrossFadeReference, SmearReference,
};

void FillBuffer(uint32_t* buffer, uint32_t colour, int n) {
    if (n > 0) Ops().fill(buffer, colour, n);
}

void CopyBuffer(uint32_t* destination, const uint32_t* source, int n) {
    if (n > 0 && destination != source) Ops().copy(destination, source, n);
}

void AddColor(uint32_t* buffer, uint32_t colour, int n) {
    if (n > 0) Ops().addColor(buffer, colour, n);
}

void SubColor(uint32_t* buffer, uint32_t colour, int n) {
    if (n > 0) Ops().subColor(buffer, colour, n);
}

void AddBuffer(uint32_t* destination, const uint32_t* source, int n) {
    if (n > 0) Ops().addBuffer(destination, source, n);
}

void SubBuffer(uint32_t* destination, const uint32_t* source, int n) {
    if (n > 0) Ops().subBuffer(destination, source, n);
}

void InvertBuffer(uint32_t* buffer, int n) {
    if (n > 0) Ops().invert(buffer, n);
}

void CrossFade(uint32_t* destination, const uint32_t* first, const uint32_t* second, int n,
               int weight) {
    // The per-byte formula only makes sense for 0..255: 256 would make
    // 255 - w negative and the 16-bit products wrap.
    if (weight < 0) weight = 0;
    if (weight > 255) weight = 255;
    if (n > 0) Ops().crossFade(destination, first, second, n, weight);
}

void SmearBuffer(uint32_t* buffer, int strength, int n) {
    if (n > 0) Ops().smear(buffer, strength, n);
}
