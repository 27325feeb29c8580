/*
 * Shared test helpers: a scratch working directory, a runner for shell commands, whole-file
 * reading, and a start-up hook that makes fatal errors throw.
 */
#include "test_util.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "base/services.h"
#include "base/simd.h"

namespace {

// Throwing instead of ending the program lets tests catch a fatal error as FatalCalled.
void ThrowingReporter(const char* message) { throw FatalCalled(message); }

// Installed before any test runs; the SIMD path is chosen as the program's
// start-up chooses it.
const bool g_installed = [] {
    SetFatalReporter(ThrowingReporter);
    SelectSimdPathAtStartUp();
    return true;
}();

}  // namespace

TempDir::TempDir() {
    std::random_device rd;
    previous_ = std::filesystem::current_path();
    // Two random draws make a clash between concurrent test runs unlikely.
    path_ = std::filesystem::temp_directory_path() /
            ("hdrift-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
    // Tests then use relative paths; the destructor restores the previous directory before
    // removing this one, ignoring errors.
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    Write(name, std::string(bytes.begin(), bytes.end()));
}

sCommandResult RunCommand(const std::string& commandLine) {
    sCommandResult r{-1, ""};
    // Standard error goes to stderr.txt in the current directory, which is the test's TempDir;
    // only standard output is read here.
    FILE* p = popen((commandLine + " 2>stderr.txt").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    // -1 also covers a failed popen and a process that did not exit normally.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
