// Frame capture to PNG files or, through ffmpeg, to a video file.
#include "video/capture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/frame.h"
#include "resources/png_writer.h"

namespace {

constexpr int kWidth = kFrameWidth, kHeight = kFrameHeight;

bool EndsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The soundtrack handed to ffmpeg lives in a temporary file that must go
// on every way out: the capture's end, a fatal error (which exits without
// unwinding) and an interrupt. The name sits in a fixed buffer so the
// signal handler can unlink it without allocating.
char g_soundtrackPath[4096];

void RemoveSoundtrack() {
    if (g_soundtrackPath[0]) ::unlink(g_soundtrackPath);
    g_soundtrackPath[0] = '\0';
}

void RemoveSoundtrackAndDie(int signal) {
    if (g_soundtrackPath[0]) ::unlink(g_soundtrackPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void GuardSoundtrack(const char* path) {
    static const bool installed = [] {
        std::atexit(RemoveSoundtrack);
        std::signal(SIGINT, RemoveSoundtrackAndDie);
        std::signal(SIGTERM, RemoveSoundtrackAndDie);
        std::signal(SIGHUP, RemoveSoundtrackAndDie);
        return true;
    }();
    (void)installed;
    std::snprintf(g_soundtrackPath, sizeof g_soundtrackPath, "%s", path);
}

}  // namespace

bool CaptureIsVideo(const std::string& path) {
    return EndsWith(path, ".mp4") || EndsWith(path, ".mkv") || EndsWith(path, ".webm");
}

std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

std::unique_ptr<cFrameCapture> cFrameCapture::Open(const std::string& path, uint32_t fps,
                                                   std::span<const uint8_t> music, std::string* error) {
    std::unique_ptr<cFrameCapture> c(new cFrameCapture);
    c->path_ = path;
    c->fps_ = fps;
    c->video_ = CaptureIsVideo(path);
    if (!c->video_) {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (!std::filesystem::is_directory(path)) {
            *error = "cannot create the capture directory " + path;
            return nullptr;
        }
        return c;
    }
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        *error = "capturing to " + path + " needs the ffmpeg command, which is not installed";
        return nullptr;
    }
    // A video whose reader stops early must not kill the program: a write
    // to the closed pipe then fails and is reported.
    std::signal(SIGPIPE, SIG_IGN);
    std::string audioInput;
    if (!music.empty()) {
        std::error_code ec;
        std::string name = (std::filesystem::temp_directory_path(ec) / "hdrift-soundtrack-XXXXXX.mp3").string();
        int fd = name.size() < sizeof g_soundtrackPath ? mkstemps(name.data(), 4) : -1;
        if (fd < 0) {
            *error = "cannot write the soundtrack for ffmpeg";
            return nullptr;
        }
        GuardSoundtrack(name.c_str());
        bool ok = ::write(fd, music.data(), music.size()) == static_cast<ssize_t>(music.size());
        ::close(fd);
        c->audioPath_ = name;
        if (!ok) {
            *error = "cannot write the soundtrack for ffmpeg";
            return nullptr;
        }
        // The video runs to the show's end: silence pads the music when the
        // show outlasts it, and the music is cut where the show ends.
        audioInput = " -i " + ShellQuote(name) + " -map 0:v:0 -map 1:a:0 -af apad -shortest";
    }
    std::string command = "ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt bgr0 -s " +
                          std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -r " + std::to_string(fps) +
                          " -i -" + audioInput + " -pix_fmt yuv420p " + ShellQuote(path);
    c->pipe_ = popen(command.c_str(), "w");
    if (!c->pipe_) {
        *error = "cannot start ffmpeg";
        return nullptr;
    }
    return c;
}

cFrameCapture::~cFrameCapture() {
    if (pipe_) pclose(pipe_);
    if (!audioPath_.empty()) RemoveSoundtrack();
}

bool cFrameCapture::Write(const uint32_t* frame, uint32_t position, std::string* error) {
    // The output frame whose moment k x 1000 / fps lies nearest this position.
    uint64_t k = (static_cast<uint64_t>(position) * fps_ + 500) / 1000;
    if (written_ > k) return true;
    while (written_ < k)
        if (!Emit(last_.empty() ? frame : last_.data(), error)) return false;
    last_.assign(frame, frame + kWidth * kHeight);
    return Emit(frame, error);
}

bool cFrameCapture::Emit(const uint32_t* frame, std::string* error) {
    if (video_) {
        size_t bytes = static_cast<size_t>(kWidth) * kHeight * 4;
        if (std::fwrite(frame, 1, bytes, pipe_) != bytes) {
            *error = "ffmpeg stopped taking frames for " + path_;
            return false;
        }
    } else {
        char name[32];
        std::snprintf(name, sizeof name, "%06llu.png", static_cast<unsigned long long>(written_));
        if (!WritePng((std::filesystem::path(path_) / name).string(), frame, kWidth, kHeight, error)) return false;
    }
    ++written_;
    ReportProgress(false);
    return true;
}

void cFrameCapture::ReportProgress(bool last) {
    auto now = std::chrono::steady_clock::now();
    if (!last && now - lastReport_ < std::chrono::seconds(1)) return;
    lastReport_ = now;
    double elapsed = std::chrono::duration<double>(now - started_).count();
    uint64_t ms = written_ * 1000 / fps_;
    std::fprintf(stderr, "\rcapture: %llu frames, show at %llu:%02llu.%03llu, %.1f frames/s%s",
                 static_cast<unsigned long long>(written_), static_cast<unsigned long long>(ms / 60000),
                 static_cast<unsigned long long>(ms / 1000 % 60), static_cast<unsigned long long>(ms % 1000),
                 elapsed > 0 ? written_ / elapsed : 0.0, last ? "\n" : "");
    std::fflush(stderr);
}

bool cFrameCapture::Finish(std::string* error) {
    ReportProgress(true);
    if (!pipe_) return true;
    int status = pclose(pipe_);
    pipe_ = nullptr;
    if (status != 0) {
        *error = "ffmpeg failed to write " + path_;
        return false;
    }
    return true;
}
