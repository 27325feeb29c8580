// The two things the frame loop talks to without knowing what is behind
// them: whatever shows a finished frame, and whatever tells the music's
// position. A window, a capture, the music player or a test stands behind.
#pragma once

#include <cstdint>

// Whatever shows a finished frame (a window, a capture, nothing in tests).
// Presenting may change the frame: the presentation blacks out its border.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    virtual void PresentFrame(uint32_t* frame) = 0;
};

// Whatever reports the music position in milliseconds since playback began.
class MusicPosition {
public:
    virtual ~MusicPosition() = default;
    virtual uint32_t Position() = 0;
};

// A presenter that shows nothing and counts: tests, benchmarks, no display.
class cNullPresenter : public FramePresenter {
public:
    void PresentFrame(uint32_t*) override { ++frames_; }
    uint64_t frames() const { return frames_; }

private:
    uint64_t frames_ = 0;
};
