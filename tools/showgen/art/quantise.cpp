/*
 * Reduces a canvas to at most 256 palette entries by median cut and gives each pixel one of them.
 * Pixels are counted into a 32 x 32 x 32 grid of their top five bits per channel with exact
 * channel sums kept; boxes over that grid are refitted to their occupied bins and split in turn;
 * each box's mean becomes the entry at the box's index; then every occupied bin is matched once to
 * its nearest entry, which all its pixels share.
 */
#include "art/quantise.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kBins = 32 * 32 * 32;

struct sBin {
    uint64_t count = 0;
    // Exact sums let palette entries and the nearest-entry search use true means rather than bin
    // centres.
    uint64_t sum[3] = {0, 0, 0};  // of the exact 8-bit channels
};

struct sBox {
    int lo[3], hi[3];  // inclusive 5-bit bounds per channel
    uint64_t count;
};

int BinOf(uint32_t colour) {
    // Keeps the top five bits of each channel: Rgb(255, 128, 0) gives 31, 16, 0, so bin 31 << 10 |
    // 16 << 5 = 32256.
    return int((colour >> 19) & 31) << 10 | int((colour >> 11) & 31) << 5 | int((colour >> 3) & 31);
}

// The box shrunk to the bins that hold colours, and its count.
void Fit(sBox& box, const std::vector<sBin>& bins) {
    // Bounds start inverted so the first occupied bin sets them; an empty box keeps its old bounds
    // with count 0.
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    box.count = 0;
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                const sBin& bin = bins[r << 10 | g << 5 | b];
                if (!bin.count) continue;
                box.count += bin.count;
                const int at[3] = {r, g, b};
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], at[k]);
                    hi[k] = std::max(hi[k], at[k]);
                }
            }
    if (box.count)
        for (int k = 0; k < 3; ++k) {
            box.lo[k] = lo[k];
            box.hi[k] = hi[k];
        }
}

int LongestSide(const sBox& box) {
    int axis = 0;
    // On equal sides the earlier axis wins, red before green before blue.
    for (int k = 1; k < 3; ++k)
        if (box.hi[k] - box.lo[k] > box.hi[axis] - box.lo[axis]) axis = k;
    return axis;
}

}  // namespace

sIndexedPicture Quantise(const sCanvas& c) {
    std::vector<sBin> bins(kBins);
    for (uint32_t p : c.px) {
        sBin& bin = bins[BinOf(p)];
        ++bin.count;
        bin.sum[0] += (p >> 16) & 255;
        bin.sum[1] += (p >> 8) & 255;
        bin.sum[2] += p & 255;
    }
    std::vector<sBox> boxes{{{0, 0, 0}, {31, 31, 31}, 0}};
    Fit(boxes[0], bins);
    while (boxes.size() < 256) {
        // The box to cut: the most colour error to win, roughly.
        size_t pick = boxes.size();
        uint64_t best = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const int side = boxes[i].hi[LongestSide(boxes[i])] - boxes[i].lo[LongestSide(boxes[i])];
            // Boxes of side 0 (a single slice on every axis) are never picked, whatever their
            // count.
            const uint64_t score = boxes[i].count * uint64_t(side);
            if (side > 0 && score > best) {
                best = score;
                pick = i;
            }
        }
        if (pick == boxes.size()) break;  // every box is a single bin
        sBox& box = boxes[pick];
        const int axis = LongestSide(box);
        // Counts per slice along the axis; cut where half the count is
        // reached, leaving at least one slice on each side.
        std::array<uint64_t, 32> slice{};
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const int at[3] = {r, g, b};
                    slice[size_t(at[axis])] += bins[size_t(r << 10 | g << 5 | b)].count;
                }
        int cut = box.lo[axis];
        // Example: lo 2, hi 5, slice counts 1, 1, 1, 7 (total 10): below grows 1, 2, 3 as cut
        // reaches 4, where the bound stops it, giving [2, 4] and [5, 5].
        uint64_t below = slice[size_t(cut)];
        while (cut + 1 < box.hi[axis] && below * 2 < box.count) below += slice[size_t(++cut)];
        // upper is copied before box shrinks, and both are refitted before push_back, which can
        // reallocate and invalidate the box reference.
        sBox upper = box;
        upper.lo[axis] = cut + 1;
        box.hi[axis] = cut;
        Fit(box, bins);
        Fit(upper, bins);
        boxes.push_back(upper);
    }

    sIndexedPicture out;
    std::vector<std::array<int, 3>> colours;
    for (const sBox& box : boxes) {
        uint64_t sum[3] = {0, 0, 0}, count = 0;
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const sBin& bin = bins[r << 10 | g << 5 | b];
                    count += bin.count;
                    for (int k = 0; k < 3; ++k) sum[k] += bin.sum[k];
                }
        std::array<int, 3> mean{};
        // A box with no count becomes black; palette entries past the last box stay zero.
        for (int k = 0; k < 3; ++k) mean[k] = count ? int((sum[k] + count / 2) / count) : 0;
        out.palette[3 * colours.size()] = uint8_t(mean[0]);
        out.palette[3 * colours.size() + 1] = uint8_t(mean[1]);
        out.palette[3 * colours.size() + 2] = uint8_t(mean[2]);
        colours.push_back(mean);
    }
    // Nearest entry per bin, judged from the mean of the colours in that
    // bin (they lie within 8 of it on each channel).
    std::vector<int16_t> nearest(kBins, -1);
    out.indices.resize(c.px.size());
    for (size_t i = 0; i < c.px.size(); ++i) {
        const int bin = BinOf(c.px[i]);
        // -1 marks a bin not yet matched, so each occupied bin is searched only once; its count is
        // nonzero because this pixel lies in it.
        if (nearest[size_t(bin)] < 0) {
            const sBin& b = bins[size_t(bin)];
            int at[3];
            for (int k = 0; k < 3; ++k) at[k] = int((b.sum[k] + b.count / 2) / b.count);
            // Squared distance; on ties the lower palette index is kept.
            int best = 0, bestDistance = 1 << 30;
            for (size_t e = 0; e < colours.size(); ++e) {
                int d = 0;
                for (int k = 0; k < 3; ++k) d += (colours[e][k] - at[k]) * (colours[e][k] - at[k]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = int(e);
                }
            }
            nearest[size_t(bin)] = int16_t(best);
        }
        out.indices[i] = uint8_t(nearest[size_t(bin)]);
    }
    return out;
}
