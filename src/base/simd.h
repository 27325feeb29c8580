// The one choice of SIMD path. Every unit with SIMD variants (the
// frame-buffer operations, the effects' inner loops, the rasterizer's
// pixel steps) reads the active path here and nowhere else, and every
// variant gives exactly the bytes of its scalar reference. The active path
// is the reference until start-up selects one; a test or a benchmark may
// force any path in-process.
#pragma once

// The implementations, slowest first; a path includes everything below it.
enum class SimdPath { Reference, Sse2, Avx2 };

// The fastest path the processor supports (always Reference off x86-64).
SimdPath BestSimdPath();
bool SimdPathSupported(SimdPath path);
// Makes `path` the active one, or BestSimdPath() when the processor lacks
// it, and returns the path now active. Meant for start-up and tests; it
// must not race with drawing on other threads.
SimdPath ForceSimdPath(SimdPath path);
SimdPath ActiveSimdPath();
// "reference", "sse2" or "avx2".
const char* SimdPathName(SimdPath path);
// Reads one of the names above (ASCII case ignored); false for anything else.
bool ParseSimdPath(const char* name, SimdPath* path);

// The environment variable that overrides the start-up choice.
inline constexpr const char* kSimdPathVariable = "HDRIFT_SIMD";
// The path start-up makes active for a given value of that variable: the
// path it names, or BestSimdPath() when the processor lacks that path or
// the value is null, empty or not a path name.
SimdPath ChooseSimdPath(const char* requested);
// The start-up selection: reads the variable, says on standard error when
// it names no path or one the processor lacks, and forces the path chosen.
SimdPath SelectSimdPathAtStartUp();

// One routine's variants, indexed by path; an entry may be null where a
// path has no variant of its own, and the nearest slower one serves.
template <typename Fn>
struct sSimdVariants {
    Fn reference;
    Fn sse2 = nullptr;
    Fn avx2 = nullptr;

    // The variant for the active path.
    Fn Active() const {
        switch (ActiveSimdPath()) {
        case SimdPath::Avx2:
            if (avx2) return avx2;
            [[fallthrough]];
        case SimdPath::Sse2:
            if (sse2) return sse2;
            [[fallthrough]];
        case SimdPath::Reference:
            break;
        }
        return reference;
    }
};
