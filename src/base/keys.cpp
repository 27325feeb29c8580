// Key queries through the installed keyboard.
#include "base/keys.h"

#include "base/services.h"

namespace {

class cNoKeys : public KeyInput {
public:
    bool KeyHeld(int) override { return false; }
    void PumpMessages() override {}
    void Idle() override {}
};

cNoKeys g_noKeys;
KeyInput* g_keys = &g_noKeys;

}  // namespace

void SetKeyInput(KeyInput* input) { g_keys = input ? input : &g_noKeys; }

bool KeyDown(int virtualKey) { return g_keys->KeyHeld(virtualKey); }
bool KeyUp(int virtualKey) { return !KeyDown(virtualKey); }

bool WaitKeyRelease(int virtualKey) {
    if (!g_keys->KeyHeld(virtualKey)) return false;
    // The show pauses meanwhile; closing the window still ends the wait.
    while (g_keys->KeyHeld(virtualKey) && !QuitFlag()) {
        g_keys->Idle();
        g_keys->PumpMessages();
    }
    return true;
}
