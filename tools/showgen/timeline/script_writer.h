// Cues placed on the music's bars, and the timeline script written from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "soundtrack/soundtrack.h"

struct sCue {
    uint32_t ms;  // music position
    std::string keyword;
    float value;
};

// A cue at a (fractional) bar of the song.
sCue AtBar(const sSongLayout& song, double bar, const std::string& keyword, float value);

// Places cues on the song's bars, appending each to the list as it is
// placed: cues at the same moment keep that order in the script.
class cCueSheet {
public:
    cCueSheet(const sSongLayout& song, std::vector<sCue>& cues) : song_(song), cues_(cues) {}

    void At(double bar, const std::string& keyword, float value) { cues_.push_back(AtBar(song_, bar, keyword, value)); }

private:
    const sSongLayout& song_;
    std::vector<sCue>& cues_;
};

// The script text: a comment header, the load list, "demo", then one event
// per line in time order (cues at the same moment keep their given order,
// which decides which value wins and the order fades trigger in).
std::string WriteScript(const std::vector<std::string>& loadList, std::vector<sCue> cues);
