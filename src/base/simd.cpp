// The active SIMD path and its selection.
#include "base/simd.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// The path is Reference until ForceSimdPath stores another; the release store pairs with the
// acquire load in ActiveSimdPath.
std::atomic<SimdPath> g_path{SimdPath::Reference};

}  // namespace

bool SimdPathSupported(SimdPath path) {
    switch (path) {
    case SimdPath::Reference: return true;
#if defined(__x86_64__)
    case SimdPath::Sse2: return true;  // part of the x86-64 baseline
    case SimdPath::Avx2:
        // Needed when called from a static constructor that may run before
        // the one that fills in the processor model.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#endif
    // Off x86-64, every path but Reference lands here.
    default: return false;
    }
}

SimdPath BestSimdPath() {
    // Paths are tried fastest first, so the first supported one wins; off x86-64 both fail and
    // Reference is returned.
    for (SimdPath path : {SimdPath::Avx2, SimdPath::Sse2}) {
        if (SimdPathSupported(path)) return path;
    }
    return SimdPath::Reference;
}

SimdPath ForceSimdPath(SimdPath path) {
    // An unsupported request falls back instead of failing; the return value tells the caller
    // which path took effect.
    if (!SimdPathSupported(path)) path = BestSimdPath();
    g_path.store(path, std::memory_order_release);
    return path;
}

SimdPath ActiveSimdPath() { return g_path.load(std::memory_order_acquire); }

SimdPath ChooseSimdPath(const char* requested) {
    SimdPath path;
    // Null, empty, unknown and unsupported names all end in BestSimdPath(), since ParseSimdPath
    // rejects null and empty names.
    if (ParseSimdPath(requested, &path) && SimdPathSupported(path)) return path;
    return BestSimdPath();
}

SimdPath SelectSimdPathAtStartUp() {
    const char* requested = std::getenv(kSimdPathVariable);
    SimdPath path = ChooseSimdPath(requested);
    SimdPath named;
    // No warning is printed for an unset or empty variable; otherwise named differs from path only
    // when the processor lacks the named path.
    if (requested && *requested && !ParseSimdPath(requested, &named)) {
        std::fprintf(stderr, "%s=%s is not one of reference, sse2, avx2; using %s\n", kSimdPathVariable,
                     requested, SimdPathName(path));
    } else if (requested && *requested && named != path) {
        std::fprintf(stderr, "%s=%s: this processor lacks it; using %s\n", kSimdPathVariable, requested,
                     SimdPathName(path));
    }
    return ForceSimdPath(path);
}

const char* SimdPathName(SimdPath path) {
    switch (path) {
    case SimdPath::Reference: return "reference";
    case SimdPath::Sse2: return "sse2";
    case SimdPath::Avx2: return "avx2";
    }
    return "unknown";
}

bool ParseSimdPath(const char* name, SimdPath* path) {
    if (!name) return false;
    for (SimdPath candidate : {SimdPath::Reference, SimdPath::Sse2, SimdPath::Avx2}) {
        const char* a = name;
        const char* b = SimdPathName(candidate);
        // Only the input is lowercased, since the names are lowercase already. A match needs both
        // strings to end together, so "AVX2" matches while "sse" and "sse2x" do not.
        while (*a && *b) {
            char lower = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
            if (lower != *b) break;
            ++a, ++b;
        }
        if (*a == '\0' && *b == '\0') {
            *path = candidate;
            return true;
        }
    }
    return false;
}
