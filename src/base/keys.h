// Keys for the kernel and the effects: the virtual-key codes they are named
// by, and the queries. Whatever owns the keyboard (the window, or nothing)
// stands behind the KeyInput interface.
#pragma once

// Windows virtual-key codes, the key numbering the effects and the kernel use.
namespace vk {
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
constexpr int k0 = 0x30;  // '0'..'9' are 0x30..0x39
constexpr int kA = 0x41;  // 'A'..'Z' are 0x41..0x5A
constexpr int kF1 = 0x70;  // F1..F12 are 0x70..0x7B
constexpr int kF11 = 0x7A;
constexpr int kF12 = 0x7B;
constexpr int kReturn = 0x0D;
}  // namespace vk

class KeyInput {
public:
    virtual ~KeyInput() = default;
    // True while the key with this virtual-key code is held.
    virtual bool KeyHeld(int virtualKey) = 0;
    // Delivers the window events waiting now (key presses among them).
    virtual void PumpMessages() = 0;
    // Waits a little for input without spinning (used while a key is held).
    virtual void Idle() = 0;
};
// The keyboard the queries read; nullptr restores one with no key held. The
// caller keeps ownership.
void SetKeyInput(KeyInput* input);

bool KeyDown(int virtualKey);
bool KeyUp(int virtualKey);
// If the key is held, waits (keeping the window alive) until it is released
// and returns true; otherwise returns false at once.
bool WaitKeyRelease(int virtualKey);
