// A keyboard for tests: the keys in `held` are down. Install it with
// SetKeyInput(&keys) and put SetKeyInput(nullptr) back afterwards.
#pragma once

#include <set>

#include "base/keys.h"

class cHeldKeys : public KeyInput {
public:
    bool KeyHeld(int key) override { return held.count(key) != 0; }
    void PumpMessages() override {}
    void Idle() override {}
    std::set<int> held;
};
