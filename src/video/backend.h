// What the presentation needs from a window system. One implementation uses
// SDL2; the null one (headless runs and tests) shows nothing.
#pragma once

#include <cstdint>

#include "base/keys.h"

enum class ScaleMode { Default, Stretch, Fit, Integer };

enum class WindowMessage { Close, Quit, KeyDown, Resize };
// Receives the window's messages: `key` is a virtual-key code for KeyDown
// (first press only, not auto-repeat); width and height are the new client
// size for Resize. The kernel installs its window procedure here.
using WindowMessageHandler = void (*)(WindowMessage message, int key, int width, int height);
void SetWindowMessageHandler(WindowMessageHandler handler);  // nullptr drops messages
void DeliverWindowMessage(WindowMessage message, int key = 0, int width = 0, int height = 0);

// The backend is also the keyboard: key queries read its held keys.
class cVideoBackend : public KeyInput {
public:
    // Delivers the window events waiting now to the window message handler.
    void PumpMessages() override = 0;
    // Shows a width x height frame of 0x00RRGGBB pixels.
    virtual void Show(const uint32_t* frame, int width, int height) = 0;
    // Switches to or from fullscreen; returns false when the switch failed
    // (the window then stays as it was).
    virtual bool SetFullscreen(bool fullscreen) = 0;
    virtual void SetTitle(const char* title) = 0;
};

class cNullVideoBackend : public cVideoBackend {
public:
    void PumpMessages() override {}
    void Show(const uint32_t*, int, int) override {}
    bool SetFullscreen(bool) override { return false; }
    bool KeyHeld(int) override { return false; }
    void SetTitle(const char*) override {}
    void Idle() override {}
};
