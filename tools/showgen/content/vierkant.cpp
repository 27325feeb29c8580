/*
 * Emits only the VIERKANT switch: 1 at fromBar, 0 at toBar.
 */
#include "content/vierkant.h"

void VierkantCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "vierkant", 1);
    sheet.At(toBar, "vierkant", 0);
}
