// The burn wipe: dark blotches that spread over the frame. Two byte grids
// with a one-cell border take turns; every call seeds ten random cells at
// full strength, lets the blotches grow (each cell becomes the sum of its
// 3 x 3 neighbourhood in the other grid divided by eight, capped at 255:
// nine cells over eight, so every blotch gains) and takes the grid off the
// frame's colour bytes.
#pragma once

#include <cstdint>
#include <vector>

class cBurnWipe {
public:
    static constexpr int kColumns = 514, kRows = 386;  // 512 x 384 and a border

    cBurnWipe();
    // One step at clock `now` onto the 512 x 384 frame. The first call only
    // takes the time; a call 0 or 1 ms after the last does nothing.
    void Apply(uint32_t* frame, uint32_t now);

    // The grid the last step took off the frame.
    const uint8_t* Latest() const { return grids_[current_ ^ 1].data(); }

private:
    std::vector<uint8_t> grids_[2];
    int current_ = 0;
    uint32_t last_ = 0;
    bool started_ = false;
};

namespace burn_detail {
// next's interior cells from current's 3 x 3 sums (>> 3, capped at 255);
// the border is left alone. Both grids kColumns x kRows.
void GrowReference(const uint8_t* current, uint8_t* next);
void GrowSse2(const uint8_t* current, uint8_t* next);
// Each colour byte of every frame pixel minus its grid cell, at least 0;
// the top byte is kept.
void BurnReference(uint32_t* frame, const uint8_t* grid);
void BurnSse2(uint32_t* frame, const uint8_t* grid);
}  // namespace burn_detail
