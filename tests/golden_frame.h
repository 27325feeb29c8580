// Helpers for the frame tests: golden hashes of whole frames, and the
// show's generated files written where the effect looks for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/packer.h"
#include "test_util.h"

namespace golden {

uint64_t Fnv1a64(const void* data, size_t bytes);

// Checks the FNV-1a 64 hash of a 512 x 384 frame against the one the table
// tests/golden_frames.txt holds for `name`. On a mismatch, or a name the
// table lacks, the frame is written as <name>.png into the directory the
// tests were started from and the table line for it is printed; with
// HDRIFT_WRITE_GOLDEN set in the environment every checked frame is
// written, to look at before its hash goes into the table.
void ExpectFrame(const std::string& name, const uint32_t* frame);

void WriteFiles(const TempDir& dir, const std::vector<sPackEntry>& files);

}  // namespace golden
