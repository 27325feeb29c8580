// The window procedure, free of any window system.
#include "kernel/window.h"

#include "base/keys.h"
#include "base/services.h"

void HandleWindowMessage(WindowMessage message, int key, int width, int height) {
    switch (message) {
    case WindowMessage::Close:
    case WindowMessage::Quit:
        // Closing the window and a quit message both end the show the same way.
        SetQuitFlag();
        break;
    case WindowMessage::Resize:
        // Only the size is recorded here; nothing is redrawn.
        g_demoSys.clientWidth = width;
        g_demoSys.clientHeight = height;
        break;
    case WindowMessage::KeyDown:
        // Any key other than these three is ignored.
        if (key == vk::kEscape) SetQuitFlag();
        else if (key == vk::kF11) g_demoSys.showFps = !g_demoSys.showFps;
        else if (key == vk::kF12) ToggleFullscreen();
        break;
    }
}
