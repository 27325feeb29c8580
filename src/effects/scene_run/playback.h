// A scene played over whatever the frame holds, through "camera01", at its
// frame rate times a speed parameter, from a position that accumulates
// across switch-offs. An optional reset parameter, when exactly 1.0, sends
// the scene back to frame 0 and is set back to 0.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/scene_run/scene_run.h"

class cScenePlayback {
public:
    cScenePlayback(const char* base, const float* speed, float* reset) : base_(base), speed_(speed), reset_(reset) {}

    void Init();
    void Render(uint32_t* frame);

    float Position() const { return position_; }

private:
    const char* base_;
    const float* speed_;
    float* reset_;  // may be null
    std::unique_ptr<cSceneRun> scene_;
    cCamera* camera_ = nullptr;
    float position_ = 0.0f;
    sRunStart start_;
    uint32_t tLast_ = 0;
};
