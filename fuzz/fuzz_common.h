// What every fuzz target shares: a fatal error becomes an exception (a
// clean refusal is not a finding), the log is emptied after every input so
// it cannot grow without bound, and the readers, which take files by name,
// read the input from a scratch folder that is the working directory.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "base/services.h"

namespace fuzz {

struct FatalCalled : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void ThrowingReporter(const char* message) { throw FatalCalled(message); }

// Run once, before the first input.
inline bool SetUp() {
    SetFatalReporter(ThrowingReporter);
    char folder[] = "/tmp/hdrift-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
    return true;
}

inline void WriteFile(const char* name, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Runs `body`; a FatalError inside it is the reader refusing bad input.
template <typename Body>
void Guarded(Body&& body) {
    try {
        body();
    } catch (const FatalCalled&) {
    }
    ClearLog();
}

}  // namespace fuzz
