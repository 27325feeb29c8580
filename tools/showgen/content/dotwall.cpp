#include "content/dotwall.h"

void DotwallCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    // The wall has no parameters: its dots pulse with the clock on their own.
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "dotwall", 1);
    sheet.At(toBar, "dotwall", 0);
}
