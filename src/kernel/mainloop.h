// The frame loop: applies due timeline events, runs stop hooks on falling
// edges, renders the switched-on effects in their fixed order, applies the
// picture, overlay and fade commands and presents the frame.
#pragma once

#include <cstdint>
#include <vector>

#include "base/frame.h"
#include "base/presenter.h"
#include "kernel/timeline.h"

enum class Fade { None, ToWhite, FromWhite, ToBlack, FromBlack };

class cMainLoop {
public:
    cMainLoop(cTimeline& timeline, uint32_t* frame, FramePresenter& presenter, MusicPosition& music)
        : timeline_(timeline), frame_(frame), presenter_(presenter), music_(music) {}

    // Runs one frame. Returns false, doing nothing, when the quit flag is set.
    bool Frame();
    // Runs frames until the quit flag is set.
    void Run();

    // The still picture shown by PICTURE and PICTURE2 (0x30000 pixels), or
    // empty once released.
    void SetShowPicture(std::vector<uint32_t> picture) { showPicture_ = std::move(picture); }
    bool HasShowPicture() const { return !showPicture_.empty(); }

    Fade fade() const { return fade_; }
    float fadeStart() const { return fadeStart_; }

private:
    void RunStopHooks();
    void Render();
    void TriggerFades();
    void CopyShowPicture();
    void PictureCommand();
    void DrawOverlay(float colour);
    void ApplyFade();

    cTimeline& timeline_;
    uint32_t* frame_;
    FramePresenter& presenter_;
    MusicPosition& music_;
    Fade fade_ = Fade::None;
    float fadeStart_ = 0.0f;
    std::vector<uint32_t> showPicture_;
};

// Brightness step of a running fade, 0..255: trunc(elapsed / fadeTime * 255).
// Sets *finished when the step has run past 255 (it is then 255).
int FadeLevel(uint32_t now, float fadeStart, float fadeTime, bool* finished);
