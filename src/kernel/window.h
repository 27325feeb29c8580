// The show's window record and what the window does with its messages:
// closing it or pressing Escape ends the show, F11 toggles the frame-rate
// display, F12 switches between the window and fullscreen. The platform layer
// turns its own events into these messages.
#pragma once

#include "video/video.h"

// The window procedure: `key` is a virtual-key code for KeyDown (first press
// only, not auto-repeat); width and height are the new client size for Resize.
void HandleWindowMessage(WindowMessage message, int key = 0, int width = 0, int height = 0);
