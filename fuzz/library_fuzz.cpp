// The data library: the input is the library file; every entry is read.
#include "fuzz_common.h"
#include "resources/file.h"
#include "resources/library.h"

namespace {
const bool g_ready = fuzz::SetUp();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile("drift", data, size);
    fuzz::Guarded([] {
        OpenLibrary("drift", 0);
        if (!LibraryIsOpen()) return;
        for (size_t i = 0; i < LibraryEntries().size(); ++i)
            fuzz::Guarded([&] { ReadLibraryEntry(static_cast<int>(i)); });
    });
    CloseLibrary();
    return 0;
}
