// The library's stream decoder: the first two bytes give the output size
// (up to 64 KB), the rest is the packed stream.
#include <span>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "resources/library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    std::vector<uint8_t> out(static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8);
    std::string error;
    Unpack(std::span<const uint8_t>(data + 2, size - 2), out, &error);
    return 0;
}
