// The benchmarks start on the SIMD path the program would choose; each
// benchmark that compares paths forces its own and restores this one.
#include "base/simd.h"

namespace {
const bool g_selected = (SelectSimdPathAtStartUp(), true);
}
