// Frame presentation, independent of the window system.
#include "video/video.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "base/frame.h"
#include "base/keys.h"
#include "base/services.h"
#include "resources/screenshot.h"

// Shared demo state. Show writes fullscreenDestination, SetFullscreen saves and restores
// savedWindow, and title and showFps drive the title bar.
sDemoSysVars g_demoSys;

namespace {

struct sVideoState {
    cNullVideoBackend nullBackend;
    // The backend pointer is never null: it starts at, and falls back to, the embedded null
    // backend. frame and work stay empty until SetResolution is called with allocate.
    cVideoBackend* backend = &nullBackend;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> frame;
    std::vector<uint32_t> work;
    bool windowed = true;
    // Frame-rate display in the title: frames since the last update and when.
    int fpsFrames = 0;
    std::chrono::steady_clock::time_point fpsSince = std::chrono::steady_clock::now();
    bool titleShowsFps = false;
};

sVideoState g_video;
WindowMessageHandler g_messageHandler = nullptr;

// While showFps is off, restores the plain title once and then does nothing. While on, it counts
// frames and rewrites the title at most every half second, except that the first call after
// switching on writes at once. For example, 30 frames over 0.5 s give "title - 60.0 fps".
void UpdateFpsTitle() {
    using namespace std::chrono;
    if (!g_demoSys.showFps) {
        if (g_video.titleShowsFps) {
            g_video.backend->SetTitle(g_demoSys.title.c_str());
            g_video.titleShowsFps = false;
        }
        return;
    }
    ++g_video.fpsFrames;
    auto now = steady_clock::now();
    double seconds = duration<double>(now - g_video.fpsSince).count();
    if (seconds < 0.5 && g_video.titleShowsFps) return;
    char title[256];
    std::snprintf(title, sizeof title, "%s - %.1f fps", g_demoSys.title.c_str(),
                  seconds > 0 ? g_video.fpsFrames / seconds : 0.0);
    g_video.backend->SetTitle(title);
    g_video.titleShowsFps = true;
    g_video.fpsFrames = 0;
    g_video.fpsSince = now;
}

}  // namespace

void SetVideoBackend(cVideoBackend* backend) {
    // Null selects the null backend. Windowed mode is assumed again, and key queries follow the
    // new backend because it is also the keyboard.
    g_video.backend = backend ? backend : &g_video.nullBackend;
    g_video.windowed = true;
    SetKeyInput(g_video.backend);
}

void SetWindowMessageHandler(WindowMessageHandler handler) { g_messageHandler = handler; }

void DeliverWindowMessage(WindowMessage message, int key, int width, int height) {
    if (g_messageHandler) g_messageHandler(message, key, width, height);
}

cVideoBackend& VideoBackend() { return *g_video.backend; }

void InitVideo(bool fullscreen, int width, int height) {
    Log("   [DEMOVIDEO] Initializing video");
    g_video.width = width;
    g_video.height = height;
    g_video.windowed = true;
    // windowed is true here, so the toggle asks the backend to enter fullscreen. If that fails,
    // the program simply stays windowed.
    if (fullscreen) ToggleFullscreen();
}

void SetResolution(int width, int height, bool allocate) {
    Log("   [DEMOVIDEO] SetResolution: %d, %d", width, height);
    g_video.width = width;
    g_video.height = height;
    // Without allocate only the size is recorded, and the buffers keep their old contents and
    // length.
    if (allocate) {
        g_video.frame.assign(static_cast<size_t>(width) * height, 0);
        g_video.work.assign(static_cast<size_t>(width) * height, 0);
    }
}

uint32_t* FrameBuffer() { return g_video.frame.data(); }
uint32_t* WorkBuffer() { return g_video.work.data(); }
bool Windowed() { return g_video.windowed; }

// Zeroes the outermost row and column on every side of a kFrameWidth x kFrameHeight frame,
// whatever resolution was set.
void ClearBorder(uint32_t* frame) {
    constexpr int kW = kFrameWidth, kH = kFrameHeight;
    std::fill(frame, frame + kW, 0u);
    std::fill(frame + (kH - 1) * kW, frame + kH * kW, 0u);
    for (int y = 0; y < kH; ++y) {
        frame[y * kW] = 0;
        frame[y * kW + kW - 1] = 0;
    }
}

void PresentFrame(uint32_t* frame) {
    // Messages are pumped before the screenshot key is checked, so the key state is fresh. The
    // screenshot is taken before ClearBorder, so it keeps the border pixels.
    g_video.backend->PumpMessages();
    if (WaitKeyRelease(vk::k0 + 1)) SaveScreenshot(frame);
    ClearBorder(frame);
    g_video.backend->Show(frame, kFrameWidth, kFrameHeight);
    NotifyFramePresented();
    UpdateFpsTitle();
}

// windowed follows the outcome: leaving fullscreen always marks the state windowed, while a
// refused switch to fullscreen leaves it windowed and only logs.
void ToggleFullscreen() {
    if (!g_video.windowed) {
        g_video.backend->SetFullscreen(false);
        g_video.windowed = true;
        return;
    }
    if (g_video.backend->SetFullscreen(true)) {
        g_video.windowed = false;
        Log("Setting %d %d %d fullscreen", g_video.width, g_video.height, 32);
    } else {
        Log("!!![DEMOVIDEO] Unable to switch to fullscreen");
    }
}

void ConvertTo24(const uint32_t* source, uint8_t* destination, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t p = source[i];
        destination[3 * i] = static_cast<uint8_t>(p);
        destination[3 * i + 1] = static_cast<uint8_t>(p >> 8);
        destination[3 * i + 2] = static_cast<uint8_t>(p >> 16);
    }
}

void ConvertTo555(const uint32_t* source, uint16_t* destination, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t p = source[i];
        // Keeps the top 5 bits of each channel: red 0xF80000 moves down 9 to bits 10 to 14, green
        // down 6 to bits 5 to 9, and blue down 3 to bits 0 to 4. For example, 0xFFFFFF gives
        // 0x7FFF.
        destination[i] = static_cast<uint16_t>(((p & 0xF80000) >> 9) + ((p & 0x00F800) >> 6) + ((p & 0x0000F8) >> 3));
    }
}

void ConvertTo565(const uint32_t* source, uint16_t* destination, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t p = source[i];
        // Green keeps 6 bits here (0xFC00 down 5 to bits 5 to 10), and red moves down 8 to bits 11
        // to 15. For example, 0xFFFFFF gives 0xFFFF.
        destination[i] = static_cast<uint16_t>(((p & 0xF80000) >> 8) + ((p & 0x00FC00) >> 5) + ((p & 0x0000F8) >> 3));
    }
}

// Stretch, Default and an empty output fill the whole output. Integer uses the largest whole
// multiple that fits, but at least 1, so an output smaller than the frame gives negative offsets
// and equal overhang. For example, a 320x200 frame in 1000x700 gets factor 3, giving 960x600 at
// (20,50).
sScreenRect ScaleFrame(ScaleMode mode, int outW, int outH, int frameW, int frameH) {
    if (mode == ScaleMode::Stretch || mode == ScaleMode::Default || outW <= 0 || outH <= 0)
        return {0, 0, outW, outH};
    int w, h;
    if (mode == ScaleMode::Integer) {
        int factor = std::max(1, std::min(outW / frameW, outH / frameH));
        w = frameW * factor;
        h = frameH * factor;
    } else {
        // Fit: the largest frame of the same shape; compare cross products to
        // avoid rounding the aspect ratio.
        if (static_cast<int64_t>(outW) * frameH > static_cast<int64_t>(outH) * frameW) {
            h = outH;
            w = static_cast<int>(static_cast<int64_t>(outH) * frameW / frameH);
        } else {
            w = outW;
            h = static_cast<int>(static_cast<int64_t>(outW) * frameH / frameW);
        }
    }
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}
