/*
 * Checks rendered frames against a table of golden hashes kept in the source tree. ExpectFrame
 * hashes the frame with Fnv1a64 and looks its name up in the table, which Table parses from the
 * file on first use. A new name, a mismatch or the HDRIFT_WRITE_GOLDEN variable makes it save the
 * frame as a PNG. A failure message carries the table line to paste in.
 */
#include "golden_frame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/frame.h"
#include "resources/png_writer.h"

namespace golden {

namespace {

// Taken during static initialisation, before any test runs, so PNGs go to the directory the tests
// were started from even if a test later changes the working directory.
const std::filesystem::path g_startDirectory = std::filesystem::current_path();
constexpr const char* kTablePath = HDRIFT_SOURCE_DIR "/tests/golden_frames.txt";

// The table, read once: NAME HASH per line, # comments.
const std::map<std::string, uint64_t>& Table() {
    // Built once by the lambda on the first call. An unreadable file records a failure and leaves
    // the table empty, so every name then counts as unknown.
    static const std::map<std::string, uint64_t> table = [] {
        std::map<std::string, uint64_t> t;
        std::ifstream in(kTablePath);
        if (!in) ADD_FAILURE() << "cannot read " << kTablePath;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string name, hash;
            words >> name >> hash;
            // Read as hex, so a leading 0x is accepted. A name that appears twice keeps the hash
            // of its later line.
            t[name] = std::stoull(hash, nullptr, 16);
        }
        return t;
    }();
    return table;
}

}  // namespace

uint64_t Fnv1a64(const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    // FNV-1a 64 offset basis and prime. Each byte is XORed in before the multiply, which is what
    // separates FNV-1a from FNV-1.
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < bytes; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

void ExpectFrame(const std::string& name, const uint32_t* frame) {
    const uint64_t actual = Fnv1a64(frame, kFramePixels * sizeof(uint32_t));
    const std::map<std::string, uint64_t>& table = Table();
    const auto found = table.find(name);
    const bool known = found != table.end();
    // The PNG is written for an unknown name, a changed hash, or when the environment asks for
    // every frame.
    const bool write = !known || found->second != actual || std::getenv("HDRIFT_WRITE_GOLDEN") != nullptr;
    std::string where;
    if (write) {
        const std::filesystem::path path = g_startDirectory / (name + ".png");
        std::string error;
        where = WritePng(path.string(), frame, kFrameWidth, kFrameHeight, &error) ? path.string()
                                                                                    : "(not written: " + error + ")";
    }
    char line[128];
    // Same NAME HASH layout that Table parses, with the hash as 16 hex digits, so the line can be
    // copied into the table as it is.
    std::snprintf(line, sizeof line, "%s 0x%016llx", name.c_str(), static_cast<unsigned long long>(actual));
    if (!known) {
        ADD_FAILURE() << name << " is not in " << kTablePath << "; frame in " << where << ", its line: " << line;
        // Returns here because `found` is the end iterator and must not be dereferenced below.
        return;
    }
    EXPECT_EQ(actual, found->second) << name << ": frame in " << where << "; if it is right, the line for "
                                     << kTablePath << " is: " << line;
}

void WriteFiles(const TempDir& dir, const std::vector<sPackEntry>& files) {
    for (const sPackEntry& f : files) dir.Write(f.name, f.data);
}

}  // namespace golden
