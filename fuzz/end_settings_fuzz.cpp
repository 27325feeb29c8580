// The closing screen's settings: the input is "end.ini", read through the
// line reader and parsed; refusals end in the (throwing) fatal reporter.
#include "effects/theend/end_settings.h"
#include "fuzz_common.h"
#include "resources/file.h"

namespace {
const bool g_ready = fuzz::SetUp();
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile("end.ini", data, size);
    fuzz::Guarded([] {
        LineList lines = ReadLineFile("end.ini", true);
        const sEndSettings settings = ParseEndSettings(lines);
        (void)settings;
    });
    return 0;
}
